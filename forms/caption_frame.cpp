#include "forms/caption_frame.h"

#include <QPainter>

#include "forms/device_pixels.h"

namespace lht {

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent) : QFrame(parent), caption_(caption) {
    setAccessibleName(caption);
}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const int lineY = fm.height() / 2;
    const QRect textRect(8, 0, fm.horizontalAdvance(caption_) + 4, fm.height());

    // An etched border whose top line runs through the caption's middle: a
    // light outline with a dark one over it, offset up and left,, on whole device pixels.
    p.save();
    const qreal dpr = devicePixelRatioF();
    toDevicePixels(p, dpr);
    const int t = deviceLine(dpr);
    const QRect border = deviceRect(QRectF(0, lineY, width(), height() - lineY), dpr);
    outline(p, border.adjusted(t, t, 0, 0), t, palette().color(QPalette::Light));
    outline(p, border.adjusted(0, 0, -t, -t), t, palette().color(QPalette::Dark));
    p.restore();

    p.fillRect(textRect, palette().window());
    p.setPen(captionColour());
    p.drawText(textRect, Qt::AlignCenter, caption_);
}

}  // namespace lht
