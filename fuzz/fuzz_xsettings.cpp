// The XSETTINGS property's reader against a second formulation: a cursor
// that takes each field only where the bytes hold it, so that a reading
// past the end cannot happen there by construction, and a map of the
// settings GTK knows. Both must agree on
// every input, and the sanitizers watch the reader's own offsets.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "check.h"
#include "desktop/xsettings.h"

namespace {

using lht::fuzz::shown;

class Cursor {
public:
    Cursor(std::span<const unsigned char> bytes, bool msb) : bytes_(bytes), msb_(msb) {}
    bool skip(std::size_t n) {
        if (n > bytes_.size() - at_) return false;
        at_ += n;
        return true;
    }
    bool readUnsigned(std::size_t width, std::uint32_t& v) {
        if (width > bytes_.size() - at_) return false;
        v = 0;
        for (std::size_t i = 0; i < width; ++i)
            v = msb_ ? (v << 8) | bytes_[at_ + i] : v | std::uint32_t(bytes_[at_ + i]) << (8 * i);
        at_ += width;
        return true;
    }
    bool text(std::size_t n, std::string_view& s) {
        if (n > bytes_.size() - at_) return false;
        s = std::string_view(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return true;
    }

private:
    std::span<const unsigned char> bytes_;
    bool msb_;
    std::size_t at_ = 0;
};

// The outer % 4 turns 4 into 0 for a length already on a boundary: 5 gives 3, 8 gives 0.
std::size_t padding(std::uint32_t n) { return (4 - n % 4) % 4; }

// A text as GTK copies it: up to its first NUL.
std::string cString(std::string_view s) { return std::string(s.substr(0, s.find('\0'))); }

std::optional<std::string> reference(std::span<const unsigned char> p) {
    if (p.size() < 12 || (p[0] != 0 && p[0] != 1)) return std::nullopt;
    Cursor c(p, p[0] == 1);
    std::uint32_t count = 0;
    c.skip(8);
    c.readUnsigned(4, count);
    std::map<std::string, std::string> known;  // the names GTK knows, each once
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t type = 0;
        std::uint32_t nameLength = 0;
        std::string_view name;
        if (!c.readUnsigned(1, type) || !c.skip(1) || !c.readUnsigned(2, nameLength) || !c.text(nameLength, name) ||
            !c.skip(padding(nameLength)) || !c.skip(4))
            return std::nullopt;
        std::string value;
        if (type == 0) {
            std::uint32_t v = 0;
            if (!c.readUnsigned(4, v)) return std::nullopt;
            value = std::to_string(std::int32_t(v));
        } else if (type == 1) {
            std::uint32_t length = 0;
            std::string_view text;
            if (!c.readUnsigned(4, length) || !c.text(length, text) || !c.skip(padding(length))) return std::nullopt;
            value = cString(text);
        } else if (type == 2) {
            if (!c.skip(8)) return std::nullopt;
        } else {
            return std::nullopt;
        }
        if (lht::gtkXSettingName(cString(name)) && !known.emplace(cString(name), value).second) return std::nullopt;
    }
    const auto theme = known.find("Net/ThemeName");
    return theme == known.end() ? std::nullopt : std::optional<std::string>(theme->second);
}

std::string described(const std::optional<std::string>& s) { return s ? shown(*s) : "nothing"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> property(data, size);
    const std::optional<std::string> got = lht::xsettingsThemeName(property);
    const std::optional<std::string> want = reference(property);
    LHT_CHECK(got == want, "reads " + described(got) + ", the cursor " + described(want));
    return 0;
}
