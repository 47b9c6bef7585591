// A label in a colour of its own, kept readable.
#pragma once

#include <QColor>
#include <QLabel>

namespace lht {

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

}  // namespace lht
