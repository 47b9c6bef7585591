// The four text rules: leading-number reading, strict reading, numeric
// test and general number text.
#include <QTest>
#include <clocale>
#include <cmath>
#include <limits>

#include "convert/textrules.h"

using lht::ReadError;

// Lets ReadError travel in a QTest data column: cdbl_data adds a column of this type and cdbl
// fetches it back, both through QMetaType. The macro must stand at global scope, outside any
// namespace.
Q_DECLARE_METATYPE(ReadError)

class TstTextrules : public QObject {
    Q_OBJECT
private slots:
    // QTest runs this once before the first test, after the application object exists, so the
    // locale set here replaces the one Qt took from the environment. It holds for the whole
    // process. Where de_DE.UTF-8 is not installed the tests run with a point as the decimal sign.
    void initTestCase() {
        // A desktop locale with a decimal comma must change nothing.
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "C.UTF-8");
    }

    // Rows for the lenient reader: it takes the longest number at the start and ignores the rest,
    // so "12abc" is 12 and text with no number at its start is 0. There is no error column because
    // val() expects success for every row, the empty text included.
    void val_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("letters after") << "12abc" << 12.0;
        QTest::newRow("letters before") << "abc12" << 0.0;
        QTest::newRow("minus point") << "-.5" << -0.5;
        QTest::newRow("comma ends") << "1,5" << 1.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("capital exponent") << "2E-2" << 0.02;
        QTest::newRow("bare e") << "1e" << 1.0;
        QTest::newRow("e sign no digits") << "1e+" << 1.0;
        QTest::newRow("double minus") << "--5" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("plus") << "+7" << 7.0;
        // Blanks, tabs and line feeds are passed over wherever they stand, even inside an
        // exponent: "1 e 2" below reads as 1e2, which is 100.
        QTest::newRow("blanks inside") << "1 2 3" << 123.0;
        QTest::newRow("tab and line feed") << "\t1\n000" << 1000.0;
        QTest::newRow("blank in exponent") << "1 e 2" << 100.0;
        QTest::newRow("leading zeros") << "007" << 7.0;
        QTest::newRow("point only") << "." << 0.0;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("two points") << "1.2.3" << 1.2;
        QTest::newRow("hex literal") << "&HFF" << 255.0;
        QTest::newRow("hex lower") << "&hff" << 255.0;
        // Eight F digits are 16^8 - 1 = 4294967295. A reader that kept the value in a signed
        // 32-bit integer would give -1 here.
        QTest::newRow("hex 32 bits non-negative") << "&HFFFFFFFF" << 4294967295.0;
        QTest::newRow("hex empty") << "&H" << 0.0;
        QTest::newRow("octal literal") << "&O17" << 15.0;
        // 8 is no octal digit, so reading ends before it: 1 * 8 + 7 = 15.
        QTest::newRow("octal stops at 8") << "&O178" << 15.0;
        QTest::newRow("ampersand alone") << "&12" << 0.0;
        QTest::newRow("full-width digits") << "１２" << 12.0;
        // The leading 0 is read and the x ends the number. A reader built on strtod would take the
        // C hexadecimal form and give 26, and would read "inf" in the next row as infinity.
        QTest::newRow("no hex float") << "0x1A" << 0.0;
        QTest::newRow("no inf word") << "inf" << 0.0;
        QTest::newRow("underflow") << "1e-400" << 0.0;
        QTest::newRow("largest") << "1.7976931348623157e308" << std::numeric_limits<double>::max();
        // Plain ASCII is skipped eight bytes at a time: a full-width digit
        // starting at any byte of the first block must still be read.
        for (int k = 0; k < 8; ++k)
            QTest::addRow("full-width at block byte %d", k)
                << QString::fromLatin1("1234567").left(k) + QStringLiteral("９12345678")
                << (QString::fromLatin1("1234567").left(k) + QStringLiteral("912345678")).toDouble();
    }
    // QCOMPARE on doubles allows a tiny relative difference, but an expected 0 is matched by zero
    // alone, so the rows that read nothing are held exactly.
    void val() {
        QFETCH(QString, text);
        QFETCH(double, value);
        const lht::Reading r = lht::Val(text.toStdString());
        QVERIFY(r.ok());
        QCOMPARE(r.value, value);
    }

    void valOutOfRange_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("1e309") << "1e309";
        QTest::newRow("negative") << "-2e308";
        // 300 F digits are about 2^1200, while a double ends just below 2^1024: a hexadecimal
        // literal must report overflow as a decimal one does.
        QTest::newRow("long hex") << QString("&H") + QString(300, 'F');
    }
    // Only the error is compared; what the value holds after a failed reading is left open.
    void valOutOfRange() {
        QFETCH(QString, text);
        QCOMPARE(lht::Val(text.toStdString()).error, ReadError::OutOfRange);
    }

    // Rows for the strict reader, where the whole text must be a number. The value in rows with an
    // error is a filler: cdbl() compares values only when the reading succeeded.
    void cdbl_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ReadError>("error");
        QTest::addColumn<double>("value");
        const auto ok = ReadError::None;
        const auto nan = ReadError::NotANumber;
        QTest::newRow("plain") << "12" << ok << 12.0;
        QTest::newRow("blanks at ends") << " \t7.5 " << ok << 7.5;
        QTest::newRow("thousands") << "1,234.5" << ok << 1234.5;
        // Commas between digits of the whole part are dropped without checking for groups of
        // three, so "1,5" is 15 here, while Val stops at the comma and gives 1.
        QTest::newRow("comma between digits") << "1,5" << ok << 15.0;
        QTest::newRow("signed exponent") << "-2.5e-3" << ok << -0.0025;
        QTest::newRow("plus sign") << "+3" << ok << 3.0;
        QTest::newRow("trailing point") << "1." << ok << 1.0;
        QTest::newRow("leading point") << ".5" << ok << 0.5;
        QTest::newRow("1.50") << "1.50" << ok << 1.5;
        QTest::newRow("empty") << "" << nan << 0.0;
        QTest::newRow("blanks only") << "   " << nan << 0.0;
        QTest::newRow("junk after") << "12abc" << nan << 0.0;
        QTest::newRow("blank inside") << "1 2" << nan << 0.0;
        QTest::newRow("bare e") << "1e" << nan << 0.0;
        QTest::newRow("exponent only") << "e5" << nan << 0.0;
        QTest::newRow("double minus") << "--5" << nan << 0.0;
        QTest::newRow("sign only") << "-" << nan << 0.0;
        QTest::newRow("point only") << "." << nan << 0.0;
        QTest::newRow("leading comma") << ",5" << nan << 0.0;
        QTest::newRow("trailing comma") << "5," << nan << 0.0;
        QTest::newRow("double comma") << "1,,5" << nan << 0.0;
        QTest::newRow("comma in fraction") << "1.2,5" << nan << 0.0;
        // The comma is not what fails here, since "1,5" is accepted above; the e with no digits
        // after it is, as in "1e".
        QTest::newRow("decimal comma") << "1,5e" << nan << 0.0;
        QTest::newRow("hex literal") << "&HFF" << nan << 0.0;
        // Blanks and tabs are allowed at the ends, but a line feed is not, although Val passes
        // over one.
        QTest::newRow("line feed") << "5\n" << nan << 0.0;
        QTest::newRow("overflow") << "1e400" << ReadError::OutOfRange << 0.0;
        // Too small a number becomes 0 without an error; only too large a one is OutOfRange.
        QTest::newRow("underflow is fine") << "1e-400" << ok << 0.0;
    }
    void cdbl() {
        QFETCH(QString, text);
        QFETCH(ReadError, error);
        QFETCH(double, value);
        const lht::Reading r = lht::CDbl(text.toStdString());
        QCOMPARE(r.error, error);
        if (r.ok()) QCOMPARE(r.value, value);
        // IsNumeric must agree with CDbl on every row, so it is false for "1e400" too, which is
        // well formed but does not fit.
        QCOMPARE(lht::IsNumeric(text.toStdString()), error == ReadError::None);
    }

    // Number text as a Chinese input method types it reads as its ASCII form.
    void asciiNumberText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ascii");
        // clang-format off
        QTest::newRow("full-width number") << "１２．５" << "12.5";
        QTest::newRow("mixed widths") << "1２" << "12";
        QTest::newRow("ideographic full stop") << "１。５" << "1.5";
        QTest::newRow("full-width minus") << "－３" << "-3";
        QTest::newRow("minus sign") << "\u22123" << "-3";
        QTest::newRow("full-width plus and exponent") << "＋２Ｅ－３" << "+2E-3";
        QTest::newRow("full-width comma") << "１，２３４" << "1,234";
        QTest::newRow("hex literal") << "＆Ｈｆｆ" << "&Hff";
        QTest::newRow("ideographic spaces") << "　７　" << " 7 ";
        QTest::newRow("no-break space") << "1\u00A0000" << "1 000";
        // The first and last characters of the range that is converted, U+FF01 and U+FF5E. Each
        // lies 0xFEE0 above its ASCII form; the next row holds the neighbours on both sides, which
        // must stay as they are.
        QTest::newRow("whole full-width range") << "！～" << "!~";
        QTest::newRow("beside the range") << "\uFF00\uFF5F" << "\uFF00\uFF5F";
        QTest::newRow("Chinese unchanged") << "千 克" << "千 克";
        QTest::newRow("full-width parentheses") << "海里（英）" << "海里(英)";
        QTest::newRow("ASCII unchanged") << "-1.5e3 &O7" << "-1.5e3 &O7";
        // Of the ideographic punctuation the full stop becomes a point, as in the row above, but
        // the comma and the corner brackets stay.
        QTest::newRow("other ideographic punctuation") << "、「」" << "、「」";
        // clang-format on
    }
    // The text is a named local, not a temporary, so that it and the storage both live until the
    // result has been copied into a std::string.
    void asciiNumberText() {
        QFETCH(QString, typed);
        QFETCH(QString, ascii);
        std::string storage;
        const std::string text = typed.toStdString();
        QCOMPARE(QString::fromStdString(std::string(lht::asciiNumberText(text, storage))), ascii);
    }

    // Every reader reads the typed forms with their real values; ASCII reads
    // as it always has.
    void typedForms_data() {
        // Each text is held against both readers, because they may rightly differ: the full-width
        // "1,234" is 1 for Val, which stops at the comma, and 1234 for CDbl. Full-width
        // hexadecimal and octal literals are read by Val alone.
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("val");
        QTest::addColumn<bool>("strictOk");
        QTest::addColumn<double>("strict");
        QTest::newRow("１２") << "１２" << 12.0 << true << 12.0;
        QTest::newRow("1２") << "1２" << 12.0 << true << 12.0;
        QTest::newRow("１２．５") << "１２．５" << 12.5 << true << 12.5;
        QTest::newRow("１。５") << "１。５" << 1.5 << true << 1.5;
        QTest::newRow("－３") << "－３" << -3.0 << true << -3.0;
        QTest::newRow("minus sign 3") << "\u22123" << -3.0 << true << -3.0;
        QTest::newRow("２．５ｅ３") << "２．５ｅ３" << 2500.0 << true << 2500.0;
        QTest::newRow("１，２３４") << "１，２３４" << 1.0 << true << 1234.0;
        QTest::newRow("＆ＨＦＦ") << "＆ＨＦＦ" << 255.0 << false << 0.0;
        QTest::newRow("＆ｏ１７") << "＆ｏ１７" << 15.0 << false << 0.0;
        QTest::newRow("ideographic space around") << "　７　" << 7.0 << true << 7.0;
        QTest::newRow("ideographic space inside") << "１　０００" << 1000.0 << false << 0.0;
        QTest::newRow("no-break space inside") << "1\u00A0000" << 1000.0 << false << 0.0;
        QTest::newRow("ASCII as before") << " 12.5e1 " << 125.0 << true << 125.0;
        QTest::newRow("Chinese after number") << "１２千克" << 12.0 << false << 0.0;
    }
    void typedForms() {
        QFETCH(QString, text);
        QFETCH(double, val);
        QFETCH(bool, strictOk);
        QFETCH(double, strict);
        const std::string t = text.toStdString();
        const lht::Reading v = lht::Val(t);
        QVERIFY(v.ok());
        QCOMPARE(v.value, val);
        const lht::Reading c = lht::CDbl(t);
        QCOMPARE(c.ok(), strictOk);
        QCOMPARE(lht::IsNumeric(t), strictOk);
        if (strictOk) QCOMPARE(c.value, strict);
    }

    // The rows fix the form at 15 significant digits: plain from 1e-4 up to below 1e15, otherwise
    // scientific with a sign and at least two exponent digits. Trailing zeros are dropped, and
    // negative zero loses its sign.
    void cstr_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("1e-4 plain") << 0.0001 << "0.0001";
        QTest::newRow("5e-5 scientific") << 0.00005 << "5E-05";
        QTest::newRow("1e-10 two exponent digits") << 1e-10 << "1E-10";
        QTest::newRow("1e14 plain") << 100000000000000.0 << "100000000000000";
        QTest::newRow("1e15 scientific") << 1e15 << "1E+15";
        QTest::newRow("rounded at 15 digits") << 123456789012345678.0 << "1.23456789012346E+17";
        QTest::newRow("third") << 1.0 / 3 << "0.333333333333333";
        // The sum is 0.30000000000000004 as a double; the stray digit lies beyond the fifteenth
        // and is rounded away.
        QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0.3";
        QTest::newRow("absolute zero in F") << (0 - 273.15) * 1.8 + 32 << "-459.67";
        QTest::newRow("1.5e300") << 1.5e300 << "1.5E+300";
        // Plain or scientific is chosen after rounding: sixteen nines round to 1E+15 at 15 digits,
        // though the value itself is below 1e15. In the same way 0.00009999999999999999 below
        // becomes plain "0.0001".
        QTest::newRow("rounding carries into exponent") << 999999999999999.9 << "1E+15";
        QTest::newRow("fifteen nines stay") << 999999999999999.0 << "999999999999999";
        QTest::newRow("2^53-1") << 9007199254740991.0 << "9.00719925474099E+15";
        QTest::newRow("just below 1e-4") << 0.000099999999999999 << "9.9999999999999E-05";
        QTest::newRow("rounds up to 1e-4") << 0.00009999999999999999 << "0.0001";
        QTest::newRow("negative small") << -0.00005 << "-5E-05";
        // The converter's two constants held as doubles first, as it holds
        // them: an x87 build (i386) reads bare literals in an expression at
        // long double precision and would give another difference.
        const double factor = 0.55555, offset = 17.77775;
        // 17.7776 - 17.77775 cancels the leading digits, so the rounding error of the doubles
        // moves up into the 15 digits shown and appears as the final 1427.
        QTest::newRow("F to C of 32") << factor * 32 - offset << "-0.000150000000001427";
        QTest::newRow("integer with fraction") << 12.75 << "12.75";
        QTest::newRow("subnormal") << 5e-324 << "4.94065645841247E-324";
        QTest::newRow("largest") << std::numeric_limits<double>::max() << "1.79769313486232E+308";
        QTest::newRow("three-digit exponent") << 1e100 << "1E+100";
    }
    void cstr() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(lht::CStr(value)), text);
    }

    // General number text read back strictly gives the value at 15 digits.
    void cstrReadsBack() {
        const double samples[] = {1.0 / 7, 2.0 / 3 * 1e-7, 6.02214076e23, -1.602176634e-19, 12345.678901234567};
        for (const double v : samples) {
            const lht::Reading r = lht::CDbl(lht::CStr(v));
            QVERIFY(r.ok());
            // Rounding to 15 digits changes a value by at most 5e-15 of itself, so 1e-14 leaves
            // room for the reading. For 1/7 the text is 0.142857142857143, off by about 1e-15 of
            // the value.
            QVERIFY2(std::fabs(r.value - v) <= std::fabs(v) * 1e-14, lht::CStr(v).c_str());
        }
    }
};

// The rules work on plain text and numbers, so a QCoreApplication is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TstTextrules)
#include "tst_textrules.moc"
