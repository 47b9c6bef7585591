// The number-system procedures and the panel's action table. Expected digit
// texts are worked examples written out by hand and, for the round trips,
// come from QString::number, an implementation independent of this code.
#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "convert/textrules.h"
#include "numsys/digits.h"
#include "numsys/panel.h"
#include "press_result.h"
#include "recording_sink.h"
#include "vocabulary.h"

using lht::test::RecordingSink;

using namespace lht::test::texts;

namespace {

const QString kTooLarge = QStringLiteral("您输入的数字太大,本计算器后续版本将提供大数转换功能");

// The procedures take UTF-8, which toStdString produces. A full-width digit is therefore three
// bytes here but still counts as one character against the length limits.
std::string s(const QString& t) { return t.toStdString(); }
QString q(const std::string& t) { return QString::fromStdString(t); }
QString rep(char c, int n) { return QString(n, QLatin1Char(c)); }
QString rep(const QString& c, int n) { return c.repeated(n); }

// No message when text is empty; otherwise exactly one, with that text and
// title and the error icon.
void checkMessage(const RecordingSink& sink, const QString& text, const QString& title = kTitle) {
    // An empty expected text means silence. The early return keeps the code below from indexing a
    // list that has no message.
    if (text.isEmpty()) {
        QCOMPARE(sink.count(), std::size_t(0));
        return;
    }
    // QCOMPARE returns from this helper when it fails, so a wrong count stops here before
    // messages[0] is read. The calling test function carries on after such a failure.
    QCOMPARE(sink.count(), std::size_t(1));
    QCOMPARE(q(sink.messages[0].text), text);
    QCOMPARE(q(sink.messages[0].title), title);
    QVERIFY(sink.messages[0].icon == lht::MessageIcon::Error);
}

// Compares without tolerance, since a correctly rounded result has one right double. When has is
// false the value column is just a filler and is not looked at.
void checkDouble(std::optional<double> got, bool has, double value) {
    QCOMPARE(got.has_value(), has);
    // Seventeen significant digits tell any two doubles apart, so a result wrong in its last bit
    // is visible in the failure text.
    if (has) QVERIFY2(*got == value, qPrintable(QString::number(*got, 'g', 17)));
}

// Keeps two outcomes apart: no result at all (has is false) and a result that is the empty text,
// which the rewriting procedures give along with a message for bad digits.
void checkText(const std::optional<std::string>& got, bool has, const QString& text) {
    QCOMPARE(got.has_value(), has);
    if (has) QCOMPARE(q(*got), text);
}

// The rewriters from hexadecimal and octal pad each digit to a fixed width, while QString::number
// does not pad. Stripping makes them comparable: "00011111" becomes "11111", and "0000" keeps one
// zero.
QString stripLeadingZeros(QString t) {
    while (t.size() > 1 && t.front() == QLatin1Char('0')) t.remove(0, 1);
    return t;
}

// Columns for the procedures that read digits into a double. A row states one of three outcomes:
// has with no message is a value; has with a message is bad input, where the value is 0; has false
// is a refusal for length or size, about which the procedure itself says nothing. The order here
// must match the order of the << values in each row, and the names must match the QFETCH calls.
void readingColumns() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("has");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");
}

// The same three outcomes for procedures that turn digits into digits: bad input gives the empty
// text plus a message, and a text that is too long gives no result and no message.
void rewritingColumns() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("has");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("message");
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to build its rows. A renamed test needs its data slot renamed with it, or it runs without
// its table.
class TstNumsys : public QObject {
    Q_OBJECT
private slots:
    void binToDec_data();
    void binToDec();
    void hexToDec_data();
    void hexToDec();
    void octToDec_data();
    void octToDec();
    void decToBin_data();
    void decToBin();
    void decToBinHugeValues();
    void binToHex_data();
    void binToHex();
    void hexToBin_data();
    void hexToBin();
    void octToBin_data();
    void octToBin();
    void hexOct_data();
    void hexOct();
    void formatWhole_data();
    void formatWhole();
    void roundTrips();
    void convertNumber_data();
    void convertNumber();
};

// Two limits meet here: the text may have at most 32,767 characters, and its value must stay below
// 2^1024. Leading zeros use up the first limit but not the second.
void TstNumsys::binToDec_data() {
    readingColumns();
    const QString bad = QStringLiteral("你输入的不是二进制数");
    // clang-format off
    QTest::newRow("1010") << "1010" << true << 10.0 << "";
    QTest::newRow("leading zeros") << "0001" << true << 1.0 << "";
    // Empty text is a valid zero for this reading; BinToHex, by contrast, rejects it with a
    // message.
    QTest::newRow("empty") << "" << true << 0.0 << "";
    // 53 ones are 2^53 - 1 = 9007199254740991, which fills the significand of a double exactly, so
    // no rounding is involved.
    QTest::newRow("53 ones") << rep('1', 53) << true << 9007199254740991.0 << "";
    QTest::newRow("digit 2") << "102" << true << 0.0 << bad;
    QTest::newRow("blank") << "1 0" << true << 0.0 << bad;
    QTest::newRow("sign") << "-1" << true << 0.0 << bad;
    QTest::newRow("full-width 1") << "１" << true << 1.0 << "";
    QTest::newRow("full-width 101") << "１０１" << true << 5.0 << "";
    QTest::newRow("full-width 2") << "１２" << true << 0.0 << bad;
    QTest::newRow("ideographic space") << "1　0" << true << 0.0 << bad;
    // These 32,767 characters are 98,301 bytes of UTF-8. Acceptance shows that the limit counts
    // characters, not bytes; the next row has one character more and is refused.
    QTest::newRow("32767 full-width chars") << rep(QStringLiteral("０"), 32766) + QStringLiteral("１") << true << 1.0 << "";
    QTest::newRow("32768 full-width chars") << rep(QStringLiteral("０"), 32767) + QStringLiteral("１") << false << 0.0 << "";
    // A one followed by 1023 zeros is 2^1023, which a double still holds. One more zero would make
    // 2^1024, past the finite range.
    QTest::newRow("1 at 1023 places") << "1" + rep('0', 1023) << true << std::ldexp(1.0, 1023) << "";
    QTest::newRow("far zeros count nothing") << rep('0', 1500) + "1" << true << 1.0 << "";
    QTest::newRow("1 at 1024 places") << "1" + rep('0', 1024) << false << 0.0 << "";
    // The exact value is 2^1024 - 1, but with 53 significant bits it rounds up to 2^1024 and so
    // counts as too large.
    QTest::newRow("1024 ones reach 2^1024") << rep('1', 1024) << false << 0.0 << "";
    QTest::newRow("32767 zeros") << rep('0', 32767) << true << 0.0 << "";
    QTest::newRow("32768 zeros") << rep('0', 32768) << false << 0.0 << "";
    // Length is judged before the digits: at 32,768 characters even a text of invalid digits is
    // refused silently, where 32,767 invalid characters bring the message.
    QTest::newRow("32768 chars, invalid") << rep('2', 32768) << false << 0.0 << "";
    QTest::newRow("32767 CJK chars") << rep(QStringLiteral("一"), 32767) << true << 0.0 << bad;
    QTest::newRow("32768 CJK chars") << rep(QStringLiteral("一"), 32768) << false << 0.0 << "";
    // clang-format on
}

