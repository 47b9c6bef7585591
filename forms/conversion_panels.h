// Where each of the unit panels stands and which widgets it has, and
// every panel's frame (kPanelFrames). Positions are twips relative to the
// page (frame) or the frame (controls); names are the widgets'
// objectNames. The pages and the other panels stand in
// forms/window_places.h.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "convert/row_check.h"
#include "convert/rule.h"
#include "convert/tables.h"
#include "forms/window_places.h"

namespace lht {

// The unit panels by frame name, in the order of kConversionPanels; Count
// is the number of panels.
enum class UnitPanel {
    Frame2,   // 光照度
    Frame3,   // 光亮度
    Frame7,   // 吸收剂量
    Frame8,   // 剂量当量
    Frame6,   // 磁场强度
    Frame1,   // 压强
    Frame4,   // 线密度
    Frame5,   // 磁感应强度
    Frame15,  // 长度单位
    Frame17,  // 面积单位
    Frame16,  // 质量单位
    Frame18,  // 体积（容积）单位
    Frame19,  // 温度单位
    Count
};

inline constexpr std::size_t indexOf(UnitPanel panel) { return static_cast<std::size_t>(panel); }

// A panel's caption is its table's name in tables::kRegistry.
struct ConversionPanel {
    UnitPanel id;
    Page page;
    WidgetRect frame;
    WidgetRect input, from, button, output, to;
    const char* buttonText;
    tables::Id table;

