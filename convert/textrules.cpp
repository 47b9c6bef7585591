/*
 * Reads typed text into doubles and writes doubles as text. Val and CDbl first map full-width
 * characters to ASCII with asciiNumberText, then gather a cleaned number in a NumberBuffer and
 * hand it to parseDecimal. They differ in strictness: Val takes the longest leading number and
 * gives 0 when there is none, while CDbl refuses a text with anything left over. CStr goes the
 * other way, rounding to 15 significant digits and choosing plain or exponent form.
 */
#include "convert/textrules.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace lht {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isValBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
// Unlike isValBlank this leaves out the line feed, so CDbl refuses "5\n" where Val reads 5. A
// carriage return is a blank to neither.
bool isTrimBlank(char c) { return c == ' ' || c == '\t'; }

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number characters gathered by a scanner, ready for from_chars. Short
// numbers (nearly all of them) stay on the stack.
class NumberBuffer {
public:
    void push(char c) {
        if (size_ < small_.size() - 1) {
            small_[size_++] = c;
            return;
        }
        // The 128th character moves the 127 gathered so far to the heap. size_ never drops back
        // under the limit, so later characters all go to large_, and view() can tell by large_
        // being filled which store holds the text.
        if (large_.empty()) large_.assign(small_.data(), size_);
        large_.push_back(c);
        ++size_;
    }
    // The view points into this buffer: it must not outlive it or be used after another push.
    std::string_view view() const {
        if (!large_.empty()) return large_;
        return {small_.data(), size_};
    }

private:
    std::array<char, 128> small_{};
    std::size_t size_ = 0;
    std::string large_;
};

// Whether a number text that lies beyond the double range is too large
// rather than too small: the decimal exponent of its first significant
// digit is positive. The text has the form [+-]digits[.digits][e[+-]digits].
bool tooLarge(std::string_view t) {
    // For "0.00123e5" the first significant digit stands at -3, and -3 + 5 = 2 means too large;
    // "123e-400" gives 2 - 400, too small. The sign of the sum is enough because the text is
    // already known to lie outside the double range.
    long long place = 0;  // decimal exponent of the first significant digit, before the "e"
    bool seen = false;
    bool afterPoint = false;
    std::size_t k = (t.front() == '+' || t.front() == '-') ? 1 : 0;
    for (; k < t.size() && t[k] != 'e'; ++k) {
        if (t[k] == '.') {
            afterPoint = true;
        } else if (afterPoint) {
            if (!seen) --place;
            if (t[k] != '0') seen = true;
        } else if (seen || t[k] != '0') {
            if (seen) ++place;
            seen = true;
        }
    }
    long long exponent = 0;
    if (k < t.size()) {
        // Val and CDbl pass on an "e" only with a digit after it or after its sign, so t[k + 1]
        // exists.
        const bool negative = t[k + 1] == '-';
        // The cap keeps a very long exponent from overflowing; the sign is skipped here as a
        // non-digit.
        for (std::size_t m = k + 1; m < t.size(); ++m)
            if (t[m] >= '0' && t[m] <= '9') exponent = std::min(exponent * 10 + (t[m] - '0'), 1000000000LL);
        if (negative) exponent = -exponent;
    }
    return place + exponent > 0;
}

// The nearest double to a number text, by std::from_chars: correctly
// rounded, and never touched by the desktop's locale.
Reading parseDecimal(std::string_view text) {
    // front() needs a non-empty text, which holds because both callers return early when they
    // found no digit.
    const std::string_view digits = text.front() == '+' ? text.substr(1) : text;  // from_chars takes no "+"
    double v = 0.0;
    const auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v, std::chars_format::general);
    // from_chars reports overflow and underflow with the same code and leaves v unchanged, so
    // tooLarge has to tell them apart.
    if (r.ec == std::errc::result_out_of_range) {
        if (tooLarge(text)) return {0.0, ReadError::OutOfRange};
        // Below the smallest subnormal: zero of the text's sign, no failure.
        return {text.front() == '-' ? -0.0 : 0.0, ReadError::None};
    }
    return {v, ReadError::None};
}

// A cursor over a text that skips spaces, tabs and line feeds wherever
// they stand, as the leading-number reading asks.
class ValCursor {
public:
    // Skipping here and after each step means peek() never shows a blank, so "1 000" reads as
    // 1000. peek() gives '\0' at the end, which stops the digit loops without a bounds test. A
    // copy of the cursor serves as lookahead.
    explicit ValCursor(std::string_view t) : t_(t) { skip(); }
    bool atEnd() const { return i_ >= t_.size(); }
    char peek() const { return atEnd() ? '\0' : t_[i_]; }
    void next() {
        ++i_;
        skip();
    }

private:
    void skip() {
        while (i_ < t_.size() && isValBlank(t_[i_])) ++i_;
    }
    std::string_view t_;
    std::size_t i_ = 0;
};

