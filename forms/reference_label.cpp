/*
 * Draws the caption line by line at a fixed step instead of using QLabel's own text layout.
 */
#include "forms/reference_label.h"

#include <QPainter>

namespace lht {

ReferenceLabel::ReferenceLabel(const QString& text, int lineCount, QWidget* parent)
    : QLabel(text, parent), lineCount_(lineCount) {}

void ReferenceLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(textColour());
    // The step is in whole pixels: height 100 with 8 lines gives 12. lineCount_ must not be zero.
    const int step = height() / lineCount_;
    const int ascent = fontMetrics().ascent();
    const QStringList lines = text().split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size() && i < lineCount_; ++i)
        p.drawText(0, static_cast<int>(i) * step + ascent, lines[i]);
}

}  // namespace lht
