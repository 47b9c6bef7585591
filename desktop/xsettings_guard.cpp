#include "desktop/xsettings_guard.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <xcb/xcb.h>

#include "desktop/display_check.h"

namespace lht {
namespace {

const char kSettings[] = "_XSETTINGS_SETTINGS";

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
Owned<Reply> own(Reply* r) {
    return Owned<Reply>(r, &std::free);
}

// An atom's number where the server knows the name, else XCB_NONE.
xcb_atom_t existingAtom(xcb_connection_t* c, const std::string& name) {
    auto r = own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, std::uint16_t(name.size()), name.c_str()), nullptr));
    return r != nullptr ? r->atom : XCB_NONE;
}

// The type of the window's settings property where it is one Qt cannot
// read (not empty, of another type than its own), else XCB_NONE.
xcb_atom_t unreadableType(xcb_connection_t* c, xcb_window_t window, xcb_atom_t settings) {
    auto r = own(xcb_get_property_reply(c, xcb_get_property(c, 0, window, settings, settings, 0, 0), nullptr));
    if (r == nullptr || r->type == XCB_NONE || r->type == settings || r->bytes_after == 0) return XCB_NONE;
    return r->type;
}

// The atom's name as it may be printed.
std::string printableName(xcb_connection_t* c, xcb_atom_t atom) {
    auto r = own(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
    if (r == nullptr) return std::to_string(atom);
    return printableCut(
        std::string(xcb_get_atom_name_name(r.get()), std::size_t(xcb_get_atom_name_name_length(r.get()))));
}

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

class Guard final : public QAbstractNativeEventFilter {
public:
    explicit Guard(xcb_connection_t* c) : c_(c), settings_(existingAtom(c, kSettings)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* e = static_cast<const xcb_property_notify_event_t*>(message);
        if (settings_ == XCB_NONE) settings_ = existingAtom(c_, kSettings);
        if (e->atom != settings_ || e->state != XCB_PROPERTY_NEW_VALUE) return false;
        // Held from the look until Qt has read the property (its own grab
        // and ungrab of the same connection), and let go on the next pass
        // of the event loop where Qt does not read it.
        xcb_grab_server(c_);
        const bool unreadable = unreadableType(c_, e->window, settings_) != XCB_NONE;
        if (unreadable) {
            xcb_ungrab_server(c_);
            xcb_flush(c_);
            return true;
        }
        QTimer::singleShot(0, qApp, [c = c_] {
            xcb_ungrab_server(c);
            xcb_flush(c);
        });
        return false;
    }

private:
    xcb_connection_t* c_;
    xcb_atom_t settings_;
};

}  // namespace

bool checkXSettings() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool xcbNamed = platform != nullptr && std::strstr(platform, "xcb") != nullptr;
    if (!set("DISPLAY") || (!xcbNamed && (set("QT_QPA_PLATFORM") || set("WAYLAND_DISPLAY")))) return true;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c) != 0) {  // Qt says so itself (display_check.h)
        xcb_disconnect(c);
        return true;
    }
    std::string found;
    if (const xcb_atom_t settings = existingAtom(c, kSettings); settings != XCB_NONE) {
        // Qt reads the manager of every screen of the display.
        const int screens = xcb_setup_roots_length(xcb_get_setup(c));
        for (int i = 0; i < screens && found.empty(); ++i) {
            const xcb_atom_t selection = existingAtom(c, "_XSETTINGS_S" + std::to_string(i));
            if (selection == XCB_NONE) continue;
            auto owner = own(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
            if (owner == nullptr || owner->owner == XCB_NONE) continue;
            if (const xcb_atom_t type = unreadableType(c, owner->owner, settings); type != XCB_NONE)
                found = printableName(c, type);
        }
    }
    xcb_disconnect(c);
    if (found.empty()) return true;
    std::fprintf(stderr,
                 "量衡通：这个 X 显示的桌面设置（XSETTINGS）已损坏：_XSETTINGS_SETTINGS 属性的类型是 %s。\n"
                 "Qt 读取它时会一直等待，并让整个显示停住，所以不打开窗口。请重新启动桌面的设置服务"
                 "（或注销后重新登录）再运行。\n",
                 found.c_str());
    return false;
}

void guardXSettings() {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return;
    static Guard guard(x11->connection());
    qApp->installNativeEventFilter(&guard);
}

}  // namespace lht
