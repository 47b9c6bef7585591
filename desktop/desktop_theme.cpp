#include "desktop/desktop_theme.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include <glib.h>

#include "desktop/dark_palette.h"
#include "desktop/gtk_settings_ini.h"
#include "desktop/session_bus.h"
#include "desktop/settings_file.h"
#include "desktop/xsettings_watch.h"
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QGuiApplication>
#include <QStyleHints>
#endif

namespace lht {
namespace {

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kPortalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kGnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString kGtkTheme = QStringLiteral("gtk-theme");
// Longest wait for the portal's first answers before the window is shown
// (a running portal answers in a few milliseconds; one the bus starts on
// demand takes longer, and is followed when it answers); where none is
// installed the bus daemon answers at once.
constexpr int kPortalSettleMs = 100;

// The value of a portal answer, which comes wrapped in one variant, or in
// two from older portals.
QVariant unwrapped(QVariant v) {
    while (v.metaType() == QMetaType::fromType<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
    return v;
}

// A connection the program cannot make is said on stderr: what then does
// not follow the desktop is known.
void reportUnconnected(bool connected, const char* what) {
    if (!connected) std::fprintf(stderr, "量衡通: could not connect %s\n", what);
}
void reportUnconnected(const QMetaObject::Connection& connection, const char* what) {
    reportUnconnected(bool(connection), what);
}

// The parsers' texts are UTF-8 bytes as the desktop gave them. Bytes that
// are not UTF-8 name no theme GTK finds: the empty name, which is no dark one.
std::optional<QString> fromUtf8(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    if (!g_utf8_validate(text->data(), gssize(text->size()), nullptr)) return QString();
    return QString::fromUtf8(text->data(), qsizetype(text->size()));
}

bool isDark(const QPalette& p) { return p.color(QPalette::Window).lightness() < 128; }

}  // namespace

std::optional<uint> portalColorScheme(const QVariant& value) {
    if (value.metaType() != QMetaType::fromType<uint>()) return std::nullopt;
    return value.toUInt();
}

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

QString userGtkSettingsIni() {
    return QFile::decodeName(g_get_user_config_dir()) + QStringLiteral("/gtk-3.0/settings.ini");
}

bool preferQtTheme() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME") || !gtkDesktop(qgetenv("XDG_CURRENT_DESKTOP")))
        return false;
    // Qt then loads its generic theme, not the GTK plugin.
    QGuiApplication::setDesktopSettingsAware(false);
    return true;
}

bool DesktopColourSettings::dark() const {
    if (gtkThemeVariable) return darkThemeName(*gtkThemeVariable);
    if (portalColorScheme == 1u) return true;
    if (portalColorScheme == 2u) return false;
    if (qtSaysDark) return *qtSaysDark;
    // GTK's own settings, each from where GTK takes it: the theme's name
    // from the XSETTINGS manager where it gives one, the preference for
    // dark from settings.ini whatever the manager says.
    const std::optional<QString>& theme = xsettingsTheme ? xsettingsTheme : portalGtkTheme ? portalGtkTheme : iniTheme;
    return iniPrefersDark || (theme && darkThemeName(*theme));
}

// The portal's first answers, asked for both at once. Each is taken once:
// by settle() where it has come by then, else when it comes.
class DesktopColours::PortalReads {
public:
    struct Read {
        QDBusPendingCall call;
        QString group;
        QString key;
        bool taken = false;
    };
    std::array<Read, 2> reads;
    QDeadlineTimer settleBy;
};

DesktopColours::DesktopColours(bool ownColours, QObject* parent) : QObject(parent), light_(QApplication::palette()) {
    followQtScheme();
    if (ownColours) {
        if (qEnvironmentVariableIsSet("GTK_THEME")) settings_.gtkThemeVariable = qEnvironmentVariable("GTK_THEME");
        readPortal();
        xsettings_ = XSettingsWatch::onX11([this](const std::optional<std::string>& theme) {
            settings_.xsettingsTheme = fromUtf8(theme);
            applyDarkOrLight();
        });
        watchSettingsIni();
    }
    applyDarkOrLight();
}

// The platform theme's colour scheme, from Qt 6.5; Qt 6.4 reports none.
void DesktopColours::followQtScheme() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    const auto takeScheme = [this](Qt::ColorScheme scheme) {
        if (scheme == Qt::ColorScheme::Unknown) settings_.qtSaysDark.reset();
        else settings_.qtSaysDark = scheme == Qt::ColorScheme::Dark;
    };
    takeScheme(QGuiApplication::styleHints()->colorScheme());
    // Queued: a platform theme's new palette is in place by then.
    reportUnconnected(connect(
                          QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
                          [this, takeScheme](Qt::ColorScheme s) {
                              takeScheme(s);
                              applyDarkOrLight();
                          },
                          Qt::QueuedConnection),
                      "to Qt's colour scheme");
#endif
}