void TstNumsys::binToDec() {
    QFETCH(QString, text);
    QFETCH(bool, has);
    QFETCH(double, value);
    QFETCH(QString, message);
    RecordingSink sink;
    // The sink is new for each row, so the count checked afterwards belongs to this one call. The
    // conversion has to run first, as it fills the sink.
    checkDouble(lht::BinToDec(s(text), sink), has, value);
    checkMessage(sink, message);
}

// The same outcomes as for binary, but with a length limit of 256 characters, which applies even
// when all of them are zeros.
void TstNumsys::hexToDec_data() {
    readingColumns();
    const QString bad = QStringLiteral("输入的数值不符合十六进制格式");
    QTest::newRow("ff") << "ff" << true << 255.0 << "";
    QTest::newRow("FF") << "FF" << true << 255.0 << "";
    QTest::newRow("mixed case") << "aBcDeF" << true << 11259375.0 << "";
    QTest::newRow("FFFFFFFF") << "FFFFFFFF" << true << 4294967295.0 << "";
    QTest::newRow("2^53-1") << "1FFFFFFFFFFFFF" << true << 9007199254740991.0 << "";
    // The value 2^64 - 1 needs 64 significant bits. A double keeps 53, so the result is the
    // rounded 2^64 = 18446744073709551616.
    QTest::newRow("64 bits rounded") << "FFFFFFFFFFFFFFFF" << true << 18446744073709551616.0 << "";
    QTest::newRow("empty") << "" << true << 0.0 << "";
    // The x is no hexadecimal digit, so a prefixed number is bad input and yields 0 with the
    // message, not 31.
    QTest::newRow("0x prefix") << "0x1F" << true << 0.0 << bad;
    QTest::newRow("sign") << "-1" << true << 0.0 << bad;
    QTest::newRow("point") << "1.5" << true << 0.0 << bad;
    QTest::newRow("G") << "G" << true << 0.0 << bad;
    QTest::newRow("full-width digit") << "1２" << true << 18.0 << "";
    QTest::newRow("ＦＦ") << "ＦＦ" << true << 255.0 << "";
    QTest::newRow("ｆｆ") << "ｆｆ" << true << 255.0 << "";
    QTest::newRow("full-width G") << "Ｇ" << true << 0.0 << bad;
    QTest::newRow("257 full-width zeros") << rep(QStringLiteral("０"), 257) << false << 0.0 << "";
    // 16^255 is 2^1020, so a one in the 256th place still fits; what ends the range at this length
    // is a large leading digit, as in the row of 256 F.
    QTest::newRow("1 at 255 places") << "1" + rep('0', 255) << true << std::ldexp(1.0, 1020) << "";
    QTest::newRow("256 zeros") << rep('0', 256) << true << 0.0 << "";
    QTest::newRow("257 zeros") << rep('0', 257) << false << 0.0 << "";
    QTest::newRow("256 F reach 2^1024") << rep('F', 256) << false << 0.0 << "";
    // The text is longer than 256 characters, yet the bad G is what gets reported. Compare 257
    // valid zeros, which are refused without a message.
    QTest::newRow("300 chars, invalid") << rep('0', 299) + "G" << true << 0.0 << bad;
    QTest::newRow("32768 chars") << rep('f', 32768) << false << 0.0 << "";
}

void TstNumsys::hexToDec() {
    QFETCH(QString, text);
    QFETCH(bool, has);
    QFETCH(double, value);
    QFETCH(QString, message);
    RecordingSink sink;
    checkDouble(lht::HexToDec(s(text), sink), has, value);
    checkMessage(sink, message);
}

