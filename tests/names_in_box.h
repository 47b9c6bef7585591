// Where a list's text is drawn inside its box, measured on the pixels as
// drawn: the list is grabbed, the box's outline found above and below the
// text field, and the rows of the text's ink found between them.
#pragma once

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <algorithm>

namespace lht::test {

// Device pixels between the box's outline and the text's ink.
struct Gaps {
    int above = -1;
    int below = -1;
    bool inked() const { return above >= 0; }
};

// How far apart two colours are: the sum of their channels' differences.
inline int colourDistance(QRgb a, QRgb b) {
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
}

// The text the list shows now, as drawn. The outline is the row that
// stands out most from the box's fill down the field's last column (the
// innermost such row, where it is drawn two device pixels thick), above
// and below the field; ink is a pixel of the field that differs clearly
// from the fill (the faint edges of antialiased strokes do not count).
inline Gaps textInBox(QComboBox* list) {
    const QImage shot = list->grab().toImage();
    const qreal s = shot.devicePixelRatio();
    const QRgb fill = list->palette().color(QPalette::Base).rgb();
    const QRect g = list->lineEdit()->geometry();
    const QRect field(QPoint(qRound(g.left() * s), qRound(g.top() * s)),
                      QPoint(qRound((g.right() + 1) * s) - 1, qRound((g.bottom() + 1) * s) - 1));
    const int x = field.right();
    const auto stand = [&](int y) { return colourDistance(shot.pixel(x, y), fill); };
    int outlineTop = 0;
    for (int y = 0; y < field.top(); ++y)
        if (stand(y) >= stand(outlineTop)) outlineTop = y;
    int outlineBottom = shot.height() - 1;
    for (int y = shot.height() - 1; y > field.bottom(); --y)
        if (stand(y) >= stand(outlineBottom)) outlineBottom = y;
    Gaps gaps;
    for (int y = field.top(); y <= field.bottom(); ++y)
        for (int c = field.left(); c <= field.right(); ++c)
            if (colourDistance(shot.pixel(c, y), fill) > 120) {
                if (!gaps.inked()) gaps.above = y - outlineTop - 1;
                gaps.below = outlineBottom - 1 - y;
                break;
            }
    return gaps;
}

// The names of a list as drawn, one after the other, taken together: from
// the top of the highest ink to the bottom of the lowest. The list is left
// showing the name it showed.
inline Gaps namesInBox(QComboBox* list) {
    const int shown = list->currentIndex();
    Gaps all{1 << 20, 1 << 20};
    for (int i = 0; i < list->count(); ++i) {
        list->setCurrentIndex(i);
        const Gaps g = textInBox(list);
        if (!g.inked()) return g;
        all.above = std::min(all.above, g.above);
        all.below = std::min(all.below, g.below);
    }
    list->setCurrentIndex(shown);
    return all;
}

}  // namespace lht::test
