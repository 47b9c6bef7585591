// A press's result read as the tests, the fuzz targets and the benchmarks
// read it: the output box's new text, and a conversion without its
// message. The window writes a BoxUpdate into its box itself
// (writeOutput in forms/form1.cpp) and presses through convertClick.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/box_update.h"
#include "convert/engine.h"

namespace lht::test {

// The box's new text for an input text, or nullopt when it keeps its own.
inline std::optional<std::string> boxText(const BoxUpdate& update, std::string_view input) {
    switch (update.kind) {
    case BoxUpdate::Kind::Write: return update.text;
    case BoxUpdate::Kind::CopyInput: return std::string(input);
    case BoxUpdate::Kind::Keep: break;
    }
    return std::nullopt;
}

// The pair's rule applied to input, with the outcome and the reason of a
// failure instead of a message: NoMatch where a list text names no unit.
inline Conversion convert(const UnitTable& table, std::string_view from, std::string_view to, std::string_view input) {
    const auto i = findUnit(table, from);
    const auto j = findUnit(table, to);
    if (!i || !j) return {};
    return applyRule(table.at(*i, *j), input);
}

}  // namespace lht::test
