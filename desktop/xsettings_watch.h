// The XSETTINGS manager's theme name, followed on the program's X connection.
#pragma once

#include <QAbstractNativeEventFilter>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace lht {

// The manager's settings are read at start, again on each PropertyNotify
// of _XSETTINGS_SETTINGS on the manager's window, and from the new manager
// when one announces itself (a MANAGER message on the root window, whose
// structure events Qt already selects). Reports the theme name GTK takes
// from the manager (xsettings.h), its bytes as the manager published them,
// or nothing where it gives none or no manager runs. A window of the
// program's own named as the manager is not read.
class XSettingsWatch final : public QAbstractNativeEventFilter {
public:
    using Report = std::function<void(std::optional<std::string>)>;

    // Null where the program is not on X11. Reports once before it returns.
    static std::unique_ptr<XSettingsWatch> onX11(Report report);
    ~XSettingsWatch() override;
    XSettingsWatch(const XSettingsWatch&) = delete;
    XSettingsWatch& operator=(const XSettingsWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    XSettingsWatch(xcb_connection_t* c, Report report);
    void findManager();
    xcb_get_property_cookie_t askProperty();
    void read(xcb_get_property_cookie_t cookie);

    xcb_connection_t* c_;
    Report report_;
    xcb_window_t owner_ = XCB_NONE;
    xcb_atom_t selectionAtom_ = XCB_NONE;
    xcb_atom_t settingsAtom_ = XCB_NONE;
    xcb_atom_t managerAtom_ = XCB_NONE;
};

}  // namespace lht
