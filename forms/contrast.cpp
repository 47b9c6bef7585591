/*
 * Turns colours into relative luminances, compares them as a ratio, and mixes a wanted colour
 * towards white or black in hundredths until the ratio is met.
 */
#include "forms/contrast.h"

#include <algorithm>
#include <cmath>

namespace lht {
namespace {

// Undoes the sRGB gamma, since the weights in luminance() apply to linear light; 0 gives 0 and 255
// gives 1.
double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor towardsContrast(const QColor& wanted, const QColor& background, double minimum) {
    if (contrastRatio(wanted, background) >= minimum) return wanted;
    // Towards white or black, whichever stands out more from the background;
    // the first step that reaches the contrast keeps most of the colour.
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    // On (120, 120, 120), luminance about 0.188, white reaches 4.4:1 and black 4.8:1, so black is
    // taken; a tie also gives black.
    const QColor end = contrastRatio(white, background) > contrastRatio(black, background) ? white : black;
    const QColor from = wanted.toRgb();
    for (int step = 1; step < 100; ++step) {
        const double t = step / 100.0;
        const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
        const QColor c(mix(from.red(), end.red()), mix(from.green(), end.green()), mix(from.blue(), end.blue()));
        // Tests the rounded colour, so what is returned does meet the minimum.
        if (contrastRatio(c, background) >= minimum) return c;
    }
    // Reached also where even this end falls short of the minimum.
    return end;
}

QColor readableOn(const QColor& wanted, const QColor& background) {
    constexpr double kAim = 7.0;
    return towardsContrast(wanted, background, kAim);
}

}  // namespace lht
