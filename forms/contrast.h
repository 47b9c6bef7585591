// WCAG contrast of colours, and colours moved to reach a contrast.
#pragma once

#include <QColor>
#include <cmath>

namespace lht {

// WCAG contrast ratio of two colours, from 1 (same luminance) to 21.
double contrastRatio(const QColor& a, const QColor& b);

// The colour nearest to `wanted`, of the same hue, that has a contrast of
// at least 7:1 against `background`: `wanted` itself where it already has,
// else a lighter tint (on a dark background) or a darker shade. Small text
// is drawn with antialiased strokes whose pixels rarely reach the pen's
// colour; aiming at 7:1 keeps them above 4.5:1 as drawn. Where no colour
// reaches 7:1 (on a mid grey), the one of black and white that stands out
// most.
//   readableOn(QColor(0, 0, 255), Qt::white)          -> (0, 0, 255), 8.6:1
//   readableOn(QColor(0, 0, 255), QColor(50, 50, 50)) -> a light blue
//   readableOn(QColor(0, 0, 255), QColor(120, 120, 120)) -> black
QColor readableOn(const QColor& wanted, const QColor& background);

// The blue of the panels' captions and the reference texts, as wanted;
// drawn as readableOn(kBlueText, window).
inline constexpr QColor kBlueText{0, 0, 255};

// The colour nearest to `wanted`, towards white or black (whichever stands
// out more from `background`), with at least `minimum` contrast against it.
QColor towardsContrast(const QColor& wanted, const QColor& background, double minimum);

// The first mix of `from` towards `end` (0 to 99 hundredths) for which
// `good` holds; `end` where none does.
template <class Good>
QColor firstMix(const QColor& from, const QColor& end, Good good) {
    const QColor a = from.toRgb();
    for (int step = 0; step < 100; ++step) {
        const double t = step / 100.0;
        const auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
        const QColor c(mix(a.red(), end.red()), mix(a.green(), end.green()), mix(a.blue(), end.blue()));
        if (good(c)) return c;
    }
    return end;
}

}  // namespace lht
