// Shows the core's messages as modal message boxes with an OK button.
#pragma once

#include <QPointer>
#include <QWidget>

#include "convert/message_sink.h"

namespace lht {

// The program's own name, shown by a message box that has no title of its own.
inline constexpr const char* kProgramTitle = "量衡通";

// Installs Qt's own Simplified Chinese texts (Debian's qt6-translations-l10n),
// so that the OK button of every message box reads "确定" whatever the
// desktop's language. Returns false when they are not installed.
bool installQtChineseTexts();

class BoxSink final : public MessageSink {
public:
    void setParent(QWidget* parent) { parent_ = parent; }
    void show(const Message& message) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace lht
