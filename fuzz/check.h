// What a fuzz target does when a property fails: it says which one and
// with what, then aborts, so that libFuzzer keeps the input as a finding.
#pragma once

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

// The ASCII form of number text, decoded code point by code point: a second
// formulation of the rewriting the readers apply. Full-width forms U+FF01 to
// U+FF5E become ASCII, U+3002 ".", U+2212 "-", U+3000 and U+00A0 " ";
// every other character, and every byte of a broken sequence, stays.
inline std::string asciiForm(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    const auto cont = [&](std::size_t k) { return k < s.size() && (static_cast<unsigned char>(s[k]) & 0xC0) == 0x80; };
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = 1;
        char32_t cp = b;
        if (b >= 0xC2 && b <= 0xDF && cont(i + 1)) {
            len = 2;
            cp = (b & 0x1FU) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3FU);
        } else if (b >= 0xE0 && b <= 0xEF && cont(i + 1) && cont(i + 2)) {
            len = 3;
            cp = (b & 0x0FU) << 12 | (static_cast<unsigned char>(s[i + 1]) & 0x3FU) << 6 |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3FU);
        }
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
    const auto utf8 = [&](char32_t cp) {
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
            utf8(pick == 1 ? 0x3000 : 0xA0);
        } else if (pick == 1 && (c == '.' || c == '-')) {
            utf8(c == '.' ? 0x3002 : 0x2212);
        } else {
            utf8(static_cast<char32_t>(c) + 0xFEE0);
        }
    }
    return out;
}

}  // namespace lht::fuzz

#define LHT_CHECK(cond, detail)                                              \
    do {                                                                     \
        if (!(cond)) ::lht::fuzz::fail(__FILE__, __LINE__, #cond, (detail)); \
    } while (false)
