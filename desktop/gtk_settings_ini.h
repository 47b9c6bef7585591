// GTK 3's settings file (~/.config/gtk-3.0/settings.ini), read from its text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lht {

// What the file says of dark colours: gtk-theme-name and
// gtk-application-prefer-dark-theme of its [Settings] group ("true" in any
// case, or "1", prefer dark, as GLib reads a boolean). Lines are split at
// "\n"; keys, values and lines are trimmed of ASCII white space; other
// groups, comments ("#") and lines without "=" are not read.
struct GtkIniColours {
    std::optional<std::string> theme;
    bool prefersDark = false;
};
GtkIniColours parseGtkSettingsIni(std::string_view text);

}  // namespace lht
