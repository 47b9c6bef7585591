#include "desktop/window_states.h"

#include <algorithm>
#include <cstdint>

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QElapsedTimer>
#include <QEvent>
#include <QLibraryInfo>
#include <QPointer>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformwindow.h>

#include <xcb/xcb.h>
#include <xdg-shell-client-protocol.h>

namespace lht {
namespace {

bool onWayland() {
    static const bool wayland = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return wayland;
}

xdg_toplevel* toplevelOf(QWindow& handle) {
    auto* native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<xdg_toplevel*>(native->nativeResourceForWindow("xdg_toplevel", &handle)) : nullptr;
}

// Qt before 6.7 bounds the size of every configure by the window's limits.
bool qtBoundsConfigures() {
    static const bool bounds = QLibraryInfo::version() < QVersionNumber(6, 7);
    return bounds;
}

// Watches one window of fixed size and the platform window Qt makes for it
// when it is shown (made anew if Qt recreates it).
class FixedSizeGuard final : public QObject {
public:
    // Named, so that a window is given one guard only.
    static constexpr const char* kName = "lht-fixed-size-guard";

    explicit FixedSizeGuard(QWidget& window) : QObject(&window), window_(window) {
        setObjectName(QLatin1String(kName));
        window.installEventFilter(this);
        watch(window.windowHandle());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == handle_ && event->type() == QEvent::Expose) {
            if (onWayland() && qtBoundsConfigures()) exposed(*handle_);
            return false;
        }
        if (watched != &window_) return false;
        if (event->type() == QEvent::Show) watch(window_.windowHandle());
        else if (event->type() == QEvent::Hide) restoreLimits();
        else if (event->type() == QEvent::Resize) resized();
        return false;
    }

private:
    QSize own() const { return window_.minimumSize(); }
    bool fixed() const { return window_.minimumSize() == window_.maximumSize(); }

    void watch(QWindow* handle) {
        if (handle == nullptr || handle == handle_) return;
        handle_ = handle;
        handle->installEventFilter(this);
        connect(handle, &QWindow::windowStateChanged, this,
                [this, handle](Qt::WindowState state) { stateChanged(*handle, state); });
    }

    // Lets Qt take the size of every configure, and gives the compositor the
    // fixed size as the toplevel's limits itself. Done once the window's
    // first frame is out: its xdg_toplevel was made with Qt's own (fixed)
    // limits, so that the compositor maps the window with them and Qt
    // bounds the first configure still; and Qt commits when the window's
    // limits change, which before the first frame would commit a window
    // geometry without a buffer (mutter warns of it).
    void exposed(QWindow& handle) {
        if (toplevelOf(handle) == lifted_) {
            giveLimits(handle);
            return;
        }
        QTimer::singleShot(0, this, [this, window = QPointer<QWindow>(&handle)] {
            auto* toplevel = window ? toplevelOf(*window) : nullptr;
            if (toplevel == nullptr || window != handle_ || toplevel == lifted_) return;
            lifted_ = toplevel;
            window->setMaximumSize(QSize(QWINDOWSIZE_MAX, QWINDOWSIZE_MAX));
            limits_ = QSize();
            giveLimits(*window);
        });
    }

    // The limits are the window geometry's, the title bar Qt draws
    // included (Qt 6.4 leaves it out); they are given again whenever that
    // bar comes or goes (full screen has none).
    void giveLimits(QWindow& handle) {
        auto* toplevel = toplevelOf(handle);
        auto* platform = handle.handle();
        if (toplevel == nullptr || platform == nullptr) return;
        const QSize size = platform->windowMinimumSize().grownBy(platform->frameMargins());
        if (size == limits_) return;
        limits_ = size;
        xdg_toplevel_set_min_size(toplevel, size.width(), size.height());
        xdg_toplevel_set_max_size(toplevel, size.width(), size.height());
    }

    // Hidden, the window loses its xdg_toplevel; the next is made with the
    // fixed limits again.
    void restoreLimits() {
        if (lifted_ == nullptr || handle_ == nullptr) return;
        lifted_ = nullptr;
        handle_->setMaximumSize(handle_->minimumSize());
    }

