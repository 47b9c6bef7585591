// A push button pressed by Enter as by Space.
#pragma once

#include <QPushButton>

namespace lht {

// A push button that Enter and keypad Enter press as Space does, also
// outside a dialog. A key held down presses it once: Enter on its first
// press, Space on its release, whatever the keyboard's auto-repeat sends.
class PushButton final : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    bool repeated(const QKeyEvent& event) const;
    // The key and X server time of the last release of Enter or Space.
    int releasedKey_ = 0;
    quint64 releasedAt_ = 0;
};

}  // namespace lht
