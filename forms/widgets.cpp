#include "forms/widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <qdrawutil.h>

namespace lht {

TabLabel::TabLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    setLineWidth(1);
    setSelected(false);
}

void TabLabel::setSelected(bool selected) {
    setFrameShape(selected ? QFrame::Box : QFrame::NoFrame);
    adjustSize();
}

void TabLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

ReferenceLabel::ReferenceLabel(const QString& text, int lineCount, QWidget* parent)
    : QLabel(text, parent), lineCount_(lineCount) {}

void ReferenceLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const int step = height() / lineCount_;
    const int ascent = fontMetrics().ascent();
    const QStringList lines = text().split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size() && i < lineCount_; ++i)
        p.drawText(0, static_cast<int>(i) * step + ascent, lines[i]);
}

QRect NarrowComboStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl sub, const QWidget* widget) const {
    if (control == CC_ComboBox) {
        const QRect r = option->rect;
        if (sub == SC_ComboBoxArrow) return visualRect(option->direction, r, QRect(r.right() - kArrowWidth + 1, r.top(), kArrowWidth, r.height()));
        if (sub == SC_ComboBoxEditField)
            return visualRect(option->direction, r, r.adjusted(2, 2, -kArrowWidth - 1, -2));
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent)
    : QFrame(parent), caption_(caption) {
    setAccessibleName(caption);
}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const int lineY = fm.height() / 2;

    // An etched border whose top line runs through the caption's middle.
    qDrawShadeRect(&p, QRect(0, lineY, width(), height() - lineY), palette(), true, 1, 0);

    const QRect textRect(8, 0, fm.horizontalAdvance(caption_) + 4, fm.height());
    p.fillRect(textRect, palette().window());
    p.setPen(QColor(0, 0, 255));
    p.drawText(textRect, Qt::AlignCenter, caption_);
}

}  // namespace lht
