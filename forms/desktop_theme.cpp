#include "forms/desktop_theme.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <functional>
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QStyleHints>
#endif
#ifdef LHT_HAVE_XCB
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace lht {
namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kGtkTheme = QStringLiteral("gtk-theme");
// Longest wait for a portal's answer; where none runs the bus daemon
// answers at once.
constexpr int kPortalTimeoutMs = 200;

// The value of a portal answer, which comes wrapped in one variant, or in
// two from older portals.
QVariant unwrapped(QVariant v) {
    while (v.canConvert<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
    return v;
}

bool isDark(const QPalette& p) { return p.color(QPalette::Window).lightness() < 128; }

// "true" or "1", as GLib's key files read a boolean.
bool iniTrue(const QString& value) {
    return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1");
}

}  // namespace

bool gtkDesktop(QByteArrayView xdgCurrentDesktop) {
    static constexpr const char* kGtkDesktops[] = {"GNOME", "X-CINNAMON", "UNITY", "MATE", "XFCE", "LXDE"};
    const QByteArrayList names = xdgCurrentDesktop.toByteArray().split(':');
    for (const QByteArray& name : names)
        for (const char* gtk : kGtkDesktops)
            if (name.compare(gtk, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool darkThemeName(const QString& name) {
    return name.endsWith(QLatin1String("-dark"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(":dark"), Qt::CaseInsensitive);
}

bool preferQtTheme() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME") || !gtkDesktop(qgetenv("XDG_CURRENT_DESKTOP")))
        return false;
    // Qt then loads its generic theme, not the GTK plugin.
    QGuiApplication::setDesktopSettingsAware(false);
    return true;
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

bool DesktopColourSettings::dark() const {
    if (gtkThemeVariable) return darkThemeName(*gtkThemeVariable);
    if (portalColorScheme == 1u) return true;
    if (portalColorScheme == 2u) return false;
    if (qtSaysDark) return *qtSaysDark;
    if (xsettingsTheme) return darkThemeName(*xsettingsTheme);
    if (portalGtkTheme) return darkThemeName(*portalGtkTheme);
    return iniPrefersDark || (iniTheme && darkThemeName(*iniTheme));
}

// The XSETTINGS manager's settings on the program's X connection: read at
// start, again on each PropertyNotify of _XSETTINGS_SETTINGS on the
// manager's window, and from the new manager when one announces itself
// (a MANAGER message on the root window, whose structure events Qt already
// selects). Reports Net/ThemeName, or nothing while no manager runs.
#ifdef LHT_HAVE_XCB
class XSettingsWatch final : public QAbstractNativeEventFilter {
public:
    using Report = std::function<void(std::optional<QString>)>;

    static std::unique_ptr<XSettingsWatch> onX11(Report report) {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
        return std::unique_ptr<XSettingsWatch>(new XSettingsWatch(x11->connection(), std::move(report)));
    }
    ~XSettingsWatch() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* e = static_cast<const xcb_property_notify_event_t*>(message);
            if (owner_ != XCB_NONE && e->window == owner_ && e->atom == settingsAtom_) read();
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

private:
    XSettingsWatch(xcb_connection_t* c, Report report) : c_(c), report_(std::move(report)) {
        // The selection of the screen DISPLAY names (":0.1" is screen 1).
        const QByteArray display = qgetenv("DISPLAY");
        const qsizetype dot = display.lastIndexOf('.');
        const int screen = dot > display.lastIndexOf(':') ? display.mid(dot + 1).toInt() : 0;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < screen && it.rem > 1; ++i) xcb_screen_next(&it);
        root_ = it.data->root;
        const QByteArray selection = "_XSETTINGS_S" + QByteArray::number(screen);
        // The three names asked for at once: one round trip.
        const xcb_intern_atom_cookie_t cookies[] = {
            xcb_intern_atom(c_, 0, selection.size(), selection.constData()),
            xcb_intern_atom(c_, 0, std::strlen("_XSETTINGS_SETTINGS"), "_XSETTINGS_SETTINGS"),
            xcb_intern_atom(c_, 0, std::strlen("MANAGER"), "MANAGER")};
        xcb_atom_t* atoms[] = {&selectionAtom_, &settingsAtom_, &managerAtom_};
        for (int i = 0; i < 3; ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c_, cookies[i], nullptr);
            if (reply != nullptr) *atoms[i] = reply->atom;
            std::free(reply);
        }
        qApp->installNativeEventFilter(this);
        findManager();
    }

    void findManager() {
        xcb_get_selection_owner_reply_t* reply =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selectionAtom_), nullptr);
        owner_ = reply != nullptr ? reply->owner : XCB_NONE;
        std::free(reply);
        if (owner_ == XCB_NONE) {
            report_(std::nullopt);
            return;
        }
        // The same mask Qt gives the manager's window for its own settings.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c_, owner_, XCB_CW_EVENT_MASK, &mask);
        read();
    }

    void read() {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, owner_, settingsAtom_, settingsAtom_, 0, 1u << 20), nullptr);
        if (reply == nullptr) {
            report_(std::nullopt);
            return;
        }
        const QByteArray data(static_cast<const char*>(xcb_get_property_value(reply)),
                              xcb_get_property_value_length(reply));
        std::free(reply);
        report_(themeName(data));
    }

    // Net/ThemeName out of the _XSETTINGS_SETTINGS property: a byte order
    // (0 least significant byte first), 3 bytes unused, a serial, the
    // number of settings, then per setting its type (0 integer, 1 string,
    // 2 colour), a byte unused, the name's length (16 bits), the name
    // padded to 4 bytes, a serial, and the value: 4 bytes; a length and
    // the text padded to 4; 8 bytes. An empty name where the manager
    // holds none, nothing where the property cannot be read.
    static std::optional<QString> themeName(const QByteArray& data) {
        if (data.size() < 12) return std::nullopt;
        const bool msb = data[0] != 0;
        const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
        const qsizetype size = data.size();
        const auto card = [&](qsizetype at, int width) -> quint32 {
            quint32 v = 0;
            for (int i = 0; i < width; ++i) {
                const int shift = msb ? 8 * (width - 1 - i) : 8 * i;
                v |= quint32(bytes[at + i]) << shift;
            }
            return v;
        };
        const auto padded = [](quint32 n) { return (qsizetype(n) + 3) & ~qsizetype(3); };
        const quint32 count = card(8, 4);
        qsizetype at = 12;
        for (quint32 i = 0; i < count && at + 8 <= size; ++i) {
            const uchar type = bytes[at];
            const quint32 nameLength = card(at + 2, 2);
            const qsizetype nameAt = at + 4;
            at = nameAt + padded(nameLength) + 4;  // the name and the serial
            if (at > size) break;
            const QByteArray name = data.mid(nameAt, nameLength);
            if (type == 0) {
                at += 4;
            } else if (type == 1) {
                if (at + 4 > size) break;
                const quint32 length = card(at, 4);
                if (at + 4 + qsizetype(length) > size) break;
                if (name == "Net/ThemeName") return QString::fromUtf8(data.mid(at + 4, length));
                at += 4 + padded(length);
            } else if (type == 2) {
                at += 8;
            } else {
                break;
            }
        }
        return QString();
    }

    xcb_connection_t* c_;
    Report report_;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t owner_ = XCB_NONE;
    xcb_atom_t selectionAtom_ = XCB_NONE;
    xcb_atom_t settingsAtom_ = XCB_NONE;
    xcb_atom_t managerAtom_ = XCB_NONE;
};
#else
class XSettingsWatch {
public:
    using Report = std::function<void(std::optional<QString>)>;
    static std::unique_ptr<XSettingsWatch> onX11(const Report&) { return nullptr; }
};
#endif

