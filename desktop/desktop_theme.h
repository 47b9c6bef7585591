// The platform theme the program starts with, and its colours.
//
// On a GTK-based desktop (GNOME and its kin) Qt loads its GTK platform
// theme, which starts GTK before the first window: that doubles the time
// to the window and adds some 13 MB. What it gives this window is its
// colours and Qt's own button texts; the window has no file dialogs and no
// menus, its font size is fixed, and its buttons say "确定" themselves. So
// where the user has not chosen a theme (QT_QPA_PLATFORMTHEME), the program
// starts with Qt's own theme, and takes the desktop's dark colours itself,
// following the desktop's switch between light and dark while it runs.
#pragma once

#include <QByteArrayView>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QFileSystemWatcher;

namespace lht {

class XSettingsWatch;

// Whether XDG_CURRENT_DESKTOP (colon-separated names, any case) names a
// desktop for which Qt picks its GTK theme: "GNOME", "ubuntu:GNOME",
// "X-Cinnamon", "XFCE", "MATE" do; "KDE", "" do not.
bool gtkDesktop(QByteArrayView xdgCurrentDesktop);

// Call before the application object is made. Returns true when it has
// turned Qt's GTK theme off: the desktop is GTK-based and
// QT_QPA_PLATFORMTHEME is not set (a theme the user sets always wins).
bool preferQtTheme();

// "Adwaita-dark", "Adwaita:dark" (GTK_THEME's form of a dark variant),
// "Yaru-Dark"; not "Adwaita", not "darkroom".
bool darkThemeName(const QString& name);

// Where GTK 3 reads the user's settings.ini: gtk-3.0/settings.ini in
// GLib's user configuration folder (XDG_CONFIG_HOME, else HOME's .config,
// else .config in the home the password database gives).
QString userGtkSettingsIni();

// The portal's color-scheme, taken only as the portal defines it: a uint32
// (0 no preference, 1 dark, 2 light). A string "1", a boolean, an int32 or
// a 64-bit number is no setting.
std::optional<uint> portalColorScheme(const QVariant& value);

// What the desktop says about dark colours, from each place it says it.
// Unset members are places that have said nothing (yet).
struct DesktopColourSettings {
    std::optional<QString> gtkThemeVariable;  // GTK_THEME: fixed for the session, wins
    std::optional<uint> portalColorScheme;    // 0 no preference, 1 dark, 2 light
    std::optional<bool> qtSaysDark;           // Qt's own colour scheme, where it knows one
    std::optional<QString> xsettingsTheme;    // XSETTINGS Net/ThemeName, where a manager gives one
    std::optional<QString> portalGtkTheme;    // the portal's org.gnome.desktop.interface gtk-theme
    std::optional<QString> iniTheme;          // gtk-3.0/settings.ini gtk-theme-name
    bool iniPrefersDark = false;              // gtk-3.0/settings.ini gtk-application-prefer-dark-theme

    // GTK_THEME; else the portal's colour scheme when it is 1 or 2; else
    // Qt's scheme; else, as GTK 3 takes each of its settings from where it
    // finds it, dark where settings.ini prefers dark or the GTK theme's
    // name is a dark one: the name from XSETTINGS where a manager gives
    // one, else from the portal, else from settings.ini. Light when
    // nothing says dark (the portal's 0 too).
    bool dark() const;
};

// Follows the desktop's light or dark setting while the program runs:
// applies darkPalette() (dark_palette.h) when it turns dark, and the
// palette the program started with when it turns light again (as the
// program took it from the platform theme, so that it is the theme's
// palette of that moment). Dark
// colours the platform theme gives itself are kept. Widgets follow through
// QEvent::PaletteChange.
//
// Where it reads, by Qt version:
//  - Qt 6.5 and later: the colour scheme the platform theme reports
//    (QStyleHints::colorScheme). KDE's theme and the GTK theme give one;
//    Qt's generic theme, which the program starts with on GTK-based
//    desktops, gives none (read in Qt 6.4 and 6.8).
//  - Every version, with the program's own colours (preferQtTheme()
//    returned true): GTK_THEME, the settings portal
//    (org.freedesktop.portal.Settings, where a session bus runs:
//    asynchronously, and its SettingChanged signal), the XSETTINGS
//    manager's Net/ThemeName (on X11) and ~/.config/gtk-3.0/settings.ini.
//    Qt has no reader of these that gives the same answer at the same
//    cost: its portal listener is in its GNOME theme, which Qt loads only
//    where the GTK theme is missing, and which (as read in Qt 6.8) reads
//    nothing at start, leaves color-scheme aside and takes any theme name
//    holding "dark" as dark; its XSETTINGS reader is the xcb plugin's own
//    and reads no theme name; and the GTK theme doubles the time to the
//    window (bench/README.md).
// Otherwise (the user's theme, KDE) the platform theme gives the colours.
class DesktopColours final : public QObject {
    Q_OBJECT
public:
    // Needs the application object. Sends the portal's reads and applies
    // what is known at once (GTK_THEME, XSETTINGS, settings.ini).
    explicit DesktopColours(bool ownColours, QObject* parent = nullptr);
    ~DesktopColours() override;

    // Waits for the portal's first answers (until 100 ms after they were
    // asked for at most; the bus daemon answers at once where no portal is
    // installed) and applies those that came. Call before showing the
    // window, so that it does not open light and turn dark. Answers that
    // come later (a portal the bus starts on demand takes longer) are
    // applied from the event loop when they come.
    void settle();

    // What it has read so far; tests/desktop/desktop_reader.cpp prints it
    // for the test that holds it against GTK's own reading.
    const DesktopColourSettings& settings() const { return settings_; }

private slots:
    // org.freedesktop.portal.Settings.SettingChanged(s namespace, s key, v value),
    // from whoever sent it: taken where the sender owns the portal's name.
    void portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value,
                              const QDBusMessage& message);
    // org.freedesktop.DBus.NameOwnerChanged(s name, s old owner, s new owner)
    void portalOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner,
                            const QDBusMessage& message);

private:
    void followQtScheme();
    void readPortal();
    void takePortalRead(const QDBusMessage& reply, const QString& group, const QString& key);
    void takePortalSetting(const QString& group, const QString& key, const QVariant& value);
    void watchSettingsIni();
    void rearmSettingsIni();
    void readSettingsIni();
    void applyDarkOrLight();

    DesktopColourSettings settings_;
    QPalette light_;
    bool applied_ = false;
    QString iniPath_;
    QFileSystemWatcher* iniWatcher_ = nullptr;
    std::unique_ptr<XSettingsWatch> xsettings_;
    class PortalReads;
    std::unique_ptr<PortalReads> portalReads_;
    QString portalOwner_;  // the unique bus name of the portal's owner, once known
};

}  // namespace lht
