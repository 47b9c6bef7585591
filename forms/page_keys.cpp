/*
 * Watches key presses across the whole application, reduces each to a page command by key and
 * exact modifiers, and, for presses inside one window, hands a match to a callback and swallows
 * the event; other events pass on untouched.
 */
#include "forms/page_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

namespace lht {

PageKey pageKey(const QKeyEvent& event) {
    // The numeric keypad's Page Up and Page Down carry KeypadModifier; dropping it lets the exact
    // comparisons below accept them too.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_Tab:
        if (mods == Qt::ControlModifier) return PageKey::Next;
        if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) return PageKey::Previous;
        break;
    case Qt::Key_Backtab:
        if (mods == (Qt::ControlModifier | Qt::ShiftModifier) || mods == Qt::ControlModifier) return PageKey::Previous;
        break;
    case Qt::Key_PageDown:
        if (mods == Qt::ControlModifier) return PageKey::Next;
        break;
    case Qt::Key_PageUp:
        if (mods == Qt::ControlModifier) return PageKey::Previous;
        break;
    case Qt::Key_F1:
        if (mods == Qt::NoModifier) return PageKey::About;
        break;
    default: break;
    }
    return PageKey::None;
}

PageKeys::PageKeys(QWidget* window, std::function<void(PageKey)> press)
    : QObject(window), window_(window), press_(std::move(press)) {
    qApp->installEventFilter(this);
}

bool PageKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    // Being installed on the application, the filter also sees other windows' keys; a separate
    // dialog has its own window() and keeps them.
    if (static_cast<QWidget*>(watched)->window() != window_) return false;
    const PageKey key = pageKey(*static_cast<QKeyEvent*>(event));
    if (key == PageKey::None) return false;
    press_(key);
    return true;
}

}  // namespace lht