DesktopColours::~DesktopColours() = default;

void DesktopColours::readPortal() {
    // Without a session bus libdbus would try to launch one: ask only where
    // the desktop has one that answers (replaceSilentSessionBus() replaces
    // one that does not).
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || sessionBusReplaced()) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    reportUnconnected(bus.isConnected(), "to the session bus");
    if (!bus.isConnected()) return;
    // QtDBus connects a bus signal to a slot by its signature only, and
    // only where each of its types is a registered meta type.
    qRegisterMetaType<QDBusVariant>();
    // Listening first, so that no change between the read and the answer is
    // lost. QtDBus would look up a named sender's owner with a call that
    // blocks until the bus answers: the signals are taken from any sender,
    // and those of others than the portal's owner dropped, the owner being
    // asked for without waiting, and followed as it changes.
    reportUnconnected(bus.connect(QString(), kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"), this,
                                  SLOT(portalSettingChanged(QString, QString, QDBusVariant, QDBusMessage))),
                      "to the settings portal's SettingChanged");
    reportUnconnected(
        bus.connect(QString(), kBusPath, kBusService, QStringLiteral("NameOwnerChanged"), {kPortalService}, QString(),
                    this, SLOT(portalOwnerChanged(QString, QString, QString, QDBusMessage))),
        "to the settings portal's owner");
    QDBusMessage owner =
        QDBusMessage::createMethodCall(kBusService, kBusPath, kBusService, QStringLiteral("GetNameOwner"));
    owner << kPortalService;
    auto* ownerWatcher = new QDBusPendingCallWatcher(bus.asyncCall(owner), this);
    reportUnconnected(connect(ownerWatcher, &QDBusPendingCallWatcher::finished, this,
                              [this, ownerWatcher] {
                                  ownerWatcher->deleteLater();
                                  const QDBusMessage reply = ownerWatcher->reply();
                                  if (portalOwner_.isEmpty() && reply.type() == QDBusMessage::ReplyMessage &&
                                      !reply.arguments().isEmpty())
                                      portalOwner_ = reply.arguments().constFirst().toString();
                              }),
                      "to the settings portal's owner");
    // The portal is started by the bus where it is not running yet: its
    // answer then comes later than settle() waits, and is taken then.
    const auto read = [&bus](const QString& group, const QString& key) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("Read"));
        call << group << key;
        return PortalReads::Read{bus.asyncCall(call), group, key};
    };
    portalReads_ = std::make_unique<PortalReads>(PortalReads{
        {read(kAppearance, kColorScheme), read(kGnomeInterface, kGtkTheme)}, QDeadlineTimer(kPortalSettleMs)});
    for (PortalReads::Read& r : portalReads_->reads) {
        auto* watcher = new QDBusPendingCallWatcher(r.call, this);
        reportUnconnected(connect(watcher, &QDBusPendingCallWatcher::finished, this,
                                  [this, watcher, &r] {
                                      watcher->deleteLater();
                                      if (r.taken) return;
                                      takePortalRead(r.call.reply(), r.group, r.key);
                                      r.taken = true;
                                      applyDarkOrLight();
                                  }),
                          "to the settings portal's answer");
    }
}

void DesktopColours::settle() {
    if (!portalReads_) return;
    auto& reads = portalReads_->reads;
    const auto answered = [&reads] {
        return std::all_of(reads.begin(), reads.end(), [](const auto& r) { return r.call.isFinished(); });
    };
    // The answers are received on QtDBus's own thread.
    while (!answered() && !portalReads_->settleBy.hasExpired()) QThread::usleep(250);
    for (PortalReads::Read& r : reads) {
        if (r.taken || !r.call.isFinished()) continue;
        takePortalRead(r.call.reply(), r.group, r.key);
        r.taken = true;
    }
    applyDarkOrLight();
}

