#include "forms/desktop_theme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>

namespace lht {
namespace {

// The desktops for which Qt picks its GTK theme (as XDG_CURRENT_DESKTOP
// names them, colon-separated).
bool gtkDesktop() {
    static constexpr const char* kGtkDesktops[] = {"GNOME", "X-CINNAMON", "UNITY", "MATE", "XFCE", "LXDE"};
    const QByteArrayList names = qgetenv("XDG_CURRENT_DESKTOP").split(':');
    for (const QByteArray& name : names)
        for (const char* gtk : kGtkDesktops)
            if (name.compare(gtk, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// "Adwaita-dark", "Adwaita:dark" (GTK_THEME's form of a dark variant).
bool darkThemeName(const QString& name) {
    return name.endsWith(QLatin1String("-dark"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(":dark"), Qt::CaseInsensitive);
}

// One setting read from the desktop's settings portal, if it is running
// (it is not started for this); an invalid value otherwise.
QVariant portalSetting(const QDBusConnection& bus, const QString& group, const QString& key) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call.setAutoStartService(false);
    call << group << key;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 200);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    // The value comes wrapped in one variant, or in two from older portals.
    QVariant v = reply.arguments().constFirst();
    while (v.canConvert<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
    return v;
}

}  // namespace

bool preferQtTheme() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME") || !gtkDesktop()) return false;
    // Qt then loads its generic theme, not the GTK plugin.
    QGuiApplication::setDesktopSettingsAware(false);
    return true;
}

bool desktopPrefersDark() {
    if (qEnvironmentVariableIsSet("GTK_THEME")) return darkThemeName(qEnvironmentVariable("GTK_THEME"));
    // Without a session bus libdbus would try to launch one: ask only where
    // the desktop has one.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return false;
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    // org.freedesktop.appearance color-scheme: 0 no preference, 1 dark, 2 light.
    const QVariant scheme =
        portalSetting(bus, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"));
    if (scheme.isValid()) {
        if (scheme.toUInt() == 1) return true;
        if (scheme.toUInt() == 2) return false;
    }
    const QVariant gtkTheme =
        portalSetting(bus, QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("gtk-theme"));
    return gtkTheme.isValid() && darkThemeName(gtkTheme.toString());
}

QPalette darkPalette() {
    // Button and window colour; Qt derives the shades, light text and black
    // base from them. The base and the selection are set apart.
    QPalette p(QColor(60, 60, 60), QColor(50, 50, 50));
    p.setColor(QPalette::Base, QColor(36, 36, 36));
    p.setColor(QPalette::AlternateBase, QColor(44, 44, 44));
    p.setColor(QPalette::Text, QColor(240, 240, 240));
    p.setColor(QPalette::WindowText, QColor(240, 240, 240));
    p.setColor(QPalette::ButtonText, QColor(240, 240, 240));
    p.setColor(QPalette::ToolTipBase, QColor(60, 60, 60));
    p.setColor(QPalette::ToolTipText, QColor(240, 240, 240));
    p.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    p.setColor(QPalette::Highlight, QColor(42, 110, 200));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::Link, QColor(130, 170, 255));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(130, 130, 130));
    return p;
}

}  // namespace lht
