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

}  // namespace lht::fuzz

#define LHT_CHECK(cond, detail) \
    do { \
        if (!(cond)) ::lht::fuzz::fail(__FILE__, __LINE__, #cond, (detail)); \
    } while (false)
