#include "forms/conversion_panels.h"

#include <string_view>

namespace lht {
namespace {

// Every row stands at its own enumerator, and every enumerator has a row.
constexpr bool rowsInEnumOrder() {
    for (std::size_t i = 0; i < kConversionPanels.size(); ++i)
        if (indexOf(kConversionPanels[i].id) != i) return false;
    return indexOf(UnitPanel::Frame19) + 1 == kConversionPanels.size();
}
static_assert(rowsInEnumOrder(), "kConversionPanels rows must follow UnitPanel");

// No two widgets of the panels share a name: the window's widgets are
// looked up by it.
constexpr bool namesUnique() {
    std::array<std::string_view, kUnitPanelCount * 6> names{};
    std::size_t n = 0;
    for (const ConversionPanel& p : kConversionPanels)
        for (const Placed* w : {&p.frame, &p.input, &p.from, &p.button, &p.output, &p.to}) names[n++] = w->name;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (names[i] == names[j]) return false;
    return true;
}
static_assert(namesUnique(), "each panel widget has a name of its own");

}  // namespace
}  // namespace lht
