#include "forms/push_button.h"

#include <QKeyEvent>

namespace lht {

namespace {
bool isEnter(const QKeyEvent& e) { return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter; }
bool pressesButton(const QKeyEvent& e) { return isEnter(e) || e.key() == Qt::Key_Space; }
}  // namespace

// X repeats a held key as a release and a press with one time stamp. Qt's
// X11 platform marks the pair as auto-repeated only when the press has
// already arrived as it reads the release; on a busy display it may not
// have, and the press looks new. A press at the very time of the last
// release of the same key is a repeat too. (A time stamp of 0 is no time:
// synthetic events carry it.)
bool PushButton::repeated(const QKeyEvent& event) const {
    return event.isAutoRepeat() ||
           (event.timestamp() != 0 && event.timestamp() == releasedAt_ && event.key() == releasedKey_);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    if (pressesButton(*event) && repeated(*event)) return;
    if (isEnter(*event) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void PushButton::keyReleaseEvent(QKeyEvent* event) {
    if (pressesButton(*event)) {
        releasedKey_ = event->key();
        releasedAt_ = event->timestamp();
    }
    QPushButton::keyReleaseEvent(event);
}

}  // namespace lht
