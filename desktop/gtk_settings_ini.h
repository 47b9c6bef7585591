// GTK 3's settings file (~/.config/gtk-3.0/settings.ini), read from its text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lht {

// What the file says of dark colours, read as GTK 3 reads it: with GLib's
// key-file reader, which refuses the whole file where one line is neither a
// group, a key=value pair, a comment nor blank (GTK then takes nothing from
// it), and then gtk-theme-name and gtk-application-prefer-dark-theme of its
// [Settings] group. A value GLib cannot read as the key's type ("TRUE", a
// theme name that is not UTF-8) leaves that key unsaid, as GTK leaves it.
struct GtkIniColours {
    std::optional<std::string> theme;  // UTF-8, as GLib unescapes it
    bool prefersDark = false;
};
GtkIniColours parseGtkSettingsIni(std::string_view text);

}  // namespace lht
