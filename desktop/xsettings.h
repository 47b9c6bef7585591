// The XSETTINGS manager's _XSETTINGS_SETTINGS property, read from its
// bytes. Any X client can own the manager's selection and publish these
// bytes, so nothing in them is trusted.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lht {

// The theme name GTK 3 takes from the property (its gtk-theme-name), read
// as GTK 3.24 reads it: a byte order (0 least significant byte first, 1
// most significant first), 3 bytes unused, a serial, the number of
// settings, then per setting its type (0 integer, 1 string, 2 colour), a
// byte unused, the name's length (16 bits), the name padded to 4 bytes, a
// serial, and the value: 4 bytes; a length and the text padded to 4; 8
// bytes. Bytes after the last setting counted are not read.
//
// Nothing where GTK takes no theme name from the property, and so reads
// it from settings.ini: no Net/ThemeName among the settings; or the whole
// property refused, as GTK refuses it: a header cut short, a byte order
// neither 0 nor 1, a setting cut short or its padding missing, a type of
// its own, a name GTK knows given twice. Names and texts end at their
// first NUL byte, as GTK copies them. A theme name given as an integer is
// its decimal text, one given as a colour the empty name. The name's bytes
// are as the manager gave them (UTF-8 by the protocol, not checked here).
std::optional<std::string> xsettingsThemeName(std::span<const unsigned char> property);

// Whether GTK 3.24 maps an XSETTINGS name to a setting of its own
// ("Net/ThemeName", "Gtk/FontName"): such a name given twice refuses the
// property.
bool gtkXSettingName(std::string_view name);

}  // namespace lht