// The octal limit is 342 characters. Each digit stands for three bits, so the first of 342 digits
// has the place value 8^341 = 2^1023.
void TstNumsys::octToDec_data() {
    readingColumns();
    const QString bad = QStringLiteral("你输入的不是八进制数");
    QTest::newRow("777") << "777" << true << 511.0 << "";
    QTest::newRow("17") << "17" << true << 15.0 << "";
    QTest::newRow("37777777777") << "37777777777" << true << 4294967295.0 << "";
    QTest::newRow("empty") << "" << true << 0.0 << "";
    QTest::newRow("8") << "8" << true << 0.0 << bad;
    QTest::newRow("9") << "19" << true << 0.0 << bad;
    QTest::newRow("sign") << "-7" << true << 0.0 << bad;
    QTest::newRow("full-width 17") << "１７" << true << 15.0 << "";
    QTest::newRow("full-width 8") << "８" << true << 0.0 << bad;
    QTest::newRow("1 at 341 places") << "1" + rep('0', 341) << true << std::ldexp(1.0, 1023) << "";
    QTest::newRow("342 zeros") << rep('0', 342) << true << 0.0 << "";
    // Twice 2^1023 is 2^1024, so at full length a leading 1 fits and a leading 2 does not.
    QTest::newRow("2 at 341 places reaches 2^1024") << "2" + rep('0', 341) << false << 0.0 << "";
    QTest::newRow("343 zeros") << rep('0', 343) << false << 0.0 << "";
    QTest::newRow("32768 chars") << rep('7', 32768) << false << 0.0 << "";
}

void TstNumsys::octToDec() {
    QFETCH(QString, text);
    QFETCH(bool, has);
    QFETCH(double, value);
    QFETCH(QString, message);
    RecordingSink sink;
    checkDouble(lht::OctToDec(s(text), sink), has, value);
    checkMessage(sink, message);
}

// Three outcomes again: digits for a value that passes the integer test, the empty text with
// kTooLarge for one that fails it, and no result without a message for negatives below -2^31,
// infinity and NaN.
void TstNumsys::decToBin_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("has");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("message");
    // The digits of 10^15. There are 50 of them because 2^49 < 10^15 < 2^50. Two rows share the
    // text, as 10^15 + 1/8 must round to the same integer.
    const QString e15 = QStringLiteral("11100011010111111010100100110001101000000000000000");
    // clang-format off
    QTest::newRow("0") << 0.0 << true << "0" << "";
    // Negative zero must not take the path for negative numbers, which would give a 32-digit
    // pattern.
    QTest::newRow("-0") << -0.0 << true << "0" << "";
    QTest::newRow("1") << 1.0 << true << "1" << "";
    QTest::newRow("2") << 2.0 << true << "10" << "";
    QTest::newRow("5") << 5.0 << true << "101" << "";
    QTest::newRow("255") << 255.0 << true << "11111111" << "";
    QTest::newRow("200000000000000") << 200000000000000.0 << true
                                     << "101101011110011000100000111101001000000000000000" << "";
    QTest::newRow("200000000000001") << 200000000000001.0 << true
                                     << "101101011110011000100000111101001000000000000001" << "";
    QTest::newRow("1E+15") << 1e15 << true << e15 << "";
    // clang-format on
    // Values whose general number text hides a fraction pass the integer
    // test and are rounded half away from zero.
    // clang-format off
    QTest::newRow("1E+15 + 1/8") << 1e15 + 0.125 << true << e15 << "";
    // With 15 significant digits this value reads 123456789012346, so no fraction shows. The
    // expected digits are those of that rounded number, not of 123456789012345.
    QTest::newRow("123456789012345.6") << 123456789012345.6 << true
                                       << "11100000100100010000110000011011101111101111010" << "";
    QTest::newRow("0.9999999999999999") << 0.9999999999999999 << true << "1" << "";
    QTest::newRow("1E-20") << 1e-20 << true << "0" << "";
    // clang-format on
    // Above 10^15 only one significant digit passes; 1E+19 and 2E+19 lie
    // either side of 2^64.
    // clang-format off
    QTest::newRow("1E+19") << 1e19 << true
                           << "1000101011000111001000110000010010001001111010000000000000000000" << "";
    // This value lies above 2^64 = 18446744073709551616 and needs 65 digits, one more than a
    // 64-bit integer holds. Being twice 1E+19, it has the same digits with a zero added.
    QTest::newRow("2E+19") << 2e19 << true
                           << "10001010110001110010001100000100100010011110100000000000000000000" << "";
    // A whole number, but its 15-digit text is 9.00719925474099E+15. Like the other values refused
    // with kTooLarge here, its text has a decimal point, while the accepted ones show none.
    QTest::newRow("2^53") << 9007199254740992.0 << true << "" << kTooLarge;
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << true << "" << kTooLarge;
    QTest::newRow("0.5") << 0.5 << true << "" << kTooLarge;
    QTest::newRow("2.5") << 2.5 << true << "" << kTooLarge;
    QTest::newRow("12.75") << 12.75 << true << "" << kTooLarge;
    QTest::newRow("-0.5") << -0.5 << true << "" << kTooLarge;
    QTest::newRow("1.5E+15") << 1.5e15 << true << "" << kTooLarge;
    QTest::newRow("1.23456789012346E+15") << 1.23456789012346e15 << true << "" << kTooLarge;
    QTest::newRow("-1") << -1.0 << true << rep('1', 32) << "";
    // Negative numbers come out as 32-bit two's complement: -5 is 2^32 - 5 = 4294967291, which
    // ends in 11111011.
    QTest::newRow("-5") << -5.0 << true << "11111111111111111111111111111011" << "";
    QTest::newRow("-2147483648") << -2147483648.0 << true << "1" + rep('0', 31) << "";
    // One below the smallest signed 32-bit integer, so there is no pattern to give. The procedure
    // stays silent; the range message seen for such input comes from convertNumber.
    QTest::newRow("-2147483649") << -2147483649.0 << false << "" << "";
    QTest::newRow("-1E+15") << -1e15 << false << "" << "";
    QTest::newRow("infinity") << kInf << false << "" << "";
    QTest::newRow("NaN") << kNaN << false << "" << "";
    // clang-format on
}

void TstNumsys::decToBin() {
    QFETCH(double, value);
    QFETCH(bool, has);
    QFETCH(QString, digits);
    QFETCH(QString, message);
    RecordingSink sink;
    checkText(lht::DecToBin(value, sink), has, digits);
    checkMessage(sink, message);
}

