// The heavenly stem, earthly branch and zodiac animal of a year.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/message_sink.h"

namespace lht {

// "甲辰(龙年)" for 2024, for a year of 100 to 9999.
std::string sexagenaryName(int year);

// One press of "=>农历": the new text of the output box, or nullopt when it
// keeps its text (empty input; or "请输入正确的年份" was shown).
std::optional<std::string> yearName(std::string_view yearText, MessageSink& sink);

}  // namespace lht
