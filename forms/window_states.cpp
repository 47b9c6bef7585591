#include "forms/window_states.h"

#include <QWidget>

#ifdef LHT_HAVE_WAYLAND
#include <cstdint>

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client-core.h>
#endif

namespace lht {

#ifdef LHT_HAVE_WAYLAND
namespace {

// xdg_toplevel.unset_maximized, request 10 of the stable xdg-shell
// protocol (whose request numbers never change).
constexpr std::uint32_t kXdgToplevelUnsetMaximized = 10;

// Qt sends set_maximized and then, in the same call, tells the window its
// state is maximised; Qt itself would only send unset_maximized once the
// compositor had answered with a maximised configure. Sent here, right
// after the request and before Qt flushes the connection, the compositor
// reads both together and its state never changes (weston sends no
// configure at all). The window's state is set back to normal, so that
// Qt's title bar keeps showing the maximise symbol.
void withdrawMaximise(QWindow& handle) {
    auto* native = QGuiApplication::platformNativeInterface();
    if (auto* toplevel =
            native ? static_cast<wl_proxy*>(native->nativeResourceForWindow("xdg_toplevel", &handle)) : nullptr)
        wl_proxy_marshal_flags(toplevel, kXdgToplevelUnsetMaximized, nullptr, wl_proxy_get_version(toplevel), 0);
    handle.setWindowStates(handle.windowStates() & ~Qt::WindowMaximized);
}

// Watches the window's platform window, made when the window is first
// shown (and made anew if Qt recreates it).
class UnmaximisedGuard final : public QObject {
public:
    explicit UnmaximisedGuard(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        if (event->type() == QEvent::Show) watch(window_.windowHandle());
        // Qt 6.8 takes the size of a full-screen or tiled configure whatever
        // the window's limits; the window goes back to its own, which those
        // states allow (the compositor centres it or places it in the tile).
        // At once, before the window is drawn: the geometry is the
        // surface's state at its next commit, so the compositor never sees
        // the other size.
        if (event->type() == QEvent::Resize && !window_.isMaximized() && window_.size() != window_.minimumSize() &&
            window_.minimumSize() == window_.maximumSize())
            window_.resize(window_.minimumSize());
        return false;
    }

private:
    void watch(QWindow* handle) {
        if (handle == nullptr || handle == handle_) return;
        handle_ = handle;
        connect(handle, &QWindow::windowStateChanged, this, [handle](Qt::WindowState state) {
            if (state == Qt::WindowMaximized) withdrawMaximise(*handle);
        });
    }

    QWidget& window_;
    QPointer<QWindow> handle_;
};

}  // namespace
#endif

void keepUnmaximised(QWidget& window) {
#ifdef LHT_HAVE_WAYLAND
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) new UnmaximisedGuard(window);
#else
    (void)window;
#endif
}

}  // namespace lht
