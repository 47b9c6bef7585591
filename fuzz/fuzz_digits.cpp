// The seven digit procedures of the number systems. Each checks its whole
// text first: a bad text gives exactly its own message and the rejection
// result; a text past the length limit gives neither result nor message.
// Good texts round-trip between the procedures and agree with integer
// arithmetic wherever a double holds the value exactly.
#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "check.h"
#include "convert/message_sink.h"
#include "convert/textrules.h"
#include "numsys/digits.h"
#include "recording_sink.h"

namespace {

using lht::kMaxDigitText;
using lht::MessageIcon;
using lht::fuzz::shown;
using lht::test::RecordingSink;

constexpr double kExact = 9007199254740992.0;  // 2^53

bool allOf(std::string_view t, std::string_view set) { return t.find_first_not_of(set) == std::string_view::npos; }
std::string upper(std::string_view t) {
    std::string s(t);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The one message a rejection gives: its text, the box title, the error icon.
void checkOneMessage(const RecordingSink& sink, std::string_view text, const std::string& detail) {
    LHT_CHECK(sink.count() == 1, detail + " gave " + sink.only());
    const lht::Message& m = sink.messages.front();
    LHT_CHECK(m.text == text && m.title == lht::kBoxTitle && m.icon == MessageIcon::Error, detail + " gave " + m.text);
}

// The exact value of a digit text in radix 2, 8 or 16 while it fits 64 bits.
std::optional<std::uint64_t> exactValue(std::string_view digits, int bitsPerDigit) {
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string_view::npos) return 0;
    const std::string_view sig = digits.substr(first);
    if (sig.size() * static_cast<std::size_t>(bitsPerDigit) > 63) return std::nullopt;
    std::uint64_t v = 0;
    for (const char c : sig)
        v = (v << bitsPerDigit) | static_cast<std::uint64_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    return v;
}

// The value of a digit text in long double arithmetic: 64-bit mantissa,
// and room far beyond the largest double.
long double referenceValue(std::string_view digits, int bitsPerDigit) {
    long double v = 0;
    for (const char c : digits)
        v = v * static_cast<long double>(1 << bitsPerDigit) + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    return v;
}

// How far a sum of up to 1024 rounded doubles may stray, relatively.
constexpr long double kSumTolerance = 2e-13L;

// A value read from digits: exact below 2^53, else close to the reference.
void checkValue(double got, std::string_view digits, int bitsPerDigit, const std::string& detail) {
    LHT_CHECK(std::isfinite(got) && got >= 0, detail);
    if (const auto exact = exactValue(digits, bitsPerDigit); exact && *exact < (1ULL << 53)) {
        LHT_CHECK(got == static_cast<double>(*exact), detail + " gave " + lht::CStr(got));
        return;
    }
    const long double ref = referenceValue(digits, bitsPerDigit);
    LHT_CHECK(std::fabs(got - ref) <= kSumTolerance * ref, detail + " gave " + lht::CStr(got));
}

// No value within the limits: only a sum that rounds past the largest double.
void checkOverflow(std::string_view digits, int bitsPerDigit, const std::string& detail) {
    LHT_CHECK(referenceValue(digits, bitsPerDigit) >= static_cast<long double>(DBL_MAX) * (1 - kSumTolerance), detail);
}

void binToDec(std::string_view t) {
    RecordingSink sink;
    const auto r = lht::BinToDec(t, sink);
    const std::string detail = "BinToDec " + shown(t);
    if (!allOf(t, "01")) {
        checkOneMessage(sink, "你输入的不是二进制数", detail);
        LHT_CHECK(r && *r == 0.0, detail);
        return;
    }
    LHT_CHECK(sink.count() == 0, detail);
    const std::size_t first = t.find('1');
    if (first == std::string_view::npos) {
        LHT_CHECK(r && *r == 0.0, detail);
        return;
    }
    const std::size_t highest = t.size() - 1 - first;  // place of the highest "1"
    if (highest >= 1024) {
        LHT_CHECK(!r, detail);
        return;
    }
    if (!r) {
        checkOverflow(t, 1, detail);
        return;
    }
    checkValue(*r, t, 1, detail);
}

void hexToDec(std::string_view t) {
    RecordingSink sink;
    const auto r = lht::HexToDec(t, sink);
    const std::string detail = "HexToDec " + shown(t);
    if (!allOf(t, "0123456789ABCDEFabcdef")) {
        checkOneMessage(sink, "输入的数值不符合十六进制格式", detail);
        LHT_CHECK(r && *r == 0.0, detail);
        return;
    }
    LHT_CHECK(sink.count() == 0, detail);
    if (t.size() > 256) {
        LHT_CHECK(!r, detail);
        return;
    }
    if (!r) {
        checkOverflow(t, 4, detail);
        return;
    }
    checkValue(*r, t, 4, detail);
    // The same value through the binary digits, when both are exact.
    if (*r < kExact) {
        RecordingSink quiet;
        const auto bin = lht::HexToBin(t, quiet);
        if (bin && bin->size() <= kMaxDigitText) LHT_CHECK(lht::BinToDec(*bin, quiet) == *r, detail);
    }
}

void octToDec(std::string_view t) {
    RecordingSink sink;
    const auto r = lht::OctToDec(t, sink);
    const std::string detail = "OctToDec " + shown(t);
    if (!allOf(t, "01234567")) {
        checkOneMessage(sink, "你输入的不是八进制数", detail);
        LHT_CHECK(r && *r == 0.0, detail);
        return;
    }
    LHT_CHECK(sink.count() == 0, detail);
    if (t.size() > 342) {
        LHT_CHECK(!r, detail);
        return;
    }
    if (!r) {
        checkOverflow(t, 3, detail);
        return;
    }
    checkValue(*r, t, 3, detail);
}

void binToHex(std::string_view t) {
    RecordingSink sink;
    const auto r = lht::BinToHex(t, sink);
    const std::string detail = "BinToHex " + shown(t);
    if (!allOf(t, "01")) {
        checkOneMessage(sink, "你输入的数不是二进制数!", detail);
        LHT_CHECK(r && r->empty(), detail);
        return;
    }
    if (t.empty()) {
        checkOneMessage(sink, "输入错误!...", detail);
        LHT_CHECK(r && r->empty(), detail);
        return;
    }
    LHT_CHECK(sink.count() == 0 && r, detail);
    LHT_CHECK(r->size() == (t.size() + 3) / 4 && allOf(*r, "0123456789ABCDEF"), detail);
    // Back to binary: the input, zero-padded to whole groups of four.
    const auto back = lht::HexToBin(*r, sink);
    LHT_CHECK(sink.count() == 0 && back, detail);
    LHT_CHECK(*back == std::string((4 - t.size() % 4) % 4, '0') + std::string(t), detail + " back " + shown(*back));
}

void hexToBin(std::string_view t) {
    RecordingSink sink;
    const auto r = lht::HexToBin(t, sink);
    const std::string detail = "HexToBin " + shown(t);
    if (!allOf(t, "0123456789ABCDEFabcdef")) {
        checkOneMessage(sink, "你输入的数字不符合十六进制格式", detail);
        LHT_CHECK(r && r->empty(), detail);
        return;
    }
    LHT_CHECK(sink.count() == 0 && r && r->size() == 4 * t.size() && allOf(*r, "01"), detail);
    if (t.empty() || r->size() > kMaxDigitText) return;
    const auto back = lht::BinToHex(*r, sink);
    LHT_CHECK(sink.count() == 0 && back && *back == upper(t), detail);
}

void octToBin(std::string_view t) {
    RecordingSink sink;
    const auto r = lht::OctToBin(t, sink);
    const std::string detail = "OctToBin " + shown(t);
    if (!allOf(t, "01234567")) {
        checkOneMessage(sink, "你输入的不是八进制数", detail);
        LHT_CHECK(r && r->empty(), detail);
        return;
    }
    LHT_CHECK(sink.count() == 0 && r && r->size() == 3 * t.size() && allOf(*r, "01"), detail);
    for (std::size_t i = 0; i < t.size(); ++i) {
        const int d = t[i] - '0';
        const std::string_view g = std::string_view(*r).substr(3 * i, 3);
        LHT_CHECK(g[0] - '0' == (d >> 2) && g[1] - '0' == ((d >> 1) & 1) && g[2] - '0' == (d & 1), detail);
    }
}

// DecToBin of any double: a value whose general number text shows a point
// is refused with the message; a whole value gives its binary digits, which
// BinToDec reads back to the rounded value (negatives as 32-bit patterns).
void decToBin(double v) {
    RecordingSink sink;
    const auto r = lht::DecToBin(v, sink);
    const std::string detail = "DecToBin " + lht::CStr(v);
    if (lht::CStr(v).find('.') != std::string::npos) {
        checkOneMessage(sink, "您输入的数字太大,本计算器后续版本将提供大数转换功能", detail);
        LHT_CHECK(r && r->empty(), detail);
        return;
    }
    LHT_CHECK(sink.count() == 0, detail);
    const double whole = lht::FormatWhole(v);
    if (!std::isfinite(v) || whole < -2147483648.0) {
        LHT_CHECK(!r, detail);
        return;
    }
    LHT_CHECK(r && !r->empty() && allOf(*r, "01"), detail);
    LHT_CHECK(whole < 0 ? r->size() == 32 : (r->size() == 1 || (*r)[0] == '1'), detail + " gave " + *r);
    const auto back = lht::BinToDec(*r, sink);
    LHT_CHECK(sink.count() == 0 && back, detail);
    LHT_CHECK(*back == (whole < 0 ? whole + 4294967296.0 : whole), detail + " read back " + lht::CStr(*back));
}

// The text of the input, or, when asked, that text repeated to a length
// around one of the procedures' limits: 256 hexadecimal and 342 octal
// digits, a binary "1" at 1024 places, 32767 characters of any text.
std::string textFrom(FuzzedDataProvider& in) {
    static constexpr std::size_t kLimits[] = {256, 342, 1024, kMaxDigitText};
    const auto mode = in.ConsumeIntegralInRange<std::size_t>(0, 15);
    const auto around = in.ConsumeIntegralInRange<int>(-4, 4);
    std::string t = in.ConsumeRemainingBytesAsString();
    if (mode < 12 || t.empty()) return t;
    const std::string unit = t;
    const std::size_t target = kLimits[mode - 12] - 4 + static_cast<std::size_t>(around + 4);
    while (t.size() < target) t += unit;
    // Cut back to the target size at a character boundary.
    std::size_t n = target;
    while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
    t.resize(n);
    return t;
}

// A double close to where DecToBin changes its ways: the 32-bit floor of
// the negatives, the last exact halving, 10^15, 2^53, 2^64; plus a few
// units and a fraction.
double nearEdge(FuzzedDataProvider& in) {
    static constexpr double kEdges[] = {0.0,  -2147483648.0,      200000000000000.0,
                                        1e15, 9007199254740992.0, 18446744073709551616.0};
    static constexpr double kFractions[] = {0.0, 0.5, 0.25, -0.5};
    const double edge = kEdges[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kEdges) - 1)];
    const double fraction = kFractions[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kFractions) - 1)];
    return edge + in.ConsumeIntegralInRange<int>(-4, 4) + fraction;
}

