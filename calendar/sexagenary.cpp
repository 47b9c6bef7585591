#include "calendar/sexagenary.h"

namespace lht {
std::string sexagenaryName(int) { return {}; }
std::optional<std::string> yearName(std::string_view, MessageSink&) { return std::nullopt; }
}  // namespace lht
