// The leading-number reading (Val), the strict reading (CDbl) and the
// numeric test, each held against a second formulation: a small state
// machine for what the strict reading accepts, and std::from_chars for the
// values both readings give.
#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "convert/textrules.h"

namespace {

using lht::CDbl;
using lht::ReadError;
using lht::Reading;
using lht::Val;
using lht::fuzz::shown;

// The same double, bit for bit: -0 is not 0.
bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
bool same(const Reading& a, const Reading& b) { return a.error == b.error && same(a.value, b.value); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What the strict reading accepts, as a state machine over the text
// without its end blanks: [+-] digits with single commas between digits,
// [. digits], [E [+-] digits], at least one digit before the exponent.
bool strictGrammar(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    enum State { Start, Sign, Int, Comma, PointOnly, Point, Frac, E, ESign, Exp, Reject } s = Start;
    for (const char c : t) {
        const bool d = isDigit(c);
        const bool e = c == 'e' || c == 'E';
        const bool sign = c == '+' || c == '-';
        switch (s) {
        case Start: s = sign ? Sign : d ? Int : c == '.' ? PointOnly : Reject; break;
        case Sign: s = d ? Int : c == '.' ? PointOnly : Reject; break;
        case Int: s = d ? Int : c == ',' ? Comma : c == '.' ? Point : e ? E : Reject; break;
        case Comma: s = d ? Int : Reject; break;
        case PointOnly: s = d ? Frac : Reject; break;
        case Point:
        case Frac: s = d ? Frac : e ? E : Reject; break;
        case E: s = sign ? ESign : d ? Exp : Reject; break;
        case ESign:
        case Exp: s = d ? Exp : Reject; break;
        case Reject: break;
        }
        if (s == Reject) return false;
    }
    return s == Int || s == Point || s == Frac || s == Exp;
}

// The value of a decimal number text by std::from_chars, which parses the
// longest number at the start of the text: nullopt-like results are told
// apart as no number, overflow or underflow.
enum class Ref { Value, NoNumber, Overflow, Underflow };
struct RefReading {
    Ref kind = Ref::NoNumber;
    double value = 0.0;
};

RefReading referenceDecimal(std::string_view t) {
    // from_chars takes "-" but not "+", and reads "inf" and "nan": the
    // project's readings know neither, so a letter after the sign is no number.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    const std::size_t at = !t.empty() && t.front() == '-' ? 1 : 0;
    if (at >= t.size() || !(isDigit(t[at]) || t[at] == '.')) return {};
    double v = 0.0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
    if (r.ec == std::errc::invalid_argument) return {};
    if (r.ec == std::errc::result_out_of_range) {
        // Which side: the exponent decides, as no such text has a huge mantissa
        // of only zeros; compare with the nearest long double instead.
        const long double big =
            std::strtold(std::string(t.substr(0, static_cast<std::size_t>(r.ptr - t.data()))).c_str(), nullptr);
        return {std::fabs(big) > 1.0L ? Ref::Overflow : Ref::Underflow, 0.0};
    }
    return {Ref::Value, v};
}

void checkAgainst(const RefReading& ref, const Reading& got, std::string_view text, const char* which) {
    const std::string detail = std::string(which) + " of " + shown(text);
    switch (ref.kind) {
    case Ref::Value: LHT_CHECK(got.ok() && same(got.value, ref.value), detail); break;
    case Ref::NoNumber: LHT_CHECK(got.ok() && same(got.value, 0.0), detail); break;
    case Ref::Overflow: LHT_CHECK(got.error == ReadError::OutOfRange && got.value == 0.0, detail); break;
    case Ref::Underflow: LHT_CHECK(got.ok() && std::fabs(got.value) < DBL_MIN, detail); break;
    }
}

std::string without(std::string_view t, std::string_view chars) {
    std::string out;
    for (const char c : t)
        if (chars.find(c) == std::string_view::npos) out.push_back(c);
    return out;
}

void checkVal(std::string_view text) {
    const Reading v = Val(text);
    const std::string detail = "Val of " + shown(text);
    LHT_CHECK(v.error != ReadError::NotANumber, detail);
    LHT_CHECK(v.ok() ? std::isfinite(v.value) : v.value == 0.0, detail);

    // Blanks count nowhere; a character that cannot continue a number ends
    // it as the end of the text does.
    const std::string bare = without(text, " \t\n");
    // Taking blanks out of broken UTF-8 can join bytes into a full-width
    // character ("\xEF \xBC\x91" becomes "１"): the readings rewrite such
    // text before they drop blanks, so the properties below do not hold for it.
    if (lht::fuzz::asciiForm(bare) != bare) return;
    LHT_CHECK(same(Val(bare), v), detail + " without blanks");
    std::string spaced(text);
    spaced.insert(spaced.size() / 2, " \t\n");
    LHT_CHECK(same(Val(spaced), v), detail + " with blanks inside");
    LHT_CHECK(same(Val(std::string(text) + "#"), v), detail + " followed by #");

    if (bare.size() >= 2 && bare[0] == '&' && std::string_view("HhOo").find(bare[1]) != std::string_view::npos) {
        // A radix literal: its digits, read exactly while they fit 52 bits.
        const bool hex = bare[1] == 'H' || bare[1] == 'h';
        const std::string_view digits = hex ? "0123456789abcdefABCDEF" : "01234567";
        std::size_t n = 2;
        while (n < bare.size() && digits.find(bare[n]) != std::string_view::npos) ++n;
        const std::string_view lit = std::string_view(bare).substr(2, n - 2);
        const std::size_t first = lit.find_first_not_of('0');
        const std::size_t sig = first == std::string_view::npos ? 0 : lit.size() - first;
        if (sig <= (hex ? 13U : 17U)) {
            std::uint64_t u = 0;
            std::from_chars(lit.data(), lit.data() + lit.size(), u, hex ? 16 : 8);
            LHT_CHECK(v.ok() && same(v.value, static_cast<double>(u)), detail);
        }
        // Overflow is possible only once the digits reach 2^1024.
        LHT_CHECK(v.ok() || sig >= (hex ? 256U : 342U), detail);
        return;
    }
    if (!bare.empty() && bare[0] == '&') {
        LHT_CHECK(v.ok() && same(v.value, 0.0), detail);
        return;
    }
    // "+-5" and "-+5" are no number; from_chars would read the second sign.
    if (bare.size() >= 2 && (bare[0] == '+' || bare[0] == '-') && (bare[1] == '+' || bare[1] == '-')) {
        LHT_CHECK(v.ok() && same(v.value, 0.0), detail);
        return;
    }
    checkAgainst(referenceDecimal(bare), v, text, "Val");
}

void checkCDbl(std::string_view text) {
    const Reading c = CDbl(text);
    const std::string detail = "CDbl of " + shown(text);
    LHT_CHECK(lht::IsNumeric(text) == c.ok(), detail);
    LHT_CHECK(c.ok() ? std::isfinite(c.value) : c.value == 0.0, detail);
    LHT_CHECK(strictGrammar(text) == (c.error != ReadError::NotANumber), detail);
    if (c.error == ReadError::NotANumber) return;

    // What the strict reading reads, the leading-number reading reads the
    // same once the thousands separators are gone; and from_chars agrees.
    const std::string plain = without(text, ",");
    if (lht::fuzz::asciiForm(without(text, ", \t")) != without(text, ", \t")) return;  // joins broken UTF-8, as above
    LHT_CHECK(same(Val(plain), c), detail + " against Val without commas");
    checkAgainst(referenceDecimal(without(text, ", \t")), c, text, "CDbl");

    // Blanks at either end change nothing; anything after the number does.
    LHT_CHECK(same(CDbl(" \t" + std::string(text) + "\t "), c), detail + " with end blanks");
    LHT_CHECK(CDbl(std::string(text) + "x").error == ReadError::NotANumber, detail + " followed by x");
    LHT_CHECK(CDbl(std::string(text) + ",").error == ReadError::NotANumber, detail + " followed by ,");
}

// A text as a Chinese input method types it reads as its ASCII form, and
// the ASCII form widened again reads the same.
void checkTypedForms(std::string_view text, const std::string& ascii) {
    const std::string wide = lht::fuzz::widened(ascii, static_cast<unsigned>(text.size()));
    for (const std::string& t : {std::string(text), wide}) {
        const std::string detail = shown(t) + " against " + shown(ascii);
        LHT_CHECK(same(Val(t), Val(ascii)), "Val of " + detail);
        LHT_CHECK(same(CDbl(t), CDbl(ascii)), "CDbl of " + detail);
        LHT_CHECK(lht::IsNumeric(t) == lht::IsNumeric(ascii), "IsNumeric of " + detail);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string ascii = lht::fuzz::asciiForm(text);
    checkVal(ascii);
    checkCDbl(ascii);
    checkTypedForms(text, ascii);
    return 0;
}