// Reads up to the first character that is no digit of the radix: "&O178" gives 1 * 8 + 7 = 15 and
// stops at the 8. Without digits the result is 0. The value is built as a double, so there is no
// integer wrap-around, but digits beyond 53 bits may be rounded.
Reading valRadixLiteral(ValCursor& cur, int radix) {
    double v = 0.0;
    for (; !cur.atEnd(); cur.next()) {
        const int d = hexDigitValue(cur.peek());
        if (d < 0 || d >= radix) break;
        v = v * radix + d;
    }
    // One test after the loop is enough, since infinity stays infinite through further digits.
    if (std::isinf(v)) return {0.0, ReadError::OutOfRange};
    return {v, ReadError::None};
}

// The ASCII character a UTF-8 sequence of two or three bytes stands for in
// number text, or '\0'.
char asciiFor(unsigned char b0, unsigned char b1, unsigned char b2) {
    if (b0 == 0xC2 && b1 == 0xA0) return ' ';                  // U+00A0
    if (b0 == 0xE2 && b1 == 0x88 && b2 == 0x92) return '-';    // U+2212
    if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return ' ';    // U+3000
    if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x82) return '.';    // U+3002
    // The full-width "１", U+FF11, has the last byte 0x91: 0x91 - 0x81 + 0x21 = 0x31, the ASCII
    // "1".
    if (b0 == 0xEF && b1 == 0xBC && b2 >= 0x81 && b2 <= 0xBF)  // U+FF01-U+FF3F
        return static_cast<char>(b2 - 0x81 + 0x21);
    if (b0 == 0xEF && b1 == 0xBD && b2 >= 0x80 && b2 <= 0x9E)  // U+FF40-U+FF5E
        return static_cast<char>(b2 - 0x80 + 0x60);
    return '\0';
}

// Index of the first byte of 0x80 or above, or the size: eight bytes at a
// time, as long pastes of plain digits are read on every press.
std::size_t firstNonAscii(std::string_view t) {
    std::size_t i = 0;
    for (; i + 8 <= t.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, t.data() + i, sizeof word);
        // The mask tests the top bit of all eight bytes, whatever the byte order. On a hit i stays
        // at the start of the block, and the loop below finds the exact byte.
        if ((word & 0x8080808080808080ULL) != 0) break;
    }
    while (i < t.size() && static_cast<unsigned char>(t[i]) < 0x80) ++i;
    return i;
}

}  // namespace

// The result views either text itself, when it is pure ASCII, or storage, so both must outlive it.
std::string_view asciiNumberText(std::string_view text, std::string& storage) {
    std::size_t i = firstNonAscii(text);
    if (i == text.size()) return text;

    storage.assign(text.substr(0, i));
    while (i < text.size()) {
        // Past the end a byte reads as 0, so a sequence cut off at the end matches nothing in
        // asciiFor.
        const auto byte = [&](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0; };
        const unsigned char b0 = byte(i);
        if (b0 >= 0xC2 && b0 <= 0xEF) {
            const char c = asciiFor(b0, byte(i + 1), byte(i + 2));
            if (c != '\0') {
                storage.push_back(c);
                i += b0 == 0xC2 ? 2 : 3;
                continue;
            }
        }
        // A character without an ASCII counterpart is copied byte by byte. Its continuation bytes
        // lie below 0xC2, so none is mistaken for the start of a sequence.
        storage.push_back(text[i++]);
    }
    return storage;
}

Reading Val(std::string_view text) {
    std::string ascii;
    ValCursor cur(asciiNumberText(text, ascii));
    if (cur.peek() == '&') {
        ValCursor probe = cur;
        probe.next();
        const char kind = probe.peek();
        if (kind == 'H' || kind == 'h' || kind == 'O' || kind == 'o') {
            probe.next();
            return valRadixLiteral(probe, (kind == 'H' || kind == 'h') ? 16 : 8);
        }
        // An "&" without H or O after it is a text without a number, hence 0.
        return {0.0, ReadError::None};
    }

    NumberBuffer buf;
    if (cur.peek() == '+' || cur.peek() == '-') {
        buf.push(cur.peek());
        cur.next();
    }
    bool anyDigit = false;
    while (isDigit(cur.peek())) {
        buf.push(cur.peek());
        cur.next();
        anyDigit = true;
    }
    if (cur.peek() == '.') {
        buf.push('.');
        cur.next();
        while (isDigit(cur.peek())) {
            buf.push(cur.peek());
            cur.next();
            anyDigit = true;
        }
    }
    if (!anyDigit) return {0.0, ReadError::None};

    if (cur.peek() == 'E' || cur.peek() == 'e') {
        // The exponent counts only when at least one digit follows.
        ValCursor probe = cur;
        probe.next();
        char sign = '\0';
        if (probe.peek() == '+' || probe.peek() == '-') {
            sign = probe.peek();
            probe.next();
        }
        if (isDigit(probe.peek())) {
            // Always a lower-case "e", the only form tooLarge looks for.
            buf.push('e');
            if (sign != '\0') buf.push(sign);
            while (isDigit(probe.peek())) {
                buf.push(probe.peek());
                probe.next();
            }
        }
    }
    return parseDecimal(buf.view());
}

