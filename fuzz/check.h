// What a fuzz target does when a property fails: it says which one and
// with what, then aborts, so that libFuzzer keeps the input as a finding.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace lht::fuzz {

[[noreturn]] inline void fail(const char* file, int line, const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what);
    if (!detail.empty()) std::fprintf(stderr, "  with: %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// A text shown with its control bytes escaped, cut to a readable length.
inline std::string shown(std::string_view s) {
    std::string out = "\"";
    for (const char c : s.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += s.size() > 200 ? "\"... (" + std::to_string(s.size()) + " bytes)" : "\"";
    return out;
}

// The length of the well-formed UTF-8 sequence at s[i], or 0 where none
// starts there: the byte ranges of the Unicode standard (Table 3-7), so no
// overlong form, no surrogate (U+D800 to U+DFFF), nothing above U+10FFFF.
inline std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0U; };
    const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
    const unsigned b0 = at(i);
    const unsigned b1 = at(i + 1);
    if (b0 < 0x80) return 1;
    if (in(b0, 0xC2, 0xDF)) return in(b1, 0x80, 0xBF) ? 2 : 0;
    // The second byte's range depends on the first; the others are 80..BF.
    unsigned lo = 0x80, hi = 0xBF;
    if (b0 == 0xE0) lo = 0xA0;
    else if (b0 == 0xED) hi = 0x9F;
    else if (b0 == 0xF0) lo = 0x90;
    else if (b0 == 0xF4) hi = 0x8F;
    else if (!in(b0, 0xE1, 0xEF) && !in(b0, 0xF1, 0xF3)) return 0;
    const std::size_t len = b0 < 0xF0 ? 3 : 4;
    if (!in(b1, lo, hi)) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if (!in(at(i + k), 0x80, 0xBF)) return 0;
    return len;
}

// The code point of the well-formed sequence of `len` bytes at s[i].
inline char32_t codePoint(std::string_view s, std::size_t i, std::size_t len) {
    static constexpr unsigned kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = static_cast<unsigned char>(s[i]) & kLeadBits[len];
    for (std::size_t k = 1; k < len; ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3FU);
    return cp;
}

// The ASCII form of number text, decoded code point by code point: a second
// formulation of the rewriting the readers apply. Full-width forms U+FF01 to
// U+FF5E become ASCII, U+3002 ".", U+2212 "-", U+3000 and U+00A0 " ";
// every other character, and every byte that starts no well-formed
// sequence, stays.
inline std::string asciiForm(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t len = std::max<std::size_t>(sequenceLength(s, i), 1);
        const char32_t cp = codePoint(s, i, len);
        char mapped = '\0';
        if (len > 1) {
            if (cp >= 0xFF01 && cp <= 0xFF5E) mapped = static_cast<char>(cp - 0xFEE0);
            else if (cp == 0x3002) mapped = '.';
            else if (cp == 0x2212) mapped = '-';
            else if (cp == 0x3000 || cp == 0xA0) mapped = ' ';
        }
        if (mapped != '\0') out.push_back(mapped);
        else out.append(s.substr(i, len));
        i += len;
    }
    return out;
}

// A text with some of its characters written as a Chinese input method
// writes them: printable ASCII as its full-width form, "." as "。", "-" as
// U+2212, a space as U+3000 or U+00A0. Which characters is decided by seed.
inline std::string widened(std::string_view s, unsigned seed) {
    std::string out;
    const auto appendUtf8 = [&](char32_t cp) {
        if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    };
    for (const char c : s) {
        seed = seed * 1103515245U + 12345U;
        const unsigned pick = (seed >> 16) % 4;
        const bool printable = c >= 0x20 && c < 0x7F;
        if (pick == 0 || !printable) {
            out.push_back(c);
        } else if (c == ' ') {
            appendUtf8(pick == 1 ? 0x3000 : 0xA0);
        } else if (pick == 1 && (c == '.' || c == '-')) {
            appendUtf8(c == '.' ? 0x3002 : 0x2212);
        } else {
            appendUtf8(static_cast<char32_t>(c) + 0xFEE0);
        }
    }
    return out;
}

}  // namespace lht::fuzz

#define LHT_CHECK(cond, detail)                                              \
    do {                                                                     \
        if (!(cond)) ::lht::fuzz::fail(__FILE__, __LINE__, #cond, (detail)); \
    } while (false)
