// Small widgets of the main window: page tabs, name lists and captioned panel frames.
#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProxyStyle>
#include <QRect>

namespace lht {

// Twips (15 to a pixel at 96 dots per inch) to device-independent pixels.
constexpr int px(int twips) { return (twips + 7) / 15; }
inline QRect twips(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

// A page tab: a label that sizes itself to its caption, shows a border only
// while selected, takes no keyboard focus and reports clicks.
class TabLabel final : public QLabel {
    Q_OBJECT
public:
    TabLabel(const QString& caption, QWidget* parent);
    void setSelected(bool selected);
    bool isSelected() const { return frameShape() == QFrame::Box; }
    // What a click does; also the "Press" action screen readers offer.
    void press() { emit clicked(); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A fixed multi-line text whose lines are spaced evenly so that all of them
// fit the label's height, whatever line height the fallback CJK font has.
// text() keeps the caption exactly as given, CR LF line breaks included.
class ReferenceLabel final : public QLabel {
    Q_OBJECT
public:
    ReferenceLabel(const QString& text, int lineCount, QWidget* parent);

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
// than the small field: such a list takes a font of 11 or 10 pixels if that
// makes them fit, and its drop-down is made wide enough to show every name
// whole. Measuring the names loads their glyphs at up to three sizes, so it
// waits for the list's first showing: start-up pays nothing for the lists
// of pages that are not on the screen yet.
class NameList final : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitNames();
    bool fitted_ = false;
};

// A panel frame: an etched border with its caption drawn in blue.
class CaptionFrame final : public QFrame {
    Q_OBJECT
public:
    CaptionFrame(const QString& caption, QWidget* parent);
    QString caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

}  // namespace lht
