// What a press does to its panel's output box.
#pragma once

#include <optional>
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

    // The box's new text for an input text, or nullopt when it keeps its own.
    std::optional<std::string> applied(std::string_view input) const {
        switch (kind) {
        case Kind::Write: return text;
        case Kind::CopyInput: return std::string(input);
        case Kind::Keep: break;
        }
        return std::nullopt;
    }
};

}  // namespace lht
