// Drawing on whole device pixels: lines that stay sharp at any scale.
#pragma once

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace lht {

// The widget's rectangle in device pixels, for lines that must fall on
// whole pixels at any scale; paint through toDevicePixels().
inline QRect deviceRect(const QRectF& logical, qreal dpr) {
    const QPoint topLeft(qRound(logical.left() * dpr), qRound(logical.top() * dpr));
    const QPoint bottomRight(qRound((logical.left() + logical.width()) * dpr),
                             qRound((logical.top() + logical.height()) * dpr));
    return {topLeft, bottomRight - QPoint(1, 1)};
}

// Lines one device pixel wide at scale 1 to 1.99, two at 2 and so on.
inline int deviceLine(qreal dpr) { return std::max(1, static_cast<int>(std::floor(dpr + 0.01))); }

// The outline of r, t device pixels wide, painted with a device-pixel painter.
inline void outline(QPainter& p, const QRect& r, int t, const QColor& colour) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), t), colour);
    p.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), colour);
    p.fillRect(QRect(r.left(), r.top(), t, r.height()), colour);
    p.fillRect(QRect(r.right() - t + 1, r.top(), t, r.height()), colour);
}

// A painter whose units are the device's pixels.
inline void toDevicePixels(QPainter& p, qreal dpr) {
    p.resetTransform();
    p.scale(1 / dpr, 1 / dpr);
}

}  // namespace lht
