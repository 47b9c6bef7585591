#include "numsys/digits.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "convert/textrules.h"

namespace lht {
namespace {

// How far the digit readings go before the double overflows: a binary "1"
// at 1024 places from the end is 2^1024; the 257th hexadecimal and the
// 343rd octal character from the end would need a weight of 2^1024 or more.
constexpr int kMaxBinaryPlace = 1023;
constexpr std::size_t kMaxHexText = 256;
constexpr std::size_t kMaxOctalText = 342;

void reject(MessageSink& sink, std::string_view text) {
    sink.show({std::string(text), std::string(kBoxTitle), MessageIcon::Error});
}

// A digit text as the procedures read it: in ASCII, so that a full-width
// digit or letter counts as the character it stands for, with its value.
// A text over the length limit is not rewritten: it gives no result.
class DigitText {
public:
    explicit DigitText(std::string_view text)
        : tooLong_(charCount(text) > kMaxDigitText), view_(tooLong_ ? text : asciiNumberText(text, ascii_)) {}
    DigitText(const DigitText&) = delete;
    DigitText& operator=(const DigitText&) = delete;
    bool tooLong() const { return tooLong_; }
    std::string_view view() const { return view_; }

private:
    std::string ascii_;
    bool tooLong_;
    std::string_view view_;
};

bool isBinaryDigit(char c) { return c == '0' || c == '1'; }
bool isOctalDigit(char c) { return c >= '0' && c <= '7'; }
// After upper-casing: "0" to "9" and "A" to "F" only.
bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

int hexValue(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

// ASCII letters only; every other byte stays as it is (and fails the digit test).
std::string upperCased(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

template <class Allowed>
bool allDigits(std::string_view text, Allowed allowed) {
    for (const char c : text)
        if (!allowed(c)) return false;
    return true;
}

std::optional<double> finite(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// The binary digits of a non-negative integer, most significant first; "0" for zero.
std::string binaryDigits(std::uint64_t n, std::size_t minWidth = 1) {
    std::string s;
    while (n != 0 || s.size() < minWidth) {
        s.push_back(static_cast<char>('0' + (n & 1U)));
        n >>= 1;
    }
    return {s.rbegin(), s.rend()};
}

// To the nearest whole number, ties away from zero, as std::round says, but
// from exact steps alone: MinGW-w64's round() gives 1 for the double just
// below 0.5. Below 2^52 the fraction v - trunc(v) is exact; from there on
// every double is whole (and NaN and the infinities pass through).
double roundHalfAway(double v) {
    if (!(std::fabs(v) < 4503599627370496.0)) return v;
    const double whole = std::trunc(v);
    return std::fabs(v - whole) >= 0.5 ? whole + std::copysign(1.0, v) : whole;
}

// Ties to even, without depending on the floating-point rounding mode.
double roundHalfEven(double v) {
    const double r = roundHalfAway(v);
    if (std::fabs(r - v) == 0.5 && std::fmod(r, 2.0) != 0.0) return r - std::copysign(1.0, v);
    return r;
}

// The 32-bit pattern Hex and Oct write, or nullopt outside the signed range.
std::optional<std::uint32_t> int32Pattern(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = roundHalfEven(value);
    if (r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(r));
}

std::string radixDigits(std::uint32_t n, unsigned bitsPerDigit) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const std::uint32_t mask = (1U << bitsPerDigit) - 1U;
    std::string s;
    do {
        s.push_back(kDigits[n & mask]);
        n >>= bitsPerDigit;
    } while (n != 0);
    return {s.rbegin(), s.rend()};
}

// Binary form of each hexadecimal digit, "0" to "F".
constexpr std::array<std::string_view, 16> kHexGroups = {
    "0000", "0001", "0010", "0011", "0100", "0101", "0110", "0111",
    "1000", "1001", "1010", "1011", "1100", "1101", "1110", "1111",
};
// Binary form of each octal digit, "0" to "7".
constexpr std::array<std::string_view, 8> kOctalGroups = {
    "000", "001", "010", "011", "100", "101", "110", "111",
};

}  // namespace

std::optional<double> BinToDec(std::string_view text, MessageSink& sink) {
    const DigitText digits(text);
    if (digits.tooLong()) return std::nullopt;
    const std::string_view ascii = digits.view();
    if (!allDigits(ascii, isBinaryDigit)) {
        reject(sink, kNotBinaryMessage);
        return 0.0;
    }
    const std::size_t n = ascii.size();
    double value = 0.0;
    for (std::size_t k = 0; k < n; ++k) {  // k places from the end
        if (ascii[n - 1 - k] != '1') continue;
        if (k > kMaxBinaryPlace) return std::nullopt;
        value += std::ldexp(1.0, static_cast<int>(k));
    }
    return finite(value);
}

std::optional<double> HexToDec(std::string_view text, MessageSink& sink) {
    const DigitText digits(text);
    if (digits.tooLong()) return std::nullopt;
    const std::string_view ascii = digits.view();
    const std::string s = upperCased(ascii);
    if (!allDigits(s, isHexDigit)) {
        reject(sink, kNotHexadecimalMessage);
        return 0.0;
    }
    if (s.size() > kMaxHexText) return std::nullopt;
    double value = 0.0;
    double weight = 1.0;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        if (it != s.rbegin()) weight *= 16.0;
        value += hexValue(*it) * weight;
    }
    return finite(value);
}

std::optional<double> OctToDec(std::string_view text, MessageSink& sink) {
    const DigitText digits(text);
    if (digits.tooLong()) return std::nullopt;
    const std::string_view ascii = digits.view();
    if (!allDigits(ascii, isOctalDigit)) {
        reject(sink, kNotOctalMessage);
        return 0.0;
    }
    const std::size_t n = ascii.size();
    if (n > kMaxOctalText) return std::nullopt;
    double value = 0.0;
    for (std::size_t k = 0; k < n; ++k)  // digit times 8^k, k places from the end
        value += std::ldexp(ascii[n - 1 - k] - '0', static_cast<int>(3 * k));
    return finite(value);
}

std::optional<std::string> DecToBin(double value, MessageSink& sink) {
    // Values whose general number text shows a point are refused, large
    // ones (1.5E+15) as well as fractional ones.
    if (CStr(value).find('.') != std::string::npos) {
        reject(sink, kTooLargeMessage);
        return std::string();
    }
    if (!std::isfinite(value)) return std::nullopt;

    // What passes may still be 1E-20 or 123456789012345.6, whose general
    // number text hides the fraction: the digits are those of the whole
    // number FormatWhole makes of it.
    const double whole = FormatWhole(value);
    if (whole < 0) {
        if (whole < -2147483648.0) return std::nullopt;
        return binaryDigits(static_cast<std::uint32_t>(static_cast<std::int64_t>(whole)), 32);
    }
    if (whole < 18446744073709551616.0)  // 2^64
        return binaryDigits(static_cast<std::uint64_t>(whole));

    // whole = mantissa * 2^shift exactly, with a 53-bit integer mantissa.
    int exp2 = 0;
    const double fraction = std::frexp(whole, &exp2);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    std::string digits = binaryDigits(mantissa);
    digits.append(static_cast<std::size_t>(exp2 - 53), '0');
    return digits;
}

std::optional<std::string> BinToHex(std::string_view text, MessageSink& sink) {
    const DigitText digits(text);
    if (digits.tooLong()) return std::nullopt;
    const std::string_view ascii = digits.view();
    if (!allDigits(ascii, isBinaryDigit)) {
        reject(sink, kNotBinaryDigitsMessage);
        return std::string();
    }
    if (ascii.empty()) {
        reject(sink, kNoBinaryDigitsMessage);
        return std::string();
    }
    // Left-padded with zeros to whole groups of four.
    const std::size_t pad = (4 - ascii.size() % 4) % 4;
    const std::string padded = std::string(pad, '0') + std::string(ascii);
    std::string hex;
    hex.reserve(padded.size() / 4);
    for (std::size_t i = 0; i < padded.size(); i += 4) {
        unsigned group = 0;
        for (std::size_t j = 0; j < 4; ++j) group = group * 2U + static_cast<unsigned>(padded[i + j] - '0');
        hex.push_back("0123456789ABCDEF"[group]);
    }
    return hex;
}

std::optional<std::string> HexToBin(std::string_view text, MessageSink& sink) {
    const DigitText digits(text);
    if (digits.tooLong()) return std::nullopt;
    const std::string_view ascii = digits.view();
    const std::string s = upperCased(ascii);
    if (!allDigits(s, isHexDigit)) {
        reject(sink, kNotHexadecimalDigitsMessage);
        return std::string();
    }
    std::string bin;
    bin.reserve(4 * s.size());
    for (const char c : s) bin.append(kHexGroups[static_cast<std::size_t>(hexValue(c))]);
    return bin;
}

std::optional<std::string> OctToBin(std::string_view text, MessageSink& sink) {
    const DigitText digits(text);
    if (digits.tooLong()) return std::nullopt;
    const std::string_view ascii = digits.view();
    if (!allDigits(ascii, isOctalDigit)) {
        reject(sink, kNotOctalMessage);
        return std::string();
    }
    std::string bin;
    bin.reserve(3 * ascii.size());
    for (const char c : ascii) bin.append(kOctalGroups[static_cast<std::size_t>(c - '0')]);
    return bin;
}

std::optional<std::string> Hex(double value) {
    const auto bits = int32Pattern(value);
    if (!bits) return std::nullopt;
    return radixDigits(*bits, 4);
}

std::optional<std::string> Oct(double value) {
    const auto bits = int32Pattern(value);
    if (!bits) return std::nullopt;
    return radixDigits(*bits, 3);
}

double FormatWhole(double value) {
    return roundHalfAway(value) + 0.0;  // + 0.0: -0.4 gives 0, not -0
}

}  // namespace lht
