/*
 * Walks the text once through views into the caller's buffer, carrying one piece of state from
 * line to line: whether the last group header was exactly [Settings]. Nothing is rejected as
 * malformed: a line that does not fit is passed over, and a key given twice keeps its last value.
 */
#include "desktop/gtk_settings_ini.h"

#include <algorithm>
#include <cstddef>

namespace lht {
namespace {

constexpr std::string_view kSpace = " \t\r\n\v\f";

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// "true" in any case, or "1", as GLib's key files read a boolean.
bool iniTrue(std::string_view value) {
    constexpr std::string_view kTrue = "true";
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return value == "1" || std::equal(value.begin(), value.end(), kTrue.begin(), kTrue.end(),
                                      [&](char a, char b) { return lower(a) == b; });
}

}  // namespace

GtkIniColours parseGtkSettingsIni(std::string_view text) {
    GtkIniColours c;
    bool inSettings = false;
    // The last line's end is size(), which leaves start at size() + 1 and ends the loop: for
    // "a\nb", start goes 0, 2, 4.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.starts_with('[')) {
            inSettings = line == "[Settings]";
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inSettings || eq == std::string_view::npos || line.starts_with('#')) continue;
        const std::string_view key = trimmed(line.substr(0, eq));
        const std::string_view value = trimmed(line.substr(eq + 1));
        // An empty value still sets theme, to an empty string; it stays unset only without the
        // key.
        if (key == "gtk-theme-name") c.theme = std::string(value);
        else if (key == "gtk-application-prefer-dark-theme") c.prefersDark = iniTrue(value);
    }
    return c;
}

}  // namespace lht
