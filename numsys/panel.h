// The number-system panel's click: which routine runs for each pair.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "convert/box_update.h"
#include "convert/message_sink.h"

namespace lht {

inline constexpr std::string_view kNumberSystems[] = {"十进制数", "十六进制数", "二进制数", "八进制数"};

// One press of "转换>>": the new text of the output box; a copy of the input
// for a system to itself; or keep, for a list text that names no system, a
// failed conversion, or an input the decimal row refuses. Messages go to
// the sink.
BoxUpdate convertNumber(std::string_view from, std::string_view to, std::string_view input, MessageSink& sink);

}  // namespace lht