Reading CDbl(std::string_view text) {
    std::string ascii;
    text = asciiNumberText(text, ascii);
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && isTrimBlank(text[b])) ++b;
    while (e > b && isTrimBlank(text[e - 1])) --e;
    const std::string_view t = text.substr(b, e - b);

    const Reading bad{0.0, ReadError::NotANumber};
    NumberBuffer buf;
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return k < t.size() ? t[k] : '\0'; };

    if (at(i) == '+' || at(i) == '-') buf.push(t[i++]);
    bool anyDigit = false;
    // A comma is dropped only between two digits, without a check on group size: "1,2,3" reads as
    // 123, while "1,,2" and "5," are refused. After the decimal point no comma is accepted.
    while (isDigit(at(i)) || (at(i) == ',' && i > 0 && isDigit(t[i - 1]) && isDigit(at(i + 1)))) {
        if (t[i] != ',') {
            buf.push(t[i]);
            anyDigit = true;
        }
        ++i;
    }
    if (at(i) == '.') {
        buf.push('.');
        ++i;
        while (isDigit(at(i))) {
            buf.push(t[i++]);
            anyDigit = true;
        }
    }
    if (!anyDigit) return bad;
    if (at(i) == 'E' || at(i) == 'e') {
        buf.push('e');
        ++i;
        if (at(i) == '+' || at(i) == '-') buf.push(t[i++]);
        // "5e" is refused here, whereas Val reads it as 5.
        if (!isDigit(at(i))) return bad;
        while (isDigit(at(i))) buf.push(t[i++]);
    }
    if (i != t.size()) return bad;
    return parseDecimal(buf.view());
}

bool IsNumeric(std::string_view text) { return CDbl(text).ok(); }

std::string CStr(double v) {
    // Catches negative zero too, which would otherwise be written with a sign.
    if (v == 0.0) return "0";
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";

    // d.dddddddddddddde±x: the magnitude rounded to 15 significant digits.
    std::array<char, 40> sci{};
    // Rounding comes first, so the exponent read below already includes any carry. The sum 0.1 +
    // 0.2 becomes "3.00000000000000e-01" and, once its trailing zeros are dropped, "0.3".
    const auto res =
        std::to_chars(sci.data(), sci.data() + sci.size(), std::fabs(v), std::chars_format::scientific, 14);
    const std::string_view s(sci.data(), static_cast<std::size_t>(res.ptr - sci.data()));
    const std::size_t ePos = s.find('e');

    std::array<char, 16> digits{};
    std::size_t n = 0;
    for (std::size_t k = 0; k < ePos; ++k)
        if (s[k] != '.') digits[n++] = s[k];
    while (n > 1 && digits[n - 1] == '0') --n;
    int exp10 = 0;
    // from_chars accepts a "-" but no "+", so only the plus sign is stepped over.
    std::from_chars(s.data() + ePos + (s[ePos + 1] == '+' ? 2 : 1), s.data() + s.size(), exp10);

    std::string out;
    if (v < 0) out.push_back('-');
    // Plain form runs from 0.0001 to below 1E+15; outside it 0.00001 becomes "1E-05".
    if (exp10 >= -4 && exp10 <= 14) {
        if (exp10 < 0) {
            out.append("0.");
            // 0.00123 has exponent -3, so two zeros go between the point and "123".
            out.append(static_cast<std::size_t>(-exp10 - 1), '0');
            out.append(digits.data(), n);
        } else {
            const std::size_t intDigits = static_cast<std::size_t>(exp10) + 1;
            // Zeros dropped above are put back here: 1200 is held as "12" with exponent 3, so four
            // places are filled.
            for (std::size_t k = 0; k < intDigits; ++k) out.push_back(k < n ? digits[k] : '0');
            if (n > intDigits) {
                out.push_back('.');
                out.append(digits.data() + intDigits, n - intDigits);
            }
        }
    } else {
        out.push_back(digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(digits.data() + 1, n - 1);
        }
        out.push_back('E');
        out.push_back(exp10 < 0 ? '-' : '+');
        const int mag = exp10 < 0 ? -exp10 : exp10;
        if (mag < 10) out.push_back('0');
        out.append(std::to_string(mag));
    }
    return out;
}

// Counts code points by skipping continuation bytes (10xxxxxx), so a four-byte character counts as
// one.
std::size_t charCount(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace lht
