/*
 * Shows a caption that acts as a tab: selecting it adds a margin, resizes the label and draws a
 * border in it, and a left click calls press().
 */
#include "forms/tab_label.h"

#include <QMouseEvent>
#include <QPainter>

#include "forms/device_pixels.h"

namespace lht {
TabLabel::TabLabel(const QString& caption, QWidget* parent, Kind kind) : QLabel(caption, parent), kind_(kind) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(kind == Kind::PageTab ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAlignment(Qt::AlignCenter);
    setSelected(false);
}

// The border takes one pixel on each side, drawn by paintEvent.
void TabLabel::setSelected(bool selected) {
    selected_ = selected;
    const int margin = selected ? 1 : 0;
    setContentsMargins(margin, margin, margin, margin);
    // Selecting makes the label two pixels wider and higher, since the margin counts in its size
    // hint.
    adjustSize();
    update();
}

void TabLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the label does not count, so dragging off cancels the press.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
    QLabel::mouseReleaseEvent(event);
}

void TabLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!selected_) return;
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    toDevicePixels(p, dpr);
    outline(p, deviceRect(rect(), dpr), deviceLine(dpr), palette().color(QPalette::WindowText));
}

}  // namespace lht
