// Where each page of the window and each panel other than the unit panels
// stands, and the names of their widgets; the unit panels stand in
// forms/conversion_panels.h, and kPanelFrames there lists every panel's
// frame. Positions are twips: a page's within the window, a frame's within
// its page, a control's within its frame; names are the widgets'
// objectNames.
#pragma once

#include <array>
#include <cstddef>

#include "convert/row_check.h"

namespace lht {

// A widget's object name and its rectangle in twips within its parent.
struct WidgetRect {
    const char* name;
    int left, top, width, height;
};
// A label that sizes itself to its text: its name and its top left corner.
struct WidgetCorner {
    const char* name;
    int left, top;
};

// The pages in tab order, each with its tab's caption; Count is the number
// of pages.
enum class Page {
    FrmA,  // 日期时间
    Frmb,  // 数制转换
    frmc,  // 常用单位
    Frmd,  // 物理相关
    FrmE,  // 其他单位
    Count
};
inline constexpr std::size_t kPageCount = static_cast<std::size_t>(Page::Count);
inline constexpr std::size_t indexOf(Page page) { return static_cast<std::size_t>(page); }

// Each page's objectName, and its tab's objectName, caption and left edge
// (the tabs stand at the top of the window).
struct PagePlace {
    Page id;
    const char* page;
    const char* tab;
    const char* caption;
    int tabLeft;
};
// clang-format off
inline constexpr std::array kPages = std::to_array<PagePlace>({
    {Page::FrmA, "FrmA", "lbltime",   "日期时间", 0},
    {Page::Frmb, "Frmb", "lblshu",    "数制转换", 840},
    {Page::frmc, "frmc", "Lbldanwei", "常用单位", 1680},
    {Page::Frmd, "Frmd", "lblwuli",   "物理相关", 2520},
    {Page::FrmE, "FrmE", "lblqita",   "其他单位", 3360},
});
// clang-format on
static_assert(kPages.size() == kPageCount, "kPages needs one row per Page enumerator, in its order");
static_assert(FirstWrongRow<firstRowOutOfPlace(kPages, &PagePlace::id)>::index == kNoWrongRow,
              "kPages (forms/window_places.h): the row at the index shown is not in the order of Page");

// Every page's rectangle in the window: below the strip of tabs.
inline constexpr int kPageLeft = 0, kPageTop = 240, kPageWidth = 6735, kPageHeight = 3975;
// "关于..." at the top, right of the tabs.
inline constexpr WidgetRect kAboutLink = {"Label3", 4200, 0, 975, 255};

// The 日期时间 page's two reference texts: the time units, then the
// astronomical ones.
inline constexpr std::array kReferenceTexts = {
    WidgetRect{"Label1", 120, 240, 2940, 1680},
    WidgetRect{"Label2", 3240, 240, 3255, 1695},
};

// The day count (计算天数) on the 日期时间 page: two rows of dates, each a
// title and a box and a mark for its year, month and day, then the count's
// button, its result and the button that fills in today.
struct DateCountPlaces {
    struct Row {
        const char* title;
        const char* titleName;
        int titleWidth;
        int top;
        std::array<const char*, 3> boxes;
        std::array<const char*, 3> marks;
    };
    WidgetRect frame;
    std::array<Row, 2> rows;
    int titleLeft, titleHeight, boxHeight;
    struct Column {
        int left, width;
    };
    std::array<Column, 3> boxColumns;  // the year's, the month's and the day's box
    std::array<int, 3> markColumns;    // each mark's left
    WidgetRect count, result, today;
};
// clang-format off
inline constexpr DateCountPlaces kDateCountPanel = {
    {"Frame11", 120, 2040, 4095, 1815},
    {{
        {"日期一", "Label17", 1095, 360, {"Text66", "Text67", "Text68"}, {"Label23", "Label24", "Label25"}},
        {"日期二", "Label18", 735,  840, {"Text69", "Text70", "Text71"}, {"Label26", "Label27", "Label28"}},
    }},
    120, 375, 270,
    {{{1200, 615}, {2160, 495}, {3120, 615}}},
    {1920, 2760, 3840},
    {"Command19", 120, 1320, 975, 255},
    {"Text65", 1200, 1305, 1455, 270},
    {"Command21", 2760, 1320, 1095, 255},
};
// clang-format on

// The year name (阳历转换为农历) on the 日期时间 page.
struct YearPlaces {
    WidgetRect frame;
    WidgetRect title, era, year;
    WidgetCorner yearMark;
    WidgetRect button, result;
    WidgetCorner resultMark;
};
inline constexpr YearPlaces kYearPanel = {
    {"Frame12", 4320, 2040, 2175, 1815}, {"Label19", 120, 240, 1335, 255}, {"Label20", 120, 600, 375, 255},
    {"Text72", 600, 600, 1095, 270},     {"Label30", 1800, 600},           {"Command20", 120, 960, 1935, 255},
    {"Text73", 600, 1320, 1095, 270},    {"Label31", 1800, 1320},
};

// The number panel (数制转换) on its own page, in the order the keyboard
// walks it.
struct NumberPlaces {
    WidgetRect frame;
    WidgetRect input, from, button, to, output;
};
inline constexpr NumberPlaces kNumberPanel = {
    {"Frame14", 120, 240, 6375, 1575},   {"Text74", 120, 240, 4815, 270},  {"Combo2", 5160, 240, 1095, 300},
    {"Command22", 2160, 720, 1455, 255}, {"Combo3", 120, 1080, 1095, 300}, {"Text75", 1440, 1080, 4815, 270},
};

}  // namespace lht
