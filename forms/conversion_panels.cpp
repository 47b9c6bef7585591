#include "forms/conversion_panels.h"

#include <string_view>

#include "convert/row_check.h"

namespace lht {
namespace {

// Each check returns the index of the first wrong row, or kNoWrongRow; a
// failed static_assert shows that index (convert/row_check.h).

// The first row that does not stand at its own enumerator.
constexpr int firstMisplacedPanel() {
    for (std::size_t i = 0; i < kConversionPanels.size(); ++i)
        if (indexOf(kConversionPanels[i].id) != i) return static_cast<int>(i);
    return kNoWrongRow;
}
static_assert(FirstWrongRow<firstMisplacedPanel()>::index == kNoWrongRow,
              "kConversionPanels (forms/conversion_panels.h): the row at the index shown is not in the order of "
              "UnitPanel");

// The window shows each table of the registry on one panel: the first row
// whose table an earlier row shows already. With as many rows as tables,
// that also leaves no table unshown.
constexpr int firstTableShownTwice() {
    for (std::size_t i = 0; i < kConversionPanels.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (kConversionPanels[j].table == kConversionPanels[i].table) return static_cast<int>(i);
    return kNoWrongRow;
}
static_assert(FirstWrongRow<firstTableShownTwice()>::index == kNoWrongRow,
              "kConversionPanels (forms/conversion_panels.h): the row at the index shown names the tables::Id of an "
              "earlier row; each table of tables::kRegistry is shown by one panel");
static_assert(kConversionPanels.size() == tables::kCount,
              "kConversionPanels (forms/conversion_panels.h) needs one row per table of tables::kRegistry "
              "(convert/tables.h)");

// No two widgets of the panels share a name: the window's widgets are
// looked up by it. The first row with a name an earlier widget has.
constexpr int firstNameTaken() {
    std::array<std::string_view, kUnitPanelCount * 6> names{};
    std::size_t n = 0;
    for (std::size_t row = 0; row < kConversionPanels.size(); ++row) {
        const ConversionPanel& p = kConversionPanels[row];
        for (const WidgetRect* w : {&p.frame, &p.input, &p.from, &p.button, &p.output, &p.to}) {
            for (std::size_t i = 0; i < n; ++i)
                if (names[i] == w->name) return static_cast<int>(row);
            names[n++] = w->name;
        }
    }
    return kNoWrongRow;
}
static_assert(FirstWrongRow<firstNameTaken()>::index == kNoWrongRow,
              "kConversionPanels (forms/conversion_panels.h): the row at the index shown gives a widget a name "
              "another widget has; each panel widget has a name of its own");

}  // namespace
}  // namespace lht
