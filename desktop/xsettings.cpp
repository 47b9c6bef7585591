#include "desktop/xsettings.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lht {

std::optional<std::string> xsettingsThemeName(std::span<const unsigned char> property) {
    const std::size_t size = property.size();
    if (size < 12 || property[0] > 1) return std::nullopt;
    const bool msb = property[0] == 1;
    const auto card = [&](std::size_t at, std::size_t width) {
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
    const auto text = [&](std::size_t at, std::size_t length) {
        return std::string_view(reinterpret_cast<const char*>(property.data() + at), length);
    };
    const std::uint32_t count = card(8, 4);
    std::size_t at = 12;
    // Each setting takes at least 12 bytes, so a count up to 0xFFFFFFFF
    // ends with the bytes.
    for (std::uint32_t i = 0; i < count && at + 8 <= size; ++i) {
        const unsigned char type = property[at];
        const std::uint32_t nameLength = card(at + 2, 2);
        const std::size_t nameAt = at + 4;
        at = nameAt + padded(nameLength) + 4;  // the name and the serial
        if (at > size) break;
        const std::string_view name = text(nameAt, nameLength);
        if (type == 0) {
            at += 4;
        } else if (type == 1) {
            if (at + 4 > size) break;
            const std::uint32_t length = card(at, 4);
            if (length > size - at - 4) break;
            if (name == "Net/ThemeName") return std::string(text(at + 4, length));
            at += 4 + padded(length);
        } else if (type == 2) {
            at += 8;
        } else {
            break;
        }
    }
    return std::string();
}

}  // namespace lht