// The portal's first answers, asked for both at once.
class DesktopColours::PortalReads {
public:
    QDBusPendingCall scheme;
    QDBusPendingCall gtkTheme;
};

DesktopColours::DesktopColours(bool ownColours, QObject* parent) : QObject(parent), light_(QApplication::palette()) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const auto takeScheme = [this](Qt::ColorScheme scheme) {
        if (scheme == Qt::ColorScheme::Unknown) settings_.qtSaysDark.reset();
        else settings_.qtSaysDark = scheme == Qt::ColorScheme::Dark;
    };
    takeScheme(QGuiApplication::styleHints()->colorScheme());
    // Queued: a platform theme's new palette is in place by then.
    connect(
        QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
        [this, takeScheme](Qt::ColorScheme s) {
            takeScheme(s);
            follow();
        },
        Qt::QueuedConnection);
#endif
    if (ownColours) {
        if (qEnvironmentVariableIsSet("GTK_THEME")) settings_.gtkThemeVariable = qEnvironmentVariable("GTK_THEME");
        readPortal();
        xsettings_ = XSettingsWatch::onX11([this](std::optional<QString> theme) {
            settings_.xsettingsTheme = std::move(theme);
            follow();
        });
        watchSettingsIni();
    }
    follow();
}

DesktopColours::~DesktopColours() = default;

