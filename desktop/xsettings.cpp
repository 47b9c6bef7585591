#include "desktop/xsettings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lht {
namespace {

// The names GTK 3.24 maps to its own settings: one given twice makes GTK
// refuse the whole property (checked on GTK 3.24.38, name by name).
constexpr std::string_view kGtkNames[] = {
    "Gdk/UnscaledDPI",
    "Gdk/WindowScalingFactor",
    "Gtk/ButtonImages",
    "Gtk/ColorPalette",
    "Gtk/ColorScheme",
    "Gtk/CursorBlinkTimeout",
    "Gtk/CursorThemeName",
    "Gtk/CursorThemeSize",
    "Gtk/DecorationLayout",
    "Gtk/DialogsUseHeader",
    "Gtk/EnableAccels",
    "Gtk/EnableAnimations",
    "Gtk/EnablePrimaryPaste",
    "Gtk/FontName",
    "Gtk/IMModule",
    "Gtk/KeyThemeName",
    "Gtk/KeynavUseCaret",
    "Gtk/MenuImages",
    "Gtk/Modules",
    "Gtk/OverlayScrolling",
    "Gtk/PrimaryButtonWarpsSlider",
    "Gtk/RecentFilesEnabled",
    "Gtk/RecentFilesMaxAge",
    "Gtk/ScrolledWindowPlacement",
    "Gtk/SessionBusId",
    "Gtk/ShellShowsAppMenu",
    "Gtk/ShellShowsDesktop",
    "Gtk/ShellShowsMenubar",
    "Gtk/TitlebarDoubleClick",
    "Gtk/TitlebarMiddleClick",
    "Gtk/TitlebarRightClick",
    "Net/CursorBlink",
    "Net/CursorBlinkTime",
    "Net/DndDragThreshold",
    "Net/DoubleClickDistance",
    "Net/DoubleClickTime",
    "Net/EnableEventSounds",
    "Net/EnableInputFeedbackSounds",
    "Net/IconThemeName",
    "Net/SoundThemeName",
    "Net/ThemeName",
    "Xft/Antialias",
    "Xft/DPI",
    "Xft/HintStyle",
    "Xft/Hinting",
    "Xft/RGBA",
};

constexpr std::string_view kThemeName = "Net/ThemeName";

}  // namespace

bool gtkXSettingName(std::string_view name) {
    return std::find(std::begin(kGtkNames), std::end(kGtkNames), name) != std::end(kGtkNames);
}

std::optional<std::string> xsettingsThemeName(std::span<const unsigned char> property) {
    const std::size_t size = property.size();
    if (size < 12 || property[0] > 1) return std::nullopt;
    const bool msb = property[0] == 1;
    // An unsigned number of `width` bytes (X's CARD16, CARD32) in the property's byte order.
    const auto unsignedAt = [&](std::size_t at, std::size_t width) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t shift = msb ? 8 * (width - 1 - i) : 8 * i;
            v |= std::uint32_t(property[at + i]) << shift;
        }
        return v;
    };
    // Lengths are at most 32 bits, so padding one cannot overflow a 64-bit size;
    // every offset below is checked against the size before it is read.
    const auto padded = [](std::uint32_t n) { return (std::size_t(n) + 3) & ~std::size_t(3); };
    // A text up to its first NUL.
    const auto text = [&](std::size_t at, std::size_t length) {
        const char* begin = reinterpret_cast<const char*>(property.data() + at);
        return std::string_view(begin, std::size_t(std::find(begin, begin + length, '\0') - begin));
    };
    const std::uint32_t count = unsignedAt(8, 4);
    std::optional<std::string> theme;
    std::vector<std::string_view> seen;  // the names GTK knows, as given
    std::size_t at = 12;
    // Each setting takes at least 12 bytes, so a count up to 0xFFFFFFFF
    // ends with the bytes.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (at + 4 > size) return std::nullopt;
        const unsigned char type = property[at];
        const std::uint32_t nameLength = unsignedAt(at + 2, 2);
        const std::size_t nameAt = at + 4;
        at = nameAt + padded(nameLength) + 4;  // the name and the serial
        if (at > size) return std::nullopt;
        const std::string_view name = text(nameAt, nameLength);
        std::optional<std::string> value;
        if (type == 0) {
            if (at + 4 > size) return std::nullopt;
            value = std::to_string(std::int32_t(unsignedAt(at, 4)));
            at += 4;
        } else if (type == 1) {
            if (at + 4 > size) return std::nullopt;
            const std::uint32_t length = unsignedAt(at, 4);
            if (padded(length) > size - at - 4) return std::nullopt;
            value = std::string(text(at + 4, length));
            at += 4 + padded(length);
        } else if (type == 2) {
            if (at + 8 > size) return std::nullopt;
            value = std::string();
            at += 8;
        } else {
            return std::nullopt;
        }
        if (!gtkXSettingName(name)) continue;
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) return std::nullopt;
        seen.push_back(name);
        if (name == kThemeName) theme = std::move(value);
    }
    return theme;
}

}  // namespace lht
