// The conversion panel mechanism shared by every unit panel:
// match both unit texts, apply the pair's rule, write general number text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/box_update.h"
#include "convert/message_sink.h"
#include "convert/rule.h"
#include "convert/textrules.h"

namespace lht {

enum class Outcome {
    NoMatch,  // a list text names no unit: nothing is written, nothing shown
    Written,  // text holds the new content of the output box
    Failed,   // why says what went wrong; the output box keeps its text
};

struct Conversion {
    Outcome outcome = Outcome::NoMatch;
    ReadError why = ReadError::None;
    std::string text;
};

// Index of the name that equals text exactly (no trimming, no folding).
std::optional<std::size_t> findUnit(const UnitTable& table, std::string_view text);

// Applies a rule to an input text. Fails with OutOfRange when a reading or a
// step gives no finite number (overflow, 0/0, division by zero).
Conversion applyRule(const Rule& rule, std::string_view input);

// The message a failed conversion shows: "不是一个合法的数." for a text the
// strict reading cannot read, "数值超出范围" for a value beyond range.
Message failureMessage(ReadError why);

// One press of a unit panel's convert button, as the window runs it: what
// becomes of the output box (a verbatim pair copies the input); a failure
// is reported to the sink.
BoxUpdate convertClick(const UnitTable& table, std::string_view from, std::string_view to, std::string_view input,
                       MessageSink& sink);

}  // namespace lht
