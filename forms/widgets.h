// Small widgets of the main window: page tabs, name lists and captioned panel frames.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QRect>

namespace lht {

// Twips (15 to a pixel at 96 dots per inch) to device-independent pixels.
constexpr int px(int twips) { return (twips + 7) / 15; }
inline QRect twips(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

// WCAG contrast ratio of two colours, from 1 (same luminance) to 21.
double contrastRatio(const QColor& a, const QColor& b);

// The colour nearest to `wanted`, of the same hue, that has a contrast of
// at least 4.5:1 against `background`: `wanted` itself where it already
// has, else a lighter tint (on a dark background) or a darker shade.
//   readableOn(QColor(0, 0, 255), Qt::white)          -> (0, 0, 255)
//   readableOn(QColor(0, 0, 255), QColor(50, 50, 50)) -> a light blue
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

// The desktop's style with a narrower drop-down button on combo boxes, so
// that the unit names get as much of the small lists' width as possible.
class NarrowComboStyle final : public QProxyStyle {
    Q_OBJECT
public:
    static constexpr int kArrowWidth = 14;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;
};

// An editable list of unit or number-system names. Some names are wider
// than the small field: such a list takes a font of 11 or 10 pixels if
// only that makes them fit, and its drop-down is made wide enough to show
// every name whole. A name that still does not fit the field is shown whole
// in the list's tooltip and accessible description. Measuring the names
// loads their glyphs at up to three sizes, so it waits for the list's first
// showing: start-up pays nothing for the lists of pages that are not on the
// screen yet.
class NameList final : public QComboBox {
    Q_OBJECT
public:
    NameList(QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitNames();
    void describeName(const QString& name);
    void centreNames();
    QRect editField() const;
    int room() const;
    bool fitted_ = false;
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