// Beyond 64 bits (values such as 7E+250, the only large ones that pass the
// integer test): every digit, as BinToDec reads them back, gives the value.
void TstNumsys::decToBinHugeValues() {
    // The fixed seed makes each run test the same values, so a failure can be repeated.
    std::mt19937_64 rng(20240305);
    std::vector<double> values = {1e300, 9e307, 2e19};
    for (int k = 0; k < 300; ++k) {
        // The remainder is 0 to 287, so the exponent runs from 20 to 307. With a leading digit of
        // at most 9 the largest value is 9E+307, still below the largest double.
        const int exponent = 20 + static_cast<int>(rng() % 288);
        // Parsing the decimal text gives the double nearest to it, which then prints as a single
        // significant digit and passes the integer test. A value built by repeated multiplication
        // could miss that double.
        values.push_back(QStringLiteral("%1E+%2").arg(1 + rng() % 9).arg(exponent).toDouble());
    }
    for (const double v : values) {
        RecordingSink sink;
        const auto bin = lht::DecToBin(v, sink);
        QVERIFY2(bin, qPrintable(QString::number(v, 'g', 17)));
        // ilogb gives the exponent of the highest set bit, so a whole number has one digit more
        // than that. For 2E+19 this is 64 + 1 = 65.
        QCOMPARE(bin->size(), static_cast<std::size_t>(std::ilogb(v)) + 1);
        // Reading back is exact, although the text may have over a thousand digits, because a
        // double has at most 53 significant bits and the places after them are zeros.
        const auto back = lht::BinToDec(*bin, sink);
        QVERIFY(back);
        QVERIFY2(*back == v, qPrintable(QString::number(v, 'g', 17)));
        QCOMPARE(sink.count(), std::size_t(0));
    }
    RecordingSink sink;
    // The base-2 logarithm of 1E+300 is about 996.6, hence 997 digits.
    QCOMPARE(lht::DecToBin(1e300, sink)->size(), std::size_t(997));
}

// The digits are taken in groups of four from the right, and a short first group is filled with
// zeros. Leading zeros of the input survive as hexadecimal zeros, since nothing is stripped.
void TstNumsys::binToHex_data() {
    rewritingColumns();
    const QString bad = QStringLiteral("你输入的数不是二进制数!");
    // clang-format off
    QTest::newRow("1010") << "1010" << true << "A" << "";
    QTest::newRow("11111 padded") << "11111" << true << "1F" << "";
    QTest::newRow("101") << "101" << true << "5" << "";
    QTest::newRow("0") << "0" << true << "0" << "";
    QTest::newRow("00000001") << "00000001" << true << "01" << "";
    // Nine digits are padded to twelve: 0001 0000 0000 gives 100.
    QTest::newRow("100000000") << "100000000" << true << "100" << "";
    QTest::newRow("every group") << "0000000100100011010001010110011110001001101010111100110111101111" << true
                                 << "0123456789ABCDEF" << "";
    QTest::newRow("40 digits") << rep(QStringLiteral("1011"), 10) << true << "BBBBBBBBBB" << "";
    QTest::newRow("102") << "102" << true << "" << bad;
    QTest::newRow("blank") << "1 1" << true << "" << bad;
    QTest::newRow("empty") << "" << true << "" << QStringLiteral("输入错误!...");
    // 32,767 is 4 x 8191 + 3. The first group is 111, padded to 0111, which gives 7, and 8191
    // groups of 1111 follow as F.
    QTest::newRow("32767 ones") << rep('1', 32767) << true << "7" + rep('F', 8191) << "";
    QTest::newRow("32768 ones") << rep('1', 32768) << false << "" << "";
    QTest::newRow("32768 chars, invalid") << rep('x', 32768) << false << "" << "";
    // clang-format on
}

void TstNumsys::binToHex() {
    QFETCH(QString, text);
    QFETCH(bool, has);
    QFETCH(QString, digits);
    QFETCH(QString, message);
    RecordingSink sink;
    checkText(lht::BinToHex(s(text), sink), has, digits);
    checkMessage(sink, message);
}

// Each hexadecimal digit becomes exactly four binary digits, so the result is four times as long
// as the input and keeps its leading zeros.
void TstNumsys::hexToBin_data() {
    rewritingColumns();
    // This wording differs from the message HexToDec gives for the same kind of bad digit, so the
    // two texts are not interchangeable.
    const QString bad = QStringLiteral("你输入的数字不符合十六进制格式");
    // clang-format off
    QTest::newRow("1F") << "1F" << true << "00011111" << "";
    QTest::newRow("ab") << "ab" << true << "10101011" << "";
    QTest::newRow("0") << "0" << true << "0000" << "";
    QTest::newRow("every digit") << "0123456789abcdef" << true
                                 << "0000000100100011010001010110011110001001101010111100110111101111" << "";
    QTest::newRow("empty") << "" << true << "" << "";
    QTest::newRow("G") << "G" << true << "" << bad;
    QTest::newRow("0x1") << "0x1" << true << "" << bad;
    QTest::newRow("full-width a") << "ａ" << true << "1010" << "";
    QTest::newRow("full-width G") << "Ｇ" << true << "" << bad;
    // The 32,767-character limit concerns the input alone; the result here has 4 x 32,767 =
    // 131,068 digits.
    QTest::newRow("32767 chars") << rep('f', 32767) << true << rep('1', 4 * 32767) << "";
    QTest::newRow("32768 chars") << rep('f', 32768) << false << "" << "";
    // clang-format on
}

void TstNumsys::hexToBin() {
    QFETCH(QString, text);
    QFETCH(bool, has);
    QFETCH(QString, digits);
    QFETCH(QString, message);
    RecordingSink sink;
    checkText(lht::HexToBin(s(text), sink), has, digits);
    checkMessage(sink, message);
}