void DesktopColours::readPortal() {
    // Without a session bus libdbus would try to launch one: ask only where
    // the desktop has one, and never start the portal for this.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Listening first, so that no change between the read and the answer is
    // lost. QtDBus connects a bus signal to a slot by its signature only.
    bus.connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    const auto read = [&bus](const QString& group, const QString& key) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("Read"));
        call.setAutoStartService(false);
        call << group << key;
        return bus.asyncCall(call, kPortalTimeoutMs);
    };
    portalReads_ =
        std::make_unique<PortalReads>(PortalReads{read(kAppearance, kColorScheme), read(kGnomeInterface, kGtkTheme)});
    // Taken from the event loop unless settle() takes them first.
    auto* watcher = new QDBusPendingCallWatcher(portalReads_->gtkTheme, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        settle();
    });
}

void DesktopColours::settle() {
    if (!portalReads_) return;
    const std::unique_ptr<PortalReads> reads = std::move(portalReads_);
    for (auto [call, group, key] : {std::tuple{reads->scheme, kAppearance, kColorScheme},
                                    std::tuple{reads->gtkTheme, kGnomeInterface, kGtkTheme}}) {
        call.waitForFinished();
        const QDBusMessage reply = call.reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            takePortalSetting(group, key, unwrapped(reply.arguments().constFirst()));
    }
    follow();
}

void DesktopColours::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    takePortalSetting(group, key, unwrapped(value.variant()));
    follow();
}

void DesktopColours::takePortalSetting(const QString& group, const QString& key, const QVariant& value) {
    if (group == kAppearance && key == kColorScheme && value.canConvert<uint>())
        settings_.portalColorScheme = value.toUInt();
    else if (group == kGnomeInterface && key == kGtkTheme && value.canConvert<QString>())
        settings_.portalGtkTheme = value.toString();
}

// The user's GTK 3 settings file, followed through its folder too: an
// editor that saves by renaming replaces the file being watched.
void DesktopColours::watchSettingsIni() {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/gtk-3.0");
    iniPath_ = folder + QStringLiteral("/settings.ini");
    auto* watcher = new QFileSystemWatcher(this);
    const auto watch = [this, watcher, folder] {
        for (const QString& path : {folder, iniPath_})
            if (!watcher->files().contains(path) && !watcher->directories().contains(path) && QFileInfo::exists(path))
                watcher->addPath(path);
    };
    watch();
    const auto changed = [this, watch] {
        watch();
        readSettingsIni();
        follow();
    };
    connect(watcher, &QFileSystemWatcher::fileChanged, this, changed);
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    readSettingsIni();
}

// gtk-theme-name and gtk-application-prefer-dark-theme of its [Settings].
void DesktopColours::readSettingsIni() {
    settings_.iniTheme.reset();
    settings_.iniPrefersDark = false;
    QFile file(iniPath_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    bool inSettings = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inSettings = line == QLatin1String("[Settings]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inSettings || eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("gtk-theme-name")) settings_.iniTheme = value;
        else if (key == QLatin1String("gtk-application-prefer-dark-theme")) settings_.iniPrefersDark = iniTrue(value);
    }
}

void DesktopColours::follow() {
    const bool dark = settings_.dark();
    if (dark == applied_) return;
    // Dark colours the platform theme gives itself are left as they are.
    if (dark && isDark(QApplication::palette())) return;
    QApplication::setPalette(dark ? darkPalette() : light_);
    applied_ = dark;
}

}  // namespace lht