void checkLimit(std::string_view t) {
    if (lht::charCount(t) <= kMaxDigitText) return;
    RecordingSink sink;
    const std::string detail = "over-long " + shown(t);
    LHT_CHECK(!lht::BinToDec(t, sink) && !lht::HexToDec(t, sink) && !lht::OctToDec(t, sink), detail);
    LHT_CHECK(!lht::BinToHex(t, sink) && !lht::HexToBin(t, sink) && !lht::OctToBin(t, sink), detail);
    LHT_CHECK(sink.count() == 0, detail);
}

// What one procedure gives for a text: its result as text (or "-" for
// none) and the text of each message.
template <class Result>
std::string outcome(Result (*procedure)(std::string_view, lht::MessageSink&), std::string_view t) {
    RecordingSink sink;
    const Result r = procedure(t, sink);
    std::string o = "-";
    if constexpr (std::is_same_v<Result, std::optional<double>>) {
        if (r) o = lht::CStr(*r);
    } else {
        if (r) o = *r;
    }
    for (const lht::Message& m : sink.messages) o += "|" + m.text;
    return o;
}

// Full-width digits and letters count as the characters they stand for: a
// text as a Chinese input method types it gives what its ASCII form gives,
// in procedure `which` (6: the three readings).
void checkTypedForms(int which, std::string_view typed, const std::string& ascii) {
    using Outcome = std::string (*)(std::string_view);
    static constexpr Outcome kOutcomes[] = {
        [](std::string_view t) { return outcome(lht::BinToDec, t); },
        [](std::string_view t) { return outcome(lht::HexToDec, t); },
        [](std::string_view t) { return outcome(lht::OctToDec, t); },
        [](std::string_view t) { return outcome(lht::BinToHex, t); },
        [](std::string_view t) { return outcome(lht::HexToBin, t); },
        [](std::string_view t) { return outcome(lht::OctToBin, t); },
    };
    const std::string wide = lht::fuzz::widened(ascii, static_cast<unsigned>(typed.size()));
    for (std::size_t k = 0; k < std::size(kOutcomes); ++k) {
        if (which != static_cast<int>(k) && !(which == 6 && k < 3)) continue;
        const std::string expected = kOutcomes[k](ascii);
        LHT_CHECK(kOutcomes[k](typed) == expected, "procedure " + std::to_string(k) + " of " + shown(typed));
        LHT_CHECK(kOutcomes[k](wide) == expected, "procedure " + std::to_string(k) + " of " + shown(wide));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int which = in.ConsumeIntegralInRange<int>(0, 7);
    if (which == 7) {
        // DecToBin of a double's bits, of a double near an edge, or of the
        // strict reading of a text.
        switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0: {
            const auto bits = in.ConsumeIntegral<std::uint64_t>();
            double v = 0.0;
            std::memcpy(&v, &bits, sizeof v);
            decToBin(v);
            break;
        }
        case 1: decToBin(nearEdge(in)); break;
        default:
            if (const auto r = lht::CDbl(in.ConsumeRemainingBytesAsString()); r.ok()) decToBin(r.value);
            break;
        }
        return 0;
    }
    const std::string typed = textFrom(in);
    const std::string t = lht::fuzz::asciiForm(typed);
    checkTypedForms(which, typed, t);
    if (lht::charCount(t) > kMaxDigitText) {
        checkLimit(t);
        return 0;
    }
    switch (which) {
    case 0: binToDec(t); break;
    case 1: hexToDec(t); break;
    case 2: octToDec(t); break;
    case 3: binToHex(t); break;
    case 4: hexToBin(t); break;
    case 5: octToBin(t); break;
    default: break;
    }
    if (which == 6) {
        binToDec(t);
        hexToDec(t);
        octToDec(t);
    }
    return 0;
}
