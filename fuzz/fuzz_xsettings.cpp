// The XSETTINGS property's reader against a second formulation: a cursor
// that takes each field only where the bytes hold it, so that a reading
// past the end cannot happen there by construction. Both must agree on
// every input, and the sanitizers watch the reader's own offsets.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "check.h"
#include "desktop/xsettings.h"

namespace {

using lht::fuzz::shown;

// Keeps at_ at or below the size of the bytes, so bytes_.size() - at_ cannot wrap; a call that
// finds too few bytes left returns false and moves nothing.
class Cursor {
public:
    Cursor(std::span<const unsigned char> bytes, bool msb) : bytes_(bytes), msb_(msb) {}
    bool skip(std::size_t n) {
        if (n > bytes_.size() - at_) return false;
        at_ += n;
        return true;
    }
    bool card(std::size_t width, std::uint32_t& v) {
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

std::optional<std::string> reference(std::span<const unsigned char> p) {
    if (p.size() < 12 || (p[0] != 0 && p[0] != 1)) return std::nullopt;
    Cursor c(p, p[0] == 1);
    std::uint32_t count = 0;
    // Neither this result nor the next is checked: the 12 bytes tested for above cover both.
    c.skip(8);
    c.card(4, count);
    // count comes from the input and may be huge, but a round takes at least 12 bytes or leaves
    // the loop, so the size of p bounds the work.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t type = 0;
        std::uint32_t nameLength = 0;
        std::string_view name;
        if (!c.card(1, type) || !c.skip(1) || !c.card(2, nameLength) || !c.text(nameLength, name) ||
            !c.skip(padding(nameLength)) || !c.skip(4))
            break;
        if (type == 0 || type == 2) {
            if (!c.skip(type == 0 ? 4 : 8)) break;
        } else if (type == 1) {
            std::uint32_t length = 0;
            std::string_view value;
            if (!c.card(4, length) || !c.text(length, value)) break;
            // Returns before the value's padding is asked for, so a value that ends the property
            // unpadded still counts; the first such entry wins.
            if (name == "Net/ThemeName") return std::string(value);
            if (!c.skip(padding(length))) break;
        } else {
            break;
        }
    }
    // Entries cut short or of an unknown type end here too; nullopt is kept for a bad header, and
    // the comparison tells the two apart.
    return std::string();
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