    void stateChanged(QWindow& handle, Qt::WindowState state) {
        if (!onWayland()) {
            // The window manager's maximise or full screen: back to normal
            // (_NET_WM_STATE), which gives the window its size back.
            if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen)
                handle.setWindowStates(handle.windowStates() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
            return;
        }
        if (state != Qt::WindowMaximized) return;
        auto* toplevel = toplevelOf(handle);
        const QPlatformWindow* platform = handle.handle();
        if (toplevel == nullptr || platform == nullptr) return;
        if (platform->geometry().size() == platform->windowMinimumSize()) {
            // Qt's own request (its title bar's maximise button) sets the
            // state before any configure; withdrawn right after it, before
            // Qt flushes the connection, the compositor reads both together
            // and its state never changes (weston sends no configure at
            // all). Qt's state is set back to normal, so that its title bar
            // keeps showing the maximise symbol.
            xdg_toplevel_unset_maximized(toplevel);
            handle.setWindowStates(handle.windowStates() & ~Qt::WindowMaximized);
            return;
        }
        // A maximised configure has already given the platform window its
        // size: the window keeps it, as the protocol requires, and is drawn
        // so. Only then is the state the compositor's own (weston ignores an
        // unset_maximized before the maximised state is committed): the
        // window asks to be unmaximised once that frame is out, and the
        // compositor's answer gives it its own size back.
        QTimer::singleShot(0, this, [this, window = QPointer<QWindow>(&handle)] {
            if (window == nullptr || window != handle_ || !(window->windowStates() & Qt::WindowMaximized)) return;
            if (auto* now = toplevelOf(*window)) xdg_toplevel_unset_maximized(now);
        });
    }

    void resized() {
        if (!fixed()) return;
        const QSize size = window_.size();
        if (size != own() && !window_.isMaximized()) askBack(size);
        centre();
    }

    // Full screen and tiled, Wayland lets the window be smaller than the
    // configure's size: it takes its own back at once, before it is drawn
    // (the geometry is the surface's state at its next commit), and the
    // compositor never sees the other size. A window manager on X that
    // refuses answers at once with the same size again, which is not asked
    // back a second time; the same size given later (weston's maximise key
    // pressed again) is.
    void askBack(QSize size) {
        if (!onWayland()) {
            if (size == stretchedSize_ && stretchedAt_.isValid() && stretchedAt_.elapsed() < kRefusalMs) return;
            stretchedSize_ = size;
            stretchedAt_.start();
            askXBack();
            return;
        }
        window_.resize(own());
    }

    // Asked of the X server alone, not through Qt, which would take the
    // size as the window's at once: the widget keeps the size the window
    // has until the manager's answer says otherwise, and a refusal leaves
    // the content centred in the larger window.
    void askXBack() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QWindow* handle = window_.windowHandle();
        const QPlatformWindow* platform = handle ? handle->handle() : nullptr;
        if (x11 == nullptr || platform == nullptr) return;
        const QSize size = platform->windowMinimumSize();
        const std::uint32_t values[] = {std::uint32_t(size.width()), std::uint32_t(size.height())};
        xcb_configure_window(x11->connection(), std::uint32_t(handle->winId()),
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(x11->connection());
    }

    // In a window larger than its own size, the content stands in the
    // middle: the children a window places itself are moved (a layout
    // would place them across the larger window).
    void centre() {
        if (window_.layout() != nullptr) return;
        const QSize extra = window_.size() - own();
        const QPoint offset(std::max(0, extra.width() / 2), std::max(0, extra.height() / 2));
        if (offset == offset_) return;
        const QPoint by = offset - offset_;
        offset_ = offset;
        for (QWidget* child : window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow()) child->move(child->pos() + by);
    }

    QWidget& window_;
    QPointer<QWindow> handle_;
    const xdg_toplevel* lifted_ = nullptr;  // the toplevel whose limits are the guard's
    QSize limits_;                          // the limits given it
    QPoint offset_;                         // where the content stands from the top-left
    QSize stretchedSize_;                   // on X, the size last asked back from, and when
    QElapsedTimer stretchedAt_;
    static constexpr qint64 kRefusalMs = 500;
};

// Gives every top-level widget of fixed size its guard when first shown.
class FixedWindows final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->minimumSize() == widget->maximumSize() &&
            widget->findChild<QObject*>(QLatin1String(FixedSizeGuard::kName), Qt::FindDirectChildrenOnly) == nullptr)
            new FixedSizeGuard(*widget);
        return false;
    }
};

}  // namespace

void keepFixedWindowsAtTheirSize() { qApp->installEventFilter(new FixedWindows(qApp)); }

}  // namespace lht
