// Shows the core's messages as modal message boxes with an OK button that
// reads "确定".
#pragma once

#include <QPointer>
#include <QWidget>

#include "convert/message_sink.h"

namespace lht {

// Installs Qt's own Simplified Chinese texts (Debian's qt6-translations-l10n),
// so that Qt's own texts (a box's context menu, for one) are Chinese
// whatever the desktop's language. Returns false when they are not installed.
bool installQtChineseTexts();

class BoxSink final : public MessageSink {
public:
    void setParent(QWidget* parent) { parent_ = parent; }
    void show(const Message& message) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace lht
