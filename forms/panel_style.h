// The style of the panels' boxes, lists and buttons.
#pragma once

#include <QPalette>
#include <QProxyStyle>
#include <optional>

namespace lht {

// The desktop's style as the panels' boxes, lists and buttons take it: a
// narrower drop-down button on lists, so that the unit names get as much of
// the small fields' width as possible, and, under the Fusion style, outlines
// that stand out from the window in any palette. Fusion draws a control's
// outline a shade darker than the window and its focus frame a shade of the
// selection colour: on a dark window both nearly vanish (about 1.2:1 and
// 1.8:1). Where they fall below 3:1 against the window (the focus frame also
// against the box's fill), this style gives Fusion lighter (on a dark
// window) or darker colours to derive them from, keeping their hue.
class PanelStyle final : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kArrowWidth = 14;
    // Sets this style on every box, list and button inside `container`.
    void applyTo(QWidget* container);

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

private:
    bool fusion() const;
    const QPalette& outlines(const QPalette& palette) const;
    // Draws through `draw` with a copy of `option` given outlinePalette().
    template <class Option, class Draw>
    void withOutlines(const Option* option, Draw draw) const;
    // Fusion calls back into this style while drawing: only the outermost
    // call adjusts the palette, the inner ones get it adjusted already.
    mutable int depth_ = 0;
    mutable std::optional<QPalette> given_;
    mutable QPalette adjusted_;
};

// The palette Fusion is given to draw outlines from: Window and Highlight
// replaced where the outline (a shade darker than Window) or the focus
// frame (a shade of Highlight) would stand out less than 3:1 from the window
// or, for the focus frame, from the box's fill. Other roles are kept.
QPalette outlinePalette(const QPalette& palette);

}  // namespace lht