// Three binary digits for each octal one, again without stripping: 10 gives 001000.
void TstNumsys::octToBin_data() {
    rewritingColumns();
    const QString bad = QStringLiteral("你输入的不是八进制数");
    // clang-format off
    QTest::newRow("7") << "7" << true << "111" << "";
    QTest::newRow("17") << "17" << true << "001111" << "";
    QTest::newRow("10") << "10" << true << "001000" << "";
    QTest::newRow("every digit") << "01234567" << true << "000001010011100101110111" << "";
    QTest::newRow("empty") << "" << true << "" << "";
    QTest::newRow("8") << "8" << true << "" << bad;
    QTest::newRow("sign") << "-1" << true << "" << bad;
    QTest::newRow("32767 chars") << rep('7', 32767) << true << rep('1', 3 * 32767) << "";
    QTest::newRow("32768 chars") << rep('7', 32768) << false << "" << "";
    // clang-format on
}

void TstNumsys::octToBin() {
    QFETCH(QString, text);
    QFETCH(bool, has);
    QFETCH(QString, digits);
    QFETCH(QString, message);
    RecordingSink sink;
    checkText(lht::OctToBin(s(text), sink), has, digits);
    checkMessage(sink, message);
}

// Hex and Oct share one table because they must agree on rounding and range. They round a half to
// the even neighbour, then accept signed 32-bit integers; anything else gives no result. They take
// no sink, so reporting a refusal is up to the caller.
void TstNumsys::hexOct_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("has");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("oct");
    // clang-format off
    QTest::newRow("0") << 0.0 << true << "0" << "0";
    QTest::newRow("-0") << -0.0 << true << "0" << "0";
    QTest::newRow("8") << 8.0 << true << "8" << "10";
    QTest::newRow("255") << 255.0 << true << "FF" << "377";
    // -1 is the pattern of 32 ones. Ten octal digits cover 30 bits, and the two bits left over
    // give the leading 3.
    QTest::newRow("-1") << -1.0 << true << "FFFFFFFF" << "37777777777";
    QTest::newRow("0.5 to even") << 0.5 << true << "0" << "0";
    QTest::newRow("1.5 to even") << 1.5 << true << "2" << "2";
    QTest::newRow("2.5 to even") << 2.5 << true << "2" << "2";
    QTest::newRow("3.5 to even") << 3.5 << true << "4" << "4";
    QTest::newRow("-0.5 to even") << -0.5 << true << "0" << "0";
    QTest::newRow("-2.5 to even") << -2.5 << true << "FFFFFFFE" << "37777777776";
    QTest::newRow("2.4999") << 2.4999 << true << "2" << "2";
    QTest::newRow("2.5000001") << 2.5000001 << true << "3" << "3";
    QTest::newRow("2147483647") << 2147483647.0 << true << "7FFFFFFF" << "17777777777";
    QTest::newRow("2147483647.4") << 2147483647.4 << true << "7FFFFFFF" << "17777777777";
    // Halfway between 2147483646 and 2147483647, the even one is taken, which is still in range.
    // One higher, 2147483647.5 rounds to the even 2147483648 and is refused: the range is tested
    // after rounding.
    QTest::newRow("2147483646.5 to even") << 2147483646.5 << true << "7FFFFFFE" << "17777777776";
    QTest::newRow("2147483647.5 to even, out") << 2147483647.5 << false << "" << "";
    QTest::newRow("2147483648") << 2147483648.0 << false << "" << "";
    // Refused although it fits 32 unsigned bits: the range is the signed one, and FFFFFFFF stands
    // for -1.
    QTest::newRow("4294967295") << 4294967295.0 << false << "" << "";
    QTest::newRow("-2147483648") << -2147483648.0 << true << "80000000" << "20000000000";
    QTest::newRow("-2147483648.5 to even") << -2147483648.5 << true << "80000000" << "20000000000";
    QTest::newRow("-2147483648.6") << -2147483648.6 << false << "" << "";
    QTest::newRow("-2147483649") << -2147483649.0 << false << "" << "";
    QTest::newRow("1E+300") << 1e300 << false << "" << "";
    QTest::newRow("infinity") << kInf << false << "" << "";
    QTest::newRow("-infinity") << -kInf << false << "" << "";
    QTest::newRow("NaN") << kNaN << false << "" << "";
    // clang-format on
}

void TstNumsys::hexOct() {
    QFETCH(double, value);
    QFETCH(bool, has);
    QFETCH(QString, hex);
    QFETCH(QString, oct);
    checkText(lht::Hex(value), has, hex);
    checkText(lht::Oct(value), has, oct);
}

// FormatWhole rounds a half away from zero, unlike Hex and Oct: 2.5 gives 3 here and 2 there.
void TstNumsys::formatWhole_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("whole");
    QTest::newRow("0.5") << 0.5 << 1.0;
    QTest::newRow("2.5") << 2.5 << 3.0;
    QTest::newRow("-2.5") << -2.5 << -3.0;
    QTest::newRow("1.4") << 1.4 << 1.0;
    QTest::newRow("-1.6") << -1.6 << -2.0;
    // The largest double below one half. Adding 0.5 to it rounds to 1.0, so a simple
    // add-and-truncate would give 1 where 0 is right.
    QTest::newRow("just below 0.5") << 0.49999999999999994 << 0.0;
    // From 2^52 upwards doubles have no fraction. Adding 0.5 here is a tie that rounds to 2^52 +
    // 2, so such values must pass through unchanged.
    QTest::newRow("2^52 + 1") << 4503599627370497.0 << 4503599627370497.0;
    QTest::newRow("2^52 - 0.5") << 4503599627370495.5 << 4503599627370496.0;
    QTest::newRow("-(2^52 - 0.5)") << -4503599627370495.5 << -4503599627370496.0;
    QTest::newRow("2^53 - 1") << 9007199254740991.0 << 9007199254740991.0;
    QTest::newRow("1E+300") << 1e300 << 1e300;
    QTest::newRow("-0.4 gives 0, not -0") << -0.4 << 0.0;
}

