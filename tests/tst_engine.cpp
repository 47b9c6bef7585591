// The conversion mechanism shared by every unit panel, on a small table of
// its own that has one rule of each kind.
#include <QTest>

#include "convert/engine.h"
#include "press_result.h"
#include "recording_sink.h"
#include "vocabulary.h"

using namespace lht;
using namespace lht::cell;

using namespace lht::test::texts;

namespace {

// Each name labels both a row of kCells (the source unit) and a column (the target unit), in this
// order, so a fourth unit would need a fourth row and a fourth column there. 乙(B) has a capital
// letter and ASCII parentheses, which lets the rows on case and full-width forms miss it narrowly.
constexpr std::string_view kUnits[] = {"甲", "乙(B)", "丙"};
// clang-format off
constexpr Rule kCells[] = {
// to:       甲                          乙(B)         丙
/* 甲 */     copy,                       x(10000),     steps(sub(32), mul(0.5), add(1)),
/* 乙(B) */  strict,                     eq,           dv(0),
/* 丙 */     x(-1),                      steps(mul(0), div(0)), x(1e-300),
};
// clang-format on
constexpr UnitTable kTable = makeTable(kUnits, kCells);

}  // namespace

// Lets a QVariant carry an Outcome, which the typed test column and its QFETCH need.
Q_DECLARE_METATYPE(lht::Outcome)

class TstEngine : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this first and then runs convert once per row. A Written row expects a text
    // and no message, a Failed row a message and no text, a NoMatch row neither.
    void convert_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("input");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const auto W = Outcome::Written, F = Outcome::Failed, N = Outcome::NoMatch;
        // clang-format off
        QTest::newRow("copy keeps any text") << "甲" << "甲" << " 12abc " << W << " 12abc " << "";
        // Text and message are empty here just as for a missed unit, so only the outcome tells the
        // two apart.
        QTest::newRow("copy of empty is empty") << "甲" << "甲" << "" << W << "" << "";
        QTest::newRow("factor") << "甲" << "乙(B)" << "3" << W << "30000" << "";
        // 212 - 32 = 180, then 180 * 0.5 = 90, then 90 + 1 = 91. Run backwards, the same steps
        // would give 74.5.
        QTest::newRow("steps run left to right") << "甲" << "丙" << "212" << W << "91" << "";
        QTest::newRow("identity rewrites the number") << "乙(B)" << "乙(B)" << "007" << W << "7" << "";
        QTest::newRow("empty reads 0") << "乙(B)" << "乙(B)" << "" << W << "0" << "";
        QTest::newRow("no number reads 0") << "乙(B)" << "乙(B)" << "abc" << W << "0" << "";
        QTest::newRow("blanks inside read") << "乙(B)" << "乙(B)" << "1 2 3" << W << "123" << "";
        QTest::newRow("strict reads whole text") << "乙(B)" << "甲" << "1.50" << W << "1.5" << "";
        QTest::newRow("strict thousands") << "乙(B)" << "甲" << "1,5" << W << "15" << "";
        QTest::newRow("strict rejects junk") << "乙(B)" << "甲" << "12abc" << F << "" << kNotANumber;
        QTest::newRow("strict rejects empty") << "乙(B)" << "甲" << "" << F << "" << kNotANumber;
        QTest::newRow("strict overflow") << "乙(B)" << "甲" << "1e999" << F << "" << kOutOfRange;
        // 1e308 reads as a finite double, but times 10000 it would be 1e312, past the largest
        // double of about 1.8e308.
        QTest::newRow("step overflow") << "甲" << "乙(B)" << "1e308" << F << "" << kOutOfRange;
        QTest::newRow("reading overflow") << "乙(B)" << "乙(B)" << "1e309" << F << "" << kOutOfRange;
        QTest::newRow("division by zero") << "乙(B)" << "丙" << "1" << F << "" << kOutOfRange;
        // 1 * 0 = 0 is a valid step. It is 0 / 0 that has no numeric result, and it must fail with
        // the same message as 1 / 0.
        QTest::newRow("zero by zero") << "丙" << "乙(B)" << "1" << F << "" << kOutOfRange;
        // 1e-300 * 1e-300 = 1e-600 is below the smallest double and becomes 0, which counts as a
        // result and not as a failure.
        QTest::newRow("underflow is written") << "丙" << "丙" << "1e-300" << W << "0" << "";
        // 0 * -1 is negative zero in floating point, and the minus sign must not reach the text.
        QTest::newRow("negative zero shows 0") << "丙" << "甲" << "0" << W << "0" << "";
        QTest::newRow("trailing blank matches nothing") << "甲 " << "甲" << "1" << N << "" << "";
        QTest::newRow("target matches nothing") << "甲" << "丁" << "1" << N << "" << "";
        QTest::newRow("full-width parentheses") << "乙（B）" << "甲" << "1" << N << "" << "";
        QTest::newRow("case is not folded") << "乙(b)" << "甲" << "1" << N << "" << "";
        // 1e999 alone would be out of range, so NoMatch without a message shows that the units are
        // looked up before the input is read.
        QTest::newRow("no match before any reading") << "丁" << "甲" << "1e999" << N << "" << "";
        // clang-format on
    }
    void convert() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, input);
        QFETCH(Outcome, outcome);
        QFETCH(QString, text);
        QFETCH(QString, message);

        const Conversion c = test::convert(kTable, from.toStdString(), to.toStdString(), input.toStdString());
        QCOMPARE(c.outcome, outcome);
        QCOMPARE(QString::fromStdString(c.text), text);

        // The press as the window runs it: a text to write, or a message.
        test::RecordingSink sink;
        // The same row goes through convertClick, so the plain conversion and the button press
        // have to agree.
        const auto written = test::boxText(
            convertClick(kTable, from.toStdString(), to.toStdString(), input.toStdString(), sink), input.toStdString());
        // Failed and NoMatch both leave the box unwritten; the message check below tells them
        // apart.
        QCOMPARE(written.has_value(), outcome == Outcome::Written);
        if (written) QCOMPARE(QString::fromStdString(*written), text);
        QCOMPARE(QString::fromStdString(sink.only()), message);
        if (!sink.messages.empty()) {
            QCOMPARE(QString::fromStdString(sink.messages[0].title), kTitle);
            QCOMPARE(sink.messages[0].icon, MessageIcon::Error);
        }
    }
};

QTEST_GUILESS_MAIN(TstEngine)
#include "tst_engine.moc"
