// Where each of the thirteen unit panels stands and which widgets it has.
// Positions are twips relative to the page (frame) or the frame (controls).
#pragma once

#include <array>

#include "convert/rule.h"

namespace lht {

enum class Page { FrmA, Frmb, frmc, Frmd, FrmE };

struct Placed {
    const char* name;
    int left, top, width, height;
};

struct ConversionPanel {
    Page page;
    Placed frame;
    const char* caption;
    Placed input, from, button, output, to;
    const char* buttonText;
    const UnitTable& (*table)();
};

// Panels in their pages' top-to-bottom order.
extern const std::array<ConversionPanel, 13> kConversionPanels;

// Index into kConversionPanels of the panel whose frame has this name.
std::size_t panelIndex(const char* frameName);

}  // namespace lht