    constexpr std::string_view caption() const { return tables::entry(table).name; }
    const UnitTable& unitTable() const { return tables::entry(table).table; }
};

// One row per UnitPanel enumerator, in its order (pages last to first, each
// top to bottom), and one row per table of tables::kRegistry.
// clang-format off
inline constexpr std::array kConversionPanels = std::to_array<ConversionPanel>({
// id                  page         frame                               input                           source                            button                               output                          target                            button text  table
{UnitPanel::Frame2,   Page::FrmE, {"Frame2",  240,  130, 6255, 735}, {"Text3",  120, 240,  975, 270}, {"Combo5",  1200, 240, 1095, 300}, {"Command2",  2400, 240, 1095, 255}, {"Text4",  3720, 240, 1215, 270}, {"Combo6",  5040, 240, 1095, 300}, "转换为",    tables::Id::Illuminance},
{UnitPanel::Frame3,   Page::FrmE, {"Frame3",  240,  960, 6255, 855}, {"Text5",  120, 360,  975, 270}, {"Combo7",  1200, 360, 1095, 300}, {"Command3",  2400, 360, 1095, 255}, {"Text6",  3600, 360, 1335, 270}, {"Combo8",  5040, 360, 1095, 300}, "转换为",    tables::Id::Luminance},
{UnitPanel::Frame7,   Page::FrmE, {"Frame7",  240, 1920, 6255, 855}, {"Text13", 120, 360, 1095, 270}, {"Combo15", 1320, 360,  855, 300}, {"Command7",  2280, 360, 1095, 255}, {"Text14", 3480, 360, 1215, 270}, {"Combo16", 4920, 360, 1215, 300}, "转换为",    tables::Id::AbsorbedDose},
{UnitPanel::Frame8,   Page::FrmE, {"Frame8",  240, 2880, 6255, 975}, {"Text15", 120, 360, 1095, 270}, {"Combo17", 1320, 360,  975, 300}, {"Command8",  2400, 360,  975, 255}, {"Text16", 3480, 360, 1215, 270}, {"Combo18", 4920, 360, 1215, 300}, "转换为",    tables::Id::DoseEquivalent},
{UnitPanel::Frame6,   Page::Frmd, {"Frame6",  120,  120, 6495, 855}, {"Text11", 120, 360, 1095, 270}, {"Combo13", 1440, 360,  975, 300}, {"Command6",  2520, 360,  975, 255}, {"Text12", 3600, 360, 1335, 270}, {"Combo14", 5160, 360, 1215, 300}, "转换为",    tables::Id::MagneticFieldStrength},
{UnitPanel::Frame1,   Page::Frmd, {"Frame1",  120, 1080, 6495, 855}, {"Text1",  120, 360,  975, 270}, {"Combo1",  1320, 360, 1095, 300}, {"Command1",  2520, 360,  975, 255}, {"Text2",  3600, 360, 1335, 270}, {"Combo4",  5160, 360, 1215, 300}, "转换为",    tables::Id::Pressure},
{UnitPanel::Frame4,   Page::Frmd, {"Frame4",  120, 2040, 6495, 855}, {"Text7",  120, 360,  975, 270}, {"Combo9",  1320, 360, 1095, 300}, {"Command4",  2520, 360,  855, 255}, {"Text8",  3480, 360, 1455, 270}, {"Combo10", 5160, 360, 1215, 300}, "转换为",    tables::Id::LinearDensity},
{UnitPanel::Frame5,   Page::Frmd, {"Frame5",  120, 3000, 6495, 855}, {"Text9",  120, 360,  975, 270}, {"Combo11", 1320, 360, 1095, 300}, {"Command5",  2520, 360,  855, 255}, {"Text10", 3480, 360, 1455, 270}, {"Combo12", 5160, 360, 1215, 300}, "转换为",    tables::Id::MagneticInduction},
{UnitPanel::Frame15,  Page::frmc, {"Frame15", 120,  240, 6375, 735}, {"Text80", 120, 240, 1215, 270}, {"Comcd1",  1440, 240, 1095, 300}, {"Command25", 2640, 240,  855, 255}, {"Text81", 3600, 240, 1335, 270}, {"Comcd2",  5040, 240, 1215, 300}, "转换",      tables::Id::Length},
{UnitPanel::Frame17,  Page::frmc, {"Frame17", 120, 1080, 6375, 735}, {"Text85", 120, 240, 1215, 270}, {"Commj1",  1440, 240, 1095, 300}, {"Command27", 2640, 240,  855, 255}, {"Text84", 3600, 240, 1335, 270}, {"Commj2",  5040, 240, 1215, 300}, "转换",      tables::Id::Area},
{UnitPanel::Frame16,  Page::frmc, {"Frame16", 120, 2040, 6375, 735}, {"Text82", 120, 240, 1215, 270}, {"Comzl1",  1440, 240, 1095, 300}, {"Command26", 2640, 240,  855, 255}, {"Text83", 3600, 240, 1335, 270}, {"Comzl2",  5040, 240, 1215, 300}, "转换",      tables::Id::Mass},
{UnitPanel::Frame18,  Page::frmc, {"Frame18", 120, 3000, 6375, 855}, {"Text87", 120, 240, 1215, 270}, {"Comtj1",  1440, 240, 1095, 300}, {"Command28", 2640, 240,  855, 255}, {"Text86", 3600, 240, 1335, 270}, {"Comtj2",  5040, 240, 1215, 300}, "转换",      tables::Id::Volume},
{UnitPanel::Frame19,  Page::Frmb, {"Frame19", 120, 1920, 6375, 855}, {"Text88", 120, 360,  975, 270}, {"Comwd1",  1320, 360,  975, 300}, {"Command29", 2400, 360, 1095, 255}, {"Text89", 3600, 360, 1335, 270}, {"Comwd2",  5040, 360, 1095, 300}, "转换为",    tables::Id::Temperature},
});
// clang-format on
inline constexpr std::size_t kUnitPanelCount = static_cast<std::size_t>(UnitPanel::Count);
static_assert(kConversionPanels.size() == kUnitPanelCount,
              "kConversionPanels needs one row per UnitPanel enumerator, and UnitPanel one enumerator per row");

inline constexpr const ConversionPanel& conversionPanel(UnitPanel panel) { return kConversionPanels[indexOf(panel)]; }

// The checks of the rows above. Each names the first wrong row; a failed
// static_assert shows its index (convert/row_check.h). They stand here, so
// that everything built from this table is checked.
static_assert(FirstWrongRow<firstRowOutOfPlace(kConversionPanels, &ConversionPanel::id)>::index == kNoWrongRow,
              "kConversionPanels (forms/conversion_panels.h): the row at the index shown is not in the order of "
              "UnitPanel");
// The window shows each table of the registry on one panel. With as many
// rows as tables, a table no earlier row shows also leaves none unshown.
static_assert(FirstWrongRow<firstRowWithEarlierKey(kConversionPanels, &ConversionPanel::table)>::index == kNoWrongRow,
              "kConversionPanels (forms/conversion_panels.h): the row at the index shown names the tables::Id of an "
              "earlier row; each table of tables::kRegistry is shown by one panel");
static_assert(kConversionPanels.size() == tables::kCount,
              "kConversionPanels (forms/conversion_panels.h) needs one row per table of tables::kRegistry "
              "(convert/tables.h)");

// No two widgets of the panels share a name: the window's widgets are
// looked up by it. The first row with a name an earlier widget has.
constexpr int firstWidgetNameTaken() {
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
static_assert(FirstWrongRow<firstWidgetNameTaken()>::index == kNoWrongRow,
              "kConversionPanels (forms/conversion_panels.h): the row at the index shown gives a widget a name "
              "another widget has; each panel widget has a name of its own");

// Every panel's frame and the page it stands on: the panels of
// forms/window_places.h, then the unit panels in UnitPanel order. The
// layout test holds the window's frames to this table.
struct PanelFrame {
    Page page;
    WidgetRect frame;
};
inline constexpr auto kPanelFrames = [] {
    std::array<PanelFrame, 3 + kUnitPanelCount> frames{{
        {Page::FrmA, kDateCountPanel.frame},
        {Page::FrmA, kYearPanel.frame},
        {Page::Frmb, kNumberPanel.frame},
    }};
    for (std::size_t i = 0; i < kUnitPanelCount; ++i)
        frames[3 + i] = {kConversionPanels[i].page, kConversionPanels[i].frame};
    return frames;
}();

}  // namespace lht
