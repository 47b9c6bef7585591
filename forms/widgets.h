// Small widgets of the main window: page tabs, name lists and captioned panel frames.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QRect>
#include <optional>

namespace lht {

// Twips (15 to a pixel at 96 dots per inch) to device-independent pixels.
constexpr int px(int twips) { return (twips + 7) / 15; }
inline QRect twips(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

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

// A label whose text is drawn in a colour of its own (the About window's
// title), kept readable on whatever window colour the palette gives it.
class ColouredLabel final : public QLabel {
    Q_OBJECT
public:
    ColouredLabel(const QString& text, const QColor& wanted, QWidget* parent);

protected:
    void changeEvent(QEvent* event) override;

private:
    void followPalette();
    QColor wanted_;
};

// A label that reports clicks, for the page tabs and "关于...". It takes no
// keyboard focus. A page tab sizes itself to its caption and shows a border
// only while selected.
class TabLabel final : public QLabel {
    Q_OBJECT
public:
    // A page tab, or (Link) the label that opens the About window.
    enum class Kind { PageTab, Link };
    TabLabel(const QString& caption, QWidget* parent, Kind kind = Kind::PageTab);
    Kind kind() const { return kind_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // What a click does; also the "Press" action screen readers offer.
    void press() { emit clicked(); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    bool selected_ = false;
};

// A push button that Enter and keypad Enter press as Space does, also
// outside a dialog. A key held down presses it once: Enter on its first
// press, Space on its release, whatever the keyboard's auto-repeat sends.
class PushButton final : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool repeated(const QKeyEvent& event) const;
    // The key and X server time of the last release of Enter or Space.
    int releasedKey_ = 0;
    quint64 releasedAt_ = 0;
};

// A fixed multi-line text whose lines are spaced evenly so that all of them
// fit the label's height, whatever line height the fallback CJK font has.
// text() keeps the caption exactly as given, CR LF line breaks included.
// It is drawn in blue, kept readable on the palette's window colour.
class ReferenceLabel final : public QLabel {
    Q_OBJECT
public:
    ReferenceLabel(const QString& text, int lineCount, QWidget* parent);
    QColor textColour() const { return readableOn(kBlue, palette().color(QPalette::Window)); }

    static constexpr QColor kBlue{0, 0, 255};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lineCount_;
};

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

// An editable list of unit or number-system names. The lists of one panel
// show their names at one size: the window's 12 pixels where every name
// fits every list of the panel, else 11 or 10 pixels if only that makes
// them fit. Each drop-down is made wide enough to show every name whole. A
// name that still does not fit its field is shown whole in the list's
// tooltip and accessible description. The names' ink, as drawn on the
// screen's pixels, is centred in the box. Measuring the names loads their
// glyphs at up to three sizes, and centring them draws them once, so both
// wait for the first showing of one of the panel's lists: start-up pays
// nothing for the lists of pages that are not on the screen yet.
class NameList final : public QComboBox {
    Q_OBJECT
public:
    NameList(QWidget* parent);
    // Once the drop-down has closed, however it closed, no item of it is
    // left current: screen readers would go on reading that item as focused.
    void showPopup() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void forgetPopupItem();
    static void fitPanel(const QList<NameList*>& lists);
    void describeName(const QString& name);
    // Places the text so that ink whose middle lies `namesInk` device
    // pixels below the baseline is centred in the box.
    void centreNames(qreal namesInk);
    QRect editField() const;
    int room() const;
    bool fitted_ = false;
    bool popupWatched_ = false;
};

// A panel frame: an etched border with its caption drawn in blue, kept
// readable on the palette's window colour.
class CaptionFrame final : public QFrame {
    Q_OBJECT
public:
    CaptionFrame(const QString& caption, QWidget* parent);
    QString caption() const { return caption_; }
    QColor captionColour() const { return readableOn(kBlue, palette().color(QPalette::Window)); }

    static constexpr QColor kBlue{0, 0, 255};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

}  // namespace lht
