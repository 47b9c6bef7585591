#include "numsys/panel.h"

namespace lht {
std::optional<std::string> convertNumber(std::string_view, std::string_view, std::string_view,
                                         MessageSink&) {
    return std::nullopt;
}
}  // namespace lht
