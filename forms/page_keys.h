// The keys that stand for clicks on the top strip: Ctrl+Tab and Ctrl+PgDown
// show the next page, Ctrl+Shift+Tab and Ctrl+PgUp the previous one (both
// wrapping round), each through the handler of that page's tab; F1 opens
// the About window as "关于..." does.
//
// They are read from the key events themselves, not matched as shortcuts:
// on X11 and Wayland a real Ctrl+Shift+Tab arrives as Backtab with Ctrl and
// Shift, which the keyboard map also offers as Ctrl+Backtab and
// Ctrl+Shift+Tab, and Qt runs none of several shortcuts that match one
// key. The application's filter sees a key before the focused widget does,
// so no box, list or button of the window takes these keys.
#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace lht {

enum class PageKey { None, Next, Previous, About };

// Which page key an event is, if any.
PageKey pageKey(const QKeyEvent& event);

// Filters the application's key presses for one window: a page key pressed
// in the window goes to `press` and no further. Installs itself; owned by
// the window.
class PageKeys final : public QObject {
public:
    PageKeys(QWidget* window, std::function<void(PageKey)> press);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<void(PageKey)> press_;
};

}  // namespace lht
