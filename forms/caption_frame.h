// The captioned frame of a panel.
#pragma once

#include <QColor>
#include <QFrame>

#include "forms/contrast.h"

namespace lht {

// A panel frame: an etched border with its caption drawn in blue, kept
// readable on the palette's window colour.
class CaptionFrame final : public QFrame {
    Q_OBJECT
public:
    CaptionFrame(const QString& caption, QWidget* parent);
    QString caption() const { return caption_; }
    QColor captionColour() const { return readableOn(kBlueText, palette().color(QPalette::Window)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

}  // namespace lht
