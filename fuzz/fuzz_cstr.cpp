// The general number text (CStr): the grammar of what it writes, the
// choice of plain or scientific notation, its digits against printf's
// correctly rounded ones, and the strict reading of the text giving back
// the value at 15 significant digits.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "check.h"
#include "convert/textrules.h"

namespace {

using lht::fuzz::shown;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Parsed {
    bool ok = false;
    bool negative = false;
    bool scientific = false;
    std::string digits;  // significant digits, no leading or trailing zeros
    int exponent = 0;    // of the first significant digit
};

// Reads a text of the general number grammar:
//   plain:      [-] (0 | [1-9][0-9]*) [. [0-9]*[1-9]]
//   scientific: [-] [1-9] [. [0-9]*[1-9]] E (+|-) [0-9]{2,3}, no "0" exponent padding beyond two digits
Parsed parse(std::string_view s) {
    Parsed p;
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        p.negative = true;
        ++i;
    }
    const std::size_t intStart = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    const std::string_view intPart = s.substr(intStart, i - intStart);
    if (intPart.empty() || (intPart.size() > 1 && intPart[0] == '0')) return p;
    std::string_view frac;
    if (i < s.size() && s[i] == '.') {
        const std::size_t f = ++i;
        while (i < s.size() && isDigit(s[i])) ++i;
        frac = s.substr(f, i - f);
        if (frac.empty() || frac.back() == '0') return p;
    }
    if (i < s.size() && s[i] == 'E') {
        p.scientific = true;
        if (intPart.size() != 1 || intPart[0] == '0') return p;
        ++i;
        if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return p;
        const bool negExp = s[i++] == '-';
        const std::string_view e = s.substr(i);
        if (e.size() < 2 || e.size() > 3 || (e.size() == 3 && e[0] == '0')) return p;
        for (const char c : e)
            if (!isDigit(c)) return p;
        p.exponent = std::atoi(std::string(e).c_str()) * (negExp ? -1 : 1);
        p.digits = std::string(intPart) + std::string(frac);
        while (!p.digits.empty() && p.digits.back() == '0') p.digits.pop_back();
        p.ok = true;
        return p;
    }
    if (i != s.size()) return p;
    std::string all = std::string(intPart) + std::string(frac);
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        p.ok = s == "0";
        return p;
    }
    p.exponent = static_cast<int>(intPart.size()) - 1 - static_cast<int>(first);
    p.digits = all.substr(first);
    while (!p.digits.empty() && p.digits.back() == '0') p.digits.pop_back();
    p.ok = true;
    return p;
}

// The magnitude to 15 significant digits by printf: digits without
// trailing zeros, and the decimal exponent.
void printfDigits(double v, std::string& digits, int& exponent) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    const char* e = std::strchr(buf, 'e');
    digits.clear();
    for (const char* c = buf; c != e; ++c)
        if (*c != '.') digits.push_back(*c);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exponent = std::atoi(e + 1);
}

void check(double v) {
    const std::string s = lht::CStr(v);
    char hexv[40];
    std::snprintf(hexv, sizeof hexv, "%a", v);
    const std::string detail = std::string(hexv) + " gives " + shown(s);
    if (std::isnan(v)) {
        LHT_CHECK(s == "NaN", detail);
        return;
    }
    if (std::isinf(v)) {
        LHT_CHECK(s == (v < 0 ? "-Infinity" : "Infinity"), detail);
        return;
    }
    if (v == 0.0) {
        LHT_CHECK(s == "0", detail);  // -0 too
        return;
    }

    const Parsed p = parse(s);
    LHT_CHECK(p.ok, detail);
    LHT_CHECK(p.negative == (v < 0), detail);
    LHT_CHECK(!p.digits.empty() && p.digits.size() <= 15, detail);
    std::string digits;
    int exponent = 0;
    printfDigits(v, digits, exponent);
    LHT_CHECK(p.digits == digits && p.exponent == exponent, detail + " against printf " + digits);
    LHT_CHECK(p.scientific == (exponent < -4 || exponent > 14), detail);

    // Read back by the strict reading. Only a value whose 15-digit rounding
    // lies beyond the largest double cannot be read back.
    const lht::Reading r = lht::CDbl(s);
    if (digits == "179769313486232" && exponent == 308) {
        LHT_CHECK(r.error == lht::ReadError::OutOfRange, detail);
        return;
    }
    LHT_CHECK(r.ok(), detail);
    LHT_CHECK(lht::CStr(r.value) == s, detail + " read back as " + lht::CStr(r.value));
    // Half a unit of the 15th digit, and half a unit in the last place of
    // the read-back double.
    const double tolerance = std::fabs(v) * 5e-15 * (1 + 1e-14) + std::fabs(r.value) * DBL_EPSILON / 2;
    LHT_CHECK(r.value == v || std::fabs(r.value - v) <= tolerance, detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first eight bytes as a double's bits, every pattern reachable;
    // then the whole input as a text, when the strict reading takes it.
    if (size >= sizeof(double)) {
        double v = 0.0;
        std::memcpy(&v, data, sizeof v);
        check(v);
    }
    const lht::Reading r = lht::CDbl(std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.ok()) check(r.value);
    return 0;
}
