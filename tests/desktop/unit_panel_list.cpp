// Prints the window's unit panels from its own table, one a line: the
// caption, a tab, the button's text. The desktop tests written in Python
// take the panels they drive from it, so that none is left out.
#include <cstdio>

#include "forms/conversion_panels.h"

int main() {
    for (const lht::ConversionPanel& p : lht::kConversionPanels) {
        const std::string_view caption = p.caption();
        std::printf("%.*s\t%s\n", static_cast<int>(caption.size()), caption.data(), p.buttonText);
    }
    return 0;
}