void TstNumsys::formatWhole() {
    QFETCH(double, value);
    QFETCH(double, whole);
    const double got = lht::FormatWhole(value);
    QVERIFY2(got == whole, qPrintable(QString::number(got, 'g', 17)));
    // The comparison above treats -0 and 0 as equal, so the sign is checked by itself. This is
    // what the -0.4 row depends on.
    QCOMPARE(std::signbit(got), std::signbit(whole));
}

// Every base and back, for integers around the 32-bit, 53-bit and 64-bit
// edges and a spread of others; the digit texts are checked against
// QString::number.
void TstNumsys::roundTrips() {
    std::vector<double> values = {
        0, 1, 2, 7, 8, 15, 16, 255, 256, 1e15, 200000000000001.0, 200000000000000.0, 999999999999999.0};
    // Near 2^53 and 2^63 some of these sums round to a neighbouring double, for example 2^53 + 1
    // to 2^53. That only repeats values: the expected texts are made from the rounded double.
    for (const int e : {31, 32, 53, 63})
        for (int d = -3; d <= 3; ++d) values.push_back(std::ldexp(1.0, e) + d);
    std::mt19937_64 rng(7);
    for (int k = 0; k < 3000; ++k) {  // every bit length up to 64, most below 10^15
        // Each third number is shifted by 0 to 63 bits and so may have any length. The others are
        // shifted by 14 to 63, leaving at most 50 bits.
        const double v = static_cast<double>(rng() >> (k % 3 == 0 ? rng() % 64 : 14 + rng() % 50));
        // A 64-bit integer close to the top can round up to 2^64 as a double. Converting that back
        // to uint64_t below would be undefined, so it is left out.
        if (v < 18446744073709551616.0) values.push_back(v);
    }

    for (const double v : values) {
        const auto u = static_cast<std::uint64_t>(v);
        const QString bin = QString::number(u, 2);
        const QString hex = QString::number(u, 16);  // lower case: HexToDec must fold it
        const QString oct = QString::number(u, 8);
        const QByteArray what = QByteArray::number(u);
        RecordingSink sink;

        // From 10^15 on, the integer test refuses most values with a message, which would also
        // upset the count of zero messages at the end.
        if (v < 1e15) QCOMPARE(q(*lht::DecToBin(v, sink)), bin);  // above, mostly refused
        // The three readings can be dereferenced directly: values below 2^64 have at most 64
        // binary, 16 hexadecimal or 22 octal digits, well within the limits.
        QVERIFY2(*lht::BinToDec(s(bin), sink) == v, what);
        QVERIFY2(*lht::HexToDec(s(hex), sink) == v, what);
        QVERIFY2(*lht::OctToDec(s(oct), sink) == v, what);
        QCOMPARE(q(*lht::BinToHex(s(bin), sink)), hex.toUpper());
        QCOMPARE(stripLeadingZeros(q(*lht::HexToBin(s(hex), sink))), bin);
        QCOMPARE(stripLeadingZeros(q(*lht::OctToBin(s(oct), sink))), bin);

        if (v < 2147483648.0) {
            QCOMPARE(q(*lht::Hex(v)), hex.toUpper());
            QCOMPARE(q(*lht::Oct(v)), oct);
        } else {
            // Hex and Oct take signed 32-bit values, so from 2^31 on both must give no result.
            QVERIFY2(!lht::Hex(v) && !lht::Oct(v), what);
        }
        if (v >= 1 && v <= 2147483648.0) {  // negatives as 32-bit two's complement
            // Negating in 64 bits and cutting to 32 gives the two's complement pattern: for 5 it
            // is 4294967291. The upper bound of the branch lets -2147483648 be tested too.
            const auto pattern = static_cast<std::uint32_t>(-static_cast<std::int64_t>(u));
            QCOMPARE(q(*lht::Hex(-v)), QString::number(pattern, 16).toUpper());
            QCOMPARE(q(*lht::Oct(-v)), QString::number(pattern, 8));
            QCOMPARE(q(*lht::DecToBin(-v, sink)), QString::number(pattern, 2));
            // Reading the pattern back does not restore the sign: DecToBin(-1) is 32 ones, which
            // BinToDec reads as 4294967295.
            QVERIFY2(*lht::BinToDec(*lht::DecToBin(-v, sink), sink) == static_cast<double>(pattern), what);
        }
        // Below 10^15 a whole number has at most 15 digits, all of which CStr keeps. Longer ones
        // would lose digits and could not come back the same.
        if (v < 1e15) {  // decimal text is exact: through the panel and back
            const std::string dec = lht::CStr(v);
            for (const QString& base : {kHex, kBin, kOct}) {
                const auto there = lht::test::boxText(lht::convertNumber(s(kDec), s(base), dec, sink), dec);
                if (!there) {
                    // The way through binary must succeed for all these values. Hexadecimal and
                    // octal may refuse, but only from 2^31 upwards.
                    QVERIFY2(base != kBin && v >= 2147483648.0, what);
                    // A refusal through the panel leaves the range message in the shared sink, so
                    // it is cleared before the final count.
                    sink.clear();
                    continue;
                }
                // If the way back gives nothing, the "?" turns that into an ordinary mismatch with
                // the decimal text instead of a dereference of an empty optional.
                QCOMPARE(
                    q(lht::test::boxText(lht::convertNumber(s(base), s(kDec), *there, sink), *there).value_or("?")),
                    q(dec));
            }
        }
        QCOMPARE(sink.count(), std::size_t(0));
    }
}

