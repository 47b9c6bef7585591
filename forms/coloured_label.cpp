/*
 * Derives the label's text colour from the stored wish, not from the last result, at construction
 * and on palette changes, so a lighter window can bring the wanted colour back.
 */
#include "forms/coloured_label.h"

#include <QEvent>

#include "forms/contrast.h"

namespace lht {

ColouredLabel::ColouredLabel(const QString& text, const QColor& wanted, QWidget* parent)
    : QLabel(text, parent), wanted_(wanted) {
    followPalette();
}

void ColouredLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) followPalette();
    QLabel::changeEvent(event);
}

void ColouredLabel::followPalette() {
    const QColor c = readableOn(wanted_, palette().color(QPalette::Window));
    // setPalette() below raises another PaletteChange; this return ends that recursion.
    if (palette().color(QPalette::WindowText) == c) return;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

}  // namespace lht
