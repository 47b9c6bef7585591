// What a press does to its panel's output box.
#pragma once

#include <string>
#include <string_view>

namespace lht {

// Keep: the box keeps its text. Write: the box takes text. CopyInput: the
// box takes the input box's text exactly as it stands; the window copies
// it itself, so that no character is changed on the way (a leading U+FEFF
// or a lone surrogate would not survive a round trip through UTF-8).
struct BoxUpdate {
    enum class Kind { Keep, Write, CopyInput };
    Kind kind = Kind::Keep;
    std::string text;

    static BoxUpdate keep() { return {}; }
    static BoxUpdate write(std::string t) { return {Kind::Write, std::move(t)}; }
    static BoxUpdate copyInput() { return {Kind::CopyInput, {}}; }
};

}  // namespace lht
