// A fixed text of evenly spaced lines, drawn in blue.
#pragma once

#include <QColor>
#include <QLabel>

#include "forms/contrast.h"

namespace lht {

// A fixed multi-line text whose lines are spaced evenly so that all of them
// fit the label's height, whatever line height the fallback CJK font has.
// text() keeps the caption exactly as given, CR LF line breaks included.
// It is drawn in blue, kept readable on the palette's window colour.
class ReferenceLabel final : public QLabel {
    Q_OBJECT
public:
    ReferenceLabel(const QString& text, int lineCount, QWidget* parent);
    QColor textColour() const { return readableOn(kBlueText, palette().color(QPalette::Window)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int lineCount_;
};

}  // namespace lht
