#include "forms/conversion_panels.h"

#include <string_view>

namespace lht {
namespace {

// Every row stands at its own enumerator (each has a row: see the header).
constexpr bool rowsInEnumOrder() {
    for (std::size_t i = 0; i < kConversionPanels.size(); ++i)
        if (indexOf(kConversionPanels[i].id) != i) return false;
    return true;
}
static_assert(rowsInEnumOrder(), "kConversionPanels rows must stand in the order of UnitPanel");

// The window shows the registry's tables, each on one panel captioned with
// its name, and no other. Checked by name here, with no pointer compared
// (sanitizer builds do not compare addresses at compile time); that each
// row's table is the one its caption names, a test checks.
constexpr bool registered(std::string_view caption) {
    for (const tables::Entry& e : tables::all())
        if (e.name == caption) return true;
    return false;
}
constexpr bool tablesRegistered() {
    for (const ConversionPanel& p : kConversionPanels)
        if (!registered(p.caption)) return false;
    return true;
}
static_assert(tablesRegistered(),
              "a panel's table must be listed in tables::kRegistry (convert/tables.h) under the panel's caption");
constexpr bool everyTableShown() {
    for (const tables::Entry& e : tables::all()) {
        std::size_t panels = 0;
        for (const ConversionPanel& p : kConversionPanels) panels += e.name == std::string_view(p.caption) ? 1 : 0;
        if (panels != 1) return false;
    }
    return true;
}
static_assert(everyTableShown(), "each table of tables::kRegistry needs exactly one row in kConversionPanels");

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
