// A failed QCOMPARE of two strings, or of two lists of strings, prints the
// strings' characters. Qt Test prints every character outside ASCII as
// \uXXXX ("\u5343\u7C73/\u65F6" for 千米/时), which in a program whose
// every text is Chinese makes a failure unreadable. Characters that do not
// print (controls, zero-width and other format characters, unpaired
// surrogates) are still written as \uXXXX, so that a stray one shows.
//
// Every test executable includes this header before its own sources
// (tests/CMakeLists.txt, `readable_failures`). Qt Test gives no way to
// change how it shows a QString (its qCompare for two QStrings is a plain
// inline function), so QCOMPARE is defined again here, with the same
// meaning, to show strings through readable().
#pragma once

#include <QList>
#include <QString>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

namespace lht::test {

// The string in double quotes, printable characters as they are, the rest
// escaped as Qt Test escapes them; as Qt Test does, only the first 256
// units, then "...". Allocated with new[], as QTest's toString results
// are: Qt Test deletes it.
inline char* readable(const QString& text) {
    constexpr qsizetype kShownUnits = 256;
    QString shown;
    shown.reserve(std::min(text.size(), kShownUnits) + 8);
    shown += u'"';
    const qsizetype end = std::min(text.size(), kShownUnits);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text.at(i);
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t code = pair ? QChar::surrogateToUcs4(c, text.at(i + 1)) : c.unicode();
        switch (code) {
        case u'"': shown += QLatin1String("\\\""); continue;
        case u'\\': shown += QLatin1String("\\\\"); continue;
        case u'\n': shown += QLatin1String("\\n"); continue;
        case u'\r': shown += QLatin1String("\\r"); continue;
        case u'\t': shown += QLatin1String("\\t"); continue;
        default: break;
        }
        if ((pair || !c.isSurrogate()) && QChar::isPrint(code)) {
            shown += c;
            if (pair) shown += text.at(++i);
            continue;
        }
        for (int unit = 0; unit <= int(pair); ++unit) {
            const char16_t u = text.at(i + unit).unicode();
            shown += QLatin1String("\\u") + QString::number(u, 16).rightJustified(4, u'0').toUpper();
        }
        i += int(pair);
    }
    shown += u'"';
    if (text.size() > kShownUnits) shown += QLatin1String("...");
    const QByteArray utf8 = shown.toUtf8();
    char* out = new char[size_t(utf8.size()) + 1];
    std::memcpy(out, utf8.constData(), size_t(utf8.size()) + 1);
    return out;
}

// QCOMPARE's comparison, but two strings or two lists of strings shown as
// readable() shows them, in Qt Test's words. Anything else goes to Qt
// Test's own qCompare.
template <typename Actual, typename Expected>
bool compare(const Actual& actual, const Expected& expected, const char* actualText, const char* expectedText,
             const char* file, int line) {
    const auto values = [&](const QString& a, const QString& e) {
        const std::unique_ptr<char[]> shownA(readable(a));
        const std::unique_ptr<char[]> shownE(readable(e));
        return "\n   Actual   (" + std::string(actualText) + "): " + shownA.get() + "\n   Expected (" + expectedText +
               "): " + shownE.get();
    };
    std::string message;
    if constexpr (std::is_same_v<Actual, QString> && std::is_same_v<Expected, QString>) {
        if (actual != expected) message = "Compared values are not the same" + values(actual, expected);
    } else if constexpr (std::is_same_v<Actual, QList<QString>> && std::is_same_v<Expected, QList<QString>>) {
        // As Qt Test compares lists: the sizes first, else the first index
        // at which they differ.
        if (actual.size() != expected.size()) {
            message = "Compared lists have different sizes.\n   Actual   (" + std::string(actualText) +
                      ") size: " + std::to_string(actual.size()) + "\n   Expected (" + expectedText +
                      ") size: " + std::to_string(expected.size());
        }
        for (qsizetype i = 0; message.empty() && i < expected.size(); ++i) {
            if (actual.at(i) != expected.at(i)) {
                message =
                    "Compared lists differ at index " + std::to_string(i) + "." + values(actual.at(i), expected.at(i));
            }
        }
    } else {
        return QTest::qCompare(actual, expected, actualText, expectedText, file, line);
    }
    return QTest::compare_helper(message.empty(), message.c_str(), actualText, expectedText, file, line);
}

}  // namespace lht::test

// Qt Test's QCOMPARE, through compare() above.
#undef QCOMPARE
#define QCOMPARE(actual, expected)                                                                   \
    do {                                                                                             \
        if (!::lht::test::compare(actual, expected, #actual, #expected, __FILE__, __LINE__)) return; \
    } while (false)
