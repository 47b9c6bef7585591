// The texts the tests expect the program to show, spelled here apart from
// convert/messages.h and the window's tables, so that the tests stay a
// source of their own: a text changed there fails a test. A test file takes
// them all with `using namespace lht::test::texts;`.
#pragma once

#include <QString>

namespace lht::test::texts {

// The title of every message box.
inline const QString kTitle = QStringLiteral("万象盒");

// The two failures of a conversion.
inline const QString kNotANumber = QStringLiteral("不是一个合法的数.");
inline const QString kOutOfRange = QStringLiteral("数值超出范围");

// The number panel's systems, as its lists name them.
inline const QString kDec = QStringLiteral("十进制数");
inline const QString kHex = QStringLiteral("十六进制数");
inline const QString kBin = QStringLiteral("二进制数");
inline const QString kOct = QStringLiteral("八进制数");

// What the tests put into an output box before a press, so that a press
// that must not write is seen to keep it.
inline const QString kPrevious = QStringLiteral("旧值");

}  // namespace lht::test::texts
