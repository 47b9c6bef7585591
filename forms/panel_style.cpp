/*
 * Alters how the desktop's style measures and paints boxes, lists and buttons. The draw overrides
 * copy the style option, give the copy a palette whose derived outline colours stand out, and let
 * the base style paint with it. They share a depth counter, so that calls made back into this
 * object during a drawing pass straight through, and a cache of the last palette adjusted. New
 * colours are given under Fusion alone, while the list geometry applies under any style.
 */
#include "forms/panel_style.h"

#include <QComboBox>
#include <QPushButton>
#include <QStyleOption>

#include "forms/contrast.h"
#include "forms/text_box.h"

namespace lht {
namespace {

// Non-text contrast wanted of outlines and focus frames: 3:1, aimed a
// little higher so that rounding and antialiasing keep them above it.
constexpr double kOutlineAim = 3.3;

// Fusion's focus frame colour: the selection colour a shade darker, its
// lightness capped.
QColor fusionFocusFrame(const QColor& highlight) {
    // A highlight of value 255 darkens to 204, which is over 160, so its lightness becomes 160.
    // The test reads the HSV value and the cap sets the HSL lightness.
    QColor c = highlight.darker(125);
    if (c.value() > 160) c.setHsl(c.hslHue(), c.hslSaturation(), 160);
    return c;
}

}  // namespace

QPalette outlinePalette(const QPalette& palette) {
    QPalette p = palette;
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    // Each colour group is judged by itself and from the palette passed in, so a replacement made
    // for one group does not affect the next.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor window = palette.color(group, QPalette::Window);
        const QColor base = palette.color(group, QPalette::Base);
        const QColor end = contrastRatio(white, window) > contrastRatio(black, window) ? white : black;
        // The outline: Fusion draws it in Window darkened by 140 %; the
        // window given to it is the outline's colour lightened as much.
        const QColor outline = window.darker(140);
        if (contrastRatio(outline, window) < kOutlineAim) {
            const QColor wanted = towardsContrast(outline, window, kOutlineAim);
            // lighter(140) undoes the darkening to come: a wanted value of 100 is stored as 140,
            // which darker(140) brings back to 100.
            p.setColor(group, QPalette::Window, wanted.lighter(140));
        }
        // The focus frame, against the window round it and the fill inside.
        const auto stands = [&](const QColor& highlight) {
            // What is judged is the frame derived from the highlight, not the highlight itself,
            // because the frame is what gets painted.
            const QColor frame = fusionFocusFrame(highlight);
            return contrastRatio(frame, window) >= kOutlineAim && contrastRatio(frame, base) >= kOutlineAim;
        };
        const QColor highlight = palette.color(group, QPalette::Highlight);
        if (!stands(highlight)) p.setColor(group, QPalette::Highlight, firstMix(highlight, end, stands));
    }
    return p;
}

void PanelStyle::applyTo(QWidget* container) {
    // The search goes through all levels below the container but leaves out the container itself.
    // setStyle() does not take ownership, so this object must outlive the widgets it is set on.
    for (QWidget* w : container->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QPushButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<TextBox*>(w);
        if (control && w->style() != this) w->setStyle(this);
    }
}

bool PanelStyle::fusion() const {
    return baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

QRect PanelStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                 const QWidget* widget) const {
    if (control == CC_ComboBox) {
        // For a list 80 pixels wide starting at 0, the arrow takes columns 66 to 79 and the edit
        // field columns 2 to 64. visualRect() mirrors both in right-to-left layouts.
        const QRect r = option->rect;
        if (sub == SC_ComboBoxArrow)
            return visualRect(option->direction, r,
                              QRect(r.right() - kArrowWidth + 1, r.top(), kArrowWidth, r.height()));
        if (sub == SC_ComboBoxEditField)
            return visualRect(option->direction, r, r.adjusted(2, 2, -kArrowWidth - 1, -2));
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

// Palettes change seldom and every box is painted with the same one: the
// last one adjusted is kept.
const QPalette& PanelStyle::outlines(const QPalette& palette) const {
    // The reference returned points into the cache and changes with the next different palette;
    // withOutlines() therefore copies it into its option at once.
    if (!given_ || !(palette == *given_)) {
        given_ = palette;
        adjusted_ = outlinePalette(palette);
    }
    return adjusted_;
}

template <class Option, class Draw>
void PanelStyle::withOutlines(const Option* option, Draw draw) const {
    // The depth is raised before drawing and lowered after it, so `draw` must do its work before
    // returning. Copying through the template's type keeps the fields of the concrete option.
    ++depth_;
    auto copy = *option;
    copy.palette = outlines(option->palette);
    draw(&copy);
    --depth_;
}

void PanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    const bool outlined = element == PE_PanelLineEdit || element == PE_FrameLineEdit ||
                          element == PE_PanelButtonCommand || element == PE_FrameFocusRect;
    if (!outlined || depth_ > 0 || !fusion()) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    // The option's exact type matters to Fusion: copy it as that type.
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option))
        return withOutlines(frame,
                            [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(element, o, painter, widget); });
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
        return withOutlines(button,
                            [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(element, o, painter, widget); });
    if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option))
        return withOutlines(focus,
                            [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(element, o, painter, widget); });
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void PanelStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    // The base style paints a push button in several steps that come back through this object;
    // they find depth_ above 0 and use the palette already in the copied option.
    if (element != CE_PushButton || !button || depth_ > 0 || !fusion())
        return QProxyStyle::drawControl(element, option, painter, widget);
    withOutlines(button, [&](const QStyleOption* o) { QProxyStyle::drawControl(element, o, painter, widget); });
}

void PanelStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || !combo || depth_ > 0 || !fusion())
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    withOutlines(combo, [&](const QStyleOption* o) {
        QProxyStyle::drawComplexControl(control, qstyleoption_cast<const QStyleOptionComplex*>(o), painter, widget);
    });
}

}  // namespace lht