void DesktopColours::takePortalRead(const QDBusMessage& reply, const QString& group, const QString& key) {
    if (reply.type() != QDBusMessage::ReplyMessage) return;
    // The bus routes the call to the name's owner: its answer names it.
    if (portalOwner_.isEmpty()) portalOwner_ = reply.service();
    if (!reply.arguments().isEmpty()) takePortalSetting(group, key, unwrapped(reply.arguments().constFirst()));
}

void DesktopColours::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value,
                                          const QDBusMessage& message) {
    // Before the owner is known nothing is lost: the reads, sent after
    // this listens, answer with what the portal holds then.
    if (portalOwner_.isEmpty() || message.service() != portalOwner_) return;
    takePortalSetting(group, key, unwrapped(value.variant()));
    applyDarkOrLight();
}

void DesktopColours::portalOwnerChanged(const QString& name, const QString&, const QString& newOwner,
                                        const QDBusMessage& message) {
    if (name == kPortalService && message.service() == kBusService) portalOwner_ = newOwner;
}

void DesktopColours::takePortalSetting(const QString& group, const QString& key, const QVariant& value) {
    if (group == kAppearance && key == kColorScheme) {
        // A value of another type leaves what the portal said before.
        if (const std::optional<uint> scheme = portalColorScheme(value)) settings_.portalColorScheme = scheme;
    } else if (group == kGnomeInterface && key == kGtkTheme && value.metaType() == QMetaType::fromType<QString>()) {
        settings_.portalGtkTheme = value.toString();
    }
}

// The user's GTK 3 settings file, followed through its folder too (an
// editor that saves by renaming replaces the file being watched), and
// through the nearest folder above that exists where the folder does not
// (gtk-3.0, or ~/.config itself, made or made again later). Changes that
// come together are read once.
void DesktopColours::watchSettingsIni() {
    iniPath_ = userGtkSettingsIni();
    iniWatcher_ = new QFileSystemWatcher(this);
    auto* readAfterChanges = new QTimer(this);
    readAfterChanges->setSingleShot(true);
    readAfterChanges->setInterval(10);
    const auto changed = [readAfterChanges] { readAfterChanges->start(); };
    reportUnconnected(connect(readAfterChanges, &QTimer::timeout, this,
                              [this] {
                                  rearmSettingsIni();
                                  readSettingsIni();
                                  applyDarkOrLight();
                              }),
                      "the settings.ini timer");
    reportUnconnected(connect(iniWatcher_, &QFileSystemWatcher::fileChanged, this, changed), "to settings.ini");
    reportUnconnected(connect(iniWatcher_, &QFileSystemWatcher::directoryChanged, this, changed),
                      "to settings.ini's folder");
    rearmSettingsIni();
    readSettingsIni();
}

// Watches settings.ini where it is a regular file, and the deepest folder
// on its path that exists; nothing else.
void DesktopColours::rearmSettingsIni() {
    QStringList wanted;
    if (QFileInfo(iniPath_).isFile()) wanted << iniPath_;
    QString folder = QFileInfo(iniPath_).path();
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).path();
        if (up == folder) break;
        folder = up;
    }
    wanted << folder;
    QStringList watched = iniWatcher_->files() + iniWatcher_->directories();
    for (const QString& path : watched)
        if (!wanted.contains(path)) iniWatcher_->removePath(path);
    for (const QString& path : wanted)
        if (!watched.contains(path) && !iniWatcher_->addPath(path))
            std::fprintf(stderr, "量衡通: could not watch %s for settings.ini\n", qPrintable(path));
}

void DesktopColours::readSettingsIni() {
    const std::optional<QByteArray> text = readSettingsFile(iniPath_, kSettingsFileCap);
    const GtkIniColours ini =
        text ? parseGtkSettingsIni(std::string_view(text->constData(), std::size_t(text->size()))) : GtkIniColours{};
    settings_.iniTheme = fromUtf8(ini.theme);
    settings_.iniPrefersDark = ini.prefersDark;
}

void DesktopColours::applyDarkOrLight() {
    const bool dark = settings_.dark();
    if (dark == applied_) return;
    // Dark colours the platform theme gives itself are left as they are.
    if (dark && isDark(QApplication::palette())) return;
    QApplication::setPalette(dark ? darkPalette() : light_);
    applied_ = dark;
}

}  // namespace lht
