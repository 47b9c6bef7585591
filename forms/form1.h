// The main window: five pages behind five tabs, and every panel.
#pragma once

#include <QPointer>
#include <QWidget>

#include "calendar/clock.h"
#include "forms/frmabout.h"
#include "convert/message_sink.h"

class QFrame;
class QLabel;

namespace lht {


class Form1 final : public QWidget {
    Q_OBJECT
public:
    Form1(MessageSink& sink, const Clock& clock, QWidget* parent = nullptr);
    ~Form1() override;

    // The About window while it is open, else nullptr.
    FrmAbout* aboutWindow() const { return about_; }

private:
    MessageSink& sink_;
    const Clock& clock_;
    QPointer<FrmAbout> about_;
};

}  // namespace lht
