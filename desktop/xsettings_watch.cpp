#include "desktop/xsettings_watch.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "desktop/xsettings.h"

namespace lht {

std::unique_ptr<XSettingsWatch> XSettingsWatch::onX11(Report report) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
    return std::unique_ptr<XSettingsWatch>(new XSettingsWatch(x11->connection(), std::move(report)));
}

// Uses qApp, so the watch must be destroyed before the application object.
XSettingsWatch::~XSettingsWatch() { qApp->removeNativeEventFilter(this); }

bool XSettingsWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* e = static_cast<const xcb_property_notify_event_t*>(message);
        if (owner_ != XCB_NONE && e->window == owner_ && e->atom == settingsAtom_) read(askProperty());
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* e = static_cast<const xcb_client_message_event_t*>(message);
        if (e->type == managerAtom_ && e->format == 32 && e->data.data32[1] == selectionAtom_) findManager();
        break;
    }
    case XCB_DESTROY_NOTIFY:
        if (owner_ != XCB_NONE && static_cast<const xcb_destroy_notify_event_t*>(message)->window == owner_) {
            owner_ = XCB_NONE;
            report_(std::nullopt);
        }
        break;
    default: break;
    }
    return false;
}

XSettingsWatch::XSettingsWatch(xcb_connection_t* c, Report report) : c_(c), report_(std::move(report)) {
    // The selection of the screen DISPLAY names (":0.1" is screen 1).
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    // ":0.1" gives 1. In "my.host:0" the dot precedes the colon, and without DISPLAY both indexes
    // are -1, so each gives 0.
    const int screen = dot > display.lastIndexOf(':') ? display.mid(dot + 1).toInt() : 0;
    const QByteArray selection = "_XSETTINGS_S" + QByteArray::number(screen);
    // The three names asked for at once: one round trip.
    const xcb_intern_atom_cookie_t cookies[] = {
        xcb_intern_atom(c_, 0, selection.size(), selection.constData()),
        xcb_intern_atom(c_, 0, std::strlen("_XSETTINGS_SETTINGS"), "_XSETTINGS_SETTINGS"),
        xcb_intern_atom(c_, 0, std::strlen("MANAGER"), "MANAGER")};
    // Same order as the cookies; a failed lookup leaves its atom at XCB_NONE.
    xcb_atom_t* atoms[] = {&selectionAtom_, &settingsAtom_, &managerAtom_};
    for (int i = 0; i < 3; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c_, cookies[i], nullptr);
        if (reply != nullptr) *atoms[i] = reply->atom;
        std::free(reply);
    }
    qApp->installNativeEventFilter(this);
    findManager();
}

void XSettingsWatch::findManager() {
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selectionAtom_), nullptr);
    owner_ = reply != nullptr ? reply->owner : XCB_NONE;
    std::free(reply);
    // A window of this connection's own (any client can name one the
    // owner) is no manager, and its events are Qt's to choose.
    const xcb_setup_t* setup = xcb_get_setup(c_);
    if (owner_ != XCB_NONE && (owner_ & ~setup->resource_id_mask) == setup->resource_id_base) owner_ = XCB_NONE;
    if (owner_ == XCB_NONE) {
        report_(std::nullopt);
        return;
    }
    // Event masks are per client: the mask set here is this connection's,
    // which Qt shares (it selects these events on the manager's window for
    // its own settings). Added to, never replaced.
    // The property is asked for with the attributes: one round trip.
    const uint32_t wanted = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    const xcb_get_window_attributes_cookie_t asked = xcb_get_window_attributes(c_, owner_);
    const xcb_get_property_cookie_t property = askProperty();
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(c_, asked, nullptr);
    if (attributes != nullptr) {
        const uint32_t mask = attributes->your_event_mask | wanted;
        if (mask != attributes->your_event_mask) xcb_change_window_attributes(c_, owner_, XCB_CW_EVENT_MASK, &mask);
        std::free(attributes);
    }
    read(property);  // nothing where the window is gone already
}

// The whole property, as GTK reads it.
xcb_get_property_cookie_t XSettingsWatch::askProperty() {
    return xcb_get_property(c_, 0, owner_, settingsAtom_, settingsAtom_, 0, UINT32_MAX / 4);
}

// Only as the protocol has it: of its own type, in bytes (format 8).
void XSettingsWatch::read(xcb_get_property_cookie_t cookie) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c_, cookie, nullptr);
    if (reply == nullptr || reply->type != settingsAtom_ || reply->format != 8) {
        std::free(reply);
        report_(std::nullopt);
        return;
    }
    const std::span<const unsigned char> value(static_cast<const unsigned char*>(xcb_get_property_value(reply)),
                                               std::size_t(std::max(0, xcb_get_property_value_length(reply))));
    std::optional<std::string> theme = xsettingsThemeName(value);
    std::free(reply);
    report_(std::move(theme));
}

}  // namespace lht
