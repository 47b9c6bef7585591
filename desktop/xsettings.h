// The XSETTINGS manager's _XSETTINGS_SETTINGS property, read from its
// bytes. Any X client can own the manager's selection and publish these
// bytes, so nothing in them is trusted.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace lht {

// Net/ThemeName out of the property: a byte order (0 least significant
// byte first, 1 most significant first), 3 bytes unused, a serial, the
// number of settings, then per setting its type (0 integer, 1 string,
// 2 colour), a byte unused, the name's length (16 bits), the name padded
// to 4 bytes, a serial, and the value: 4 bytes; a length and the text
// padded to 4; 8 bytes.
//
// Nothing where the header is short or its byte order is neither 0 nor 1
// (the property cannot be read). An empty name where the settings hold
// none: also where a setting is cut short, runs past the end or has a
// type of its own, as reading stops there. The name's bytes are as the
// manager gave them (UTF-8 by the protocol, not checked here).
std::optional<std::string> xsettingsThemeName(std::span<const unsigned char> property);

}  // namespace lht