// The panel's action table. The written column tells whether the output box gets a text at all:
// rejected digits write 0 or the empty text, while a failed conversion or an unknown system writes
// nothing.
void TstNumsys::convertNumber_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    const QString none;
    // Stands for a message shown with an empty title. In rows without a message the title column
    // is not checked, so none there is a filler.
    const QString untitled;
    const QString& notNumber = kNotANumber;
    const QString& range = kOutOfRange;
    const QString hexBad = QStringLiteral("输入的数值不符合十六进制格式");
    const QString hexBinBad = QStringLiteral("你输入的数字不符合十六进制格式");
    const QString binBad = QStringLiteral("你输入的不是二进制数");
    const QString binHexBad = QStringLiteral("你输入的数不是二进制数!");
    const QString octBad = QStringLiteral("你输入的不是八进制数");

    // Every pair once, with a valid input; the diagonal copies anything.
    QTest::newRow("dec-dec copies letters") << kDec << kDec << "abc" << true << "abc" << none << none;
    QTest::newRow("dec-hex") << kDec << kHex << "255" << true << "FF" << none << none;
    QTest::newRow("dec-bin") << kDec << kBin << "10" << true << "1010" << none << none;
    QTest::newRow("dec-oct") << kDec << kOct << "8" << true << "10" << none << none;
    QTest::newRow("hex-dec") << kHex << kDec << "ff" << true << "255" << none << none;
    QTest::newRow("hex-hex copies xyz") << kHex << kHex << "xyz" << true << "xyz" << none << none;
    QTest::newRow("hex-bin") << kHex << kBin << "1F" << true << "00011111" << none << none;
    QTest::newRow("hex-oct") << kHex << kOct << "FF" << true << "377" << none << none;
    QTest::newRow("bin-dec") << kBin << kDec << "1010" << true << "10" << none << none;
    QTest::newRow("bin-hex") << kBin << kHex << "11111" << true << "1F" << none << none;
    QTest::newRow("bin-bin copies") << kBin << kBin << " 12 ab" << true << " 12 ab" << none << none;
    QTest::newRow("bin-oct") << kBin << kOct << "111111" << true << "77" << none << none;
    QTest::newRow("oct-dec") << kOct << kDec << "777" << true << "511" << none << none;
    QTest::newRow("oct-hex") << kOct << kHex << "377" << true << "FF" << none << none;
    QTest::newRow("oct-bin") << kOct << kBin << "17" << true << "001111" << none << none;
    QTest::newRow("oct-oct copies empty") << kOct << kOct << "" << true << "" << none << none;

    // Decimal input goes through the strict reading.
    QTest::newRow("dec-hex -1") << kDec << kHex << "-1" << true << "FFFFFFFF" << none << none;
    QTest::newRow("dec-hex full-width -1") << kDec << kHex << "－１" << true << "FFFFFFFF" << none << none;
    QTest::newRow("dec-hex full-width 255") << kDec << kHex << "２５５" << true << "FF" << none << none;
    QTest::newRow("dec-oct 8 in ideographic spaces") << kDec << kOct << "　８　" << true << "10" << none << none;
    // Full-width characters and the ideographic full stop are read as 1.5E+1, which is 15, so the
    // binary digits are 1111.
    QTest::newRow("dec-bin 1。5E+1") << kDec << kBin << "１。５Ｅ＋１" << true << "1111" << none << none;
    QTest::newRow("hex-dec ＦＦ") << kHex << kDec << "ＦＦ" << true << "255" << none << none;
    QTest::newRow("hex-oct ｆｆ") << kHex << kOct << "ｆｆ" << true << "377" << none << none;
    QTest::newRow("bin-hex full-width") << kBin << kHex << "１１１１" << true << "F" << none << none;
    QTest::newRow("oct-bin full-width") << kOct << kBin << "７" << true << "111" << none << none;
    QTest::newRow("dec-dec copies full-width") << kDec << kDec << "１２" << true << "１２" << none << none;
    // The half goes to the even neighbour as in Hex, so 2.5 gives 2 while 3.5 gives 4.
    QTest::newRow("dec-hex 2.5") << kDec << kHex << "2.5" << true << "2" << none << none;
    QTest::newRow("dec-hex 3.5") << kDec << kHex << "3.5" << true << "4" << none << none;
    QTest::newRow("dec-hex blanks and separator") << kDec << kHex << " 1,234 " << true << "4D2" << none << none;
    QTest::newRow("dec-hex -2147483648") << kDec << kHex << "-2147483648" << true << "80000000" << none << none;
    QTest::newRow("dec-oct -1") << kDec << kOct << "-1" << true << "37777777777" << none << none;
    QTest::newRow("dec-bin 1E+15") << kDec << kBin << "1E+15" << true
                                   << "11100011010111111010100100110001101000000000000000" << none << none;
    QTest::newRow("dec-bin 200000000000001") << kDec << kBin << "200000000000001" << true
                                             << "101101011110011000100000111101001000000000000001" << none << none;
    QTest::newRow("dec-bin -5") << kDec << kBin << "-5" << true << "11111111111111111111111111111011" << none << none;
    QTest::newRow("hex-dec FFFFFFFF") << kHex << kDec << "FFFFFFFF" << true << "4294967295" << none << none;
    QTest::newRow("hex-dec empty") << kHex << kDec << "" << true << "0" << none << none;
    QTest::newRow("hex-oct 7FFFFFFF") << kHex << kOct << "7FFFFFFF" << true << "17777777777" << none << none;
    QTest::newRow("hex-bin empty") << kHex << kBin << "" << true << "" << none << none;
    // The reading is exact, 9007199254740991, but the decimal text written has 15 significant
    // digits, so the last one is lost in the output.
    QTest::newRow("bin-dec 53 ones") << kBin << kDec << rep('1', 53) << true << "9.00719925474099E+15" << none << none;
    QTest::newRow("oct-hex 17777777777") << kOct << kHex << "17777777777" << true << "7FFFFFFF" << none << none;

    // A routine's rejection: its message, then 0 or the empty text is written.
    QTest::newRow("hex-dec G") << kHex << kDec << "G" << true << "0" << hexBad << kTitle;
    QTest::newRow("hex-oct G") << kHex << kOct << "G" << true << "0" << hexBad << kTitle;
    QTest::newRow("hex-bin G") << kHex << kBin << "G" << true << "" << hexBinBad << kTitle;
    QTest::newRow("bin-dec 2") << kBin << kDec << "2" << true << "0" << binBad << kTitle;
    QTest::newRow("bin-oct 2") << kBin << kOct << "2" << true << "0" << binBad << kTitle;
    QTest::newRow("bin-hex 2") << kBin << kHex << "2" << true << "" << binHexBad << kTitle;
    QTest::newRow("bin-hex empty") << kBin << kHex << "" << true << "" << QStringLiteral("输入错误!...") << kTitle;
    QTest::newRow("oct-dec 8") << kOct << kDec << "8" << true << "0" << octBad << kTitle;
    QTest::newRow("oct-hex 8") << kOct << kHex << "8" << true << "0" << octBad << kTitle;
    QTest::newRow("oct-bin 8") << kOct << kBin << "8" << true << "" << octBad << kTitle;
    QTest::newRow("dec-bin 0.5") << kDec << kBin << "0.5" << true << "" << kTooLarge << kTitle;
    QTest::newRow("dec-bin 1.5E+15") << kDec << kBin << "1.5E+15" << true << "" << kTooLarge << kTitle;

    // The decimal row refuses text that is no number.
    QTest::newRow("dec-hex letters") << kDec << kHex << "abc" << false << "" << notNumber << untitled;
    QTest::newRow("dec-hex empty") << kDec << kHex << "" << false << "" << notNumber << untitled;
    QTest::newRow("dec-oct letters") << kDec << kOct << "abc" << false << "" << notNumber << untitled;
    QTest::newRow("dec-oct empty") << kDec << kOct << "" << false << "" << notNumber << untitled;
    // The binary target stays silent for text that is no number, while the hexadecimal and octal
    // targets show a message. In all three cases nothing is written.
    QTest::newRow("dec-bin letters") << kDec << kBin << "abc" << false << "" << none << none;
    QTest::newRow("dec-bin empty") << kDec << kBin << "" << false << "" << none << none;

    // Failed conversions: beyond 32 bits or beyond a routine's limits.
    QTest::newRow("dec-hex 4294967295") << kDec << kHex << "4294967295" << false << "" << range << kTitle;
    QTest::newRow("dec-hex 2147483648") << kDec << kHex << "2147483648" << false << "" << range << kTitle;
    QTest::newRow("dec-oct -2147483649") << kDec << kOct << "-2147483649" << false << "" << range << kTitle;
    QTest::newRow("dec-bin -3000000000") << kDec << kBin << "-3000000000" << false << "" << range << kTitle;
    // The hexadecimal reading succeeds with 2^31 = 2147483648; it is the octal step, limited to
    // signed 32 bits, that refuses. The pairs bin-oct and oct-hex meet the same limit below.
    QTest::newRow("hex-oct 80000000") << kHex << kOct << "80000000" << false << "" << range << kTitle;
    QTest::newRow("bin-oct 32 digits") << kBin << kOct << "1" + rep('0', 31) << false << "" << range << kTitle;
    QTest::newRow("oct-hex 20000000000") << kOct << kHex << "20000000000" << false << "" << range << kTitle;
    // HexToDec refuses this length without a message, so the range message and its title are added
    // by convertNumber.
    QTest::newRow("hex-dec 257 chars") << kHex << kDec << rep('0', 257) << false << "" << range << kTitle;
    QTest::newRow("bin-dec 1 at 1024 places") << kBin << kDec << "1" + rep('0', 1024) << false << "" << range << kTitle;
    QTest::newRow("oct-dec 343 chars") << kOct << kDec << rep('0', 343) << false << "" << range << kTitle;
    QTest::newRow("hex-bin 32768 chars") << kHex << kBin << rep('f', 32768) << false << "" << range << kTitle;
    QTest::newRow("bin-hex 32768 chars") << kBin << kHex << rep('1', 32768) << false << "" << range << kTitle;
    QTest::newRow("oct-bin 32768 chars") << kOct << kBin << rep('7', 32768) << false << "" << range << kTitle;

    // List texts that name no system: nothing at all, even for bad input.
    // clang-format off
    QTest::newRow("unknown source") << QStringLiteral("十进制") << kHex << "abc" << false << "" << none << none;
    // Names must match exactly: one trailing blank and the system is unknown. The G brings no
    // message, so the list texts are settled before the input is judged.
    QTest::newRow("source with blank") << kHex + " " << kDec << "G" << false << "" << none << none;
    QTest::newRow("unknown target") << kDec << QStringLiteral("二进制") << "abc" << false << "" << none << none;
    QTest::newRow("empty target") << kHex << "" << "G" << false << "" << none << none;
    // clang-format on
}

void TstNumsys::convertNumber() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, input);
    QFETCH(bool, written);
    QFETCH(QString, output);
    QFETCH(QString, message);
    QFETCH(QString, title);
    RecordingSink sink;
    // boxText turns the outcome of the press into what the output box would receive, given the
    // input; it gives no text where written is false. The conversion must run before the sink is
    // checked.
    checkText(lht::test::boxText(lht::convertNumber(s(from), s(to), s(input), sink), s(input)), written, output);
    checkMessage(sink, message, title);
}

// The guiless main sets up a QCoreApplication without a window system, which is enough because
// this class tests procedures and no widgets.
QTEST_GUILESS_MAIN(TstNumsys)
#include "tst_numsys.moc"
