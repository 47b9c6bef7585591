// The number-system panel driven through its widgets: a few pairs, the
// presses that keep the output box's text (a known text is typed into it
// first), the messages with their titles, and an input box that keeps its
// own letters after the routines upper-case their copy.
#include <QTest>

#include "vocabulary.h"
#include "window_fixture.h"

using namespace lht::test::texts;

namespace {

QString press(lht::test::Ui& ui, const QString& from, const QString& to, const QString& input) {
    ui.type("Text75", kPrevious);
    return ui.convert("Text74", "Combo2", "Combo3", "Command22", "Text75", input, from, to);
}

}  // namespace

class TstNumsysPanel : public QObject {
    Q_OBJECT
private slots:
    void press_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");   // Text75 after the press
        QTest::addColumn<QString>("message");  // the one message, or ""
        QTest::addColumn<QString>("title");

        const QString none;
        // clang-format off
        QTest::newRow("dec-dec copies letters") << kDec << kDec << "abc" << "abc" << none << none;
        QTest::newRow("dec-hex") << kDec << kHex << "-1" << "FFFFFFFF" << none << none;
        QTest::newRow("dec-bin") << kDec << kBin << "200000000000001"
                                 << "101101011110011000100000111101001000000000000001" << none << none;
        QTest::newRow("hex-dec lower case") << kHex << kDec << "ff" << "255" << none << none;
        QTest::newRow("bin-oct") << kBin << kOct << "111111" << "77" << none << none;
        QTest::newRow("oct-bin") << kOct << kBin << "17" << "001111" << none << none;
        // clang-format on

        // clang-format off
        QTest::newRow("hex-dec rejected writes 0")
            << kHex << kDec << "G" << "0" << QStringLiteral("输入的数值不符合十六进制格式") << kTitle;
        QTest::newRow("bin-hex empty writes empty")
            << kBin << kHex << "" << "" << QStringLiteral("输入错误!...") << kTitle;
        // clang-format on

        // clang-format off
        QTest::newRow("dec-hex letters keep output")
            << kDec << kHex << "abc" << kPrevious << kNotANumber << none;
        QTest::newRow("dec-oct empty keeps output")
            << kDec << kOct << "" << kPrevious << kNotANumber << none;
        QTest::newRow("dec-bin letters keep output") << kDec << kBin << "abc" << kPrevious << none << none;
        QTest::newRow("dec-hex beyond 32 bits keeps output")
            << kDec << kHex << "4294967295" << kPrevious << kOutOfRange << kTitle;
        QTest::newRow("unknown source keeps output")
            << QStringLiteral("十进制") << kHex << "abc" << kPrevious << none << none;
        QTest::newRow("target with blank keeps output") << kHex << kDec + " " << "G" << kPrevious << none << none;
        // clang-format on
    }
    void press() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, message);
        QFETCH(QString, title);
        lht::test::Ui ui;
        QCOMPARE(::press(ui, from, to, input), output);
        QCOMPARE(QString::fromStdString(ui.sink.only()), message);
        if (!message.isEmpty()) QCOMPARE(QString::fromStdString(ui.sink.messages[0].title), title);
        QCOMPARE(ui.text("Text74"), input);
    }

    // The routines upper-case their own copy; the input box keeps "ab".
    void inputKeepsLowerCase() {
        lht::test::Ui ui;
        QCOMPARE(::press(ui, kHex, kBin, QStringLiteral("ab")), QStringLiteral("10101011"));
        QCOMPARE(ui.text("Text74"), QStringLiteral("ab"));
        QCOMPARE(::press(ui, kHex, kDec, QStringLiteral("ab")), QStringLiteral("171"));
        QCOMPARE(ui.text("Text74"), QStringLiteral("ab"));
    }
};

QTEST_MAIN(TstNumsysPanel)
#include "tst_numsys_panel.moc"
