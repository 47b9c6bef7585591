#include "desktop/desktop_theme.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <span>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "desktop/dark_palette.h"
#include "desktop/gtk_settings_ini.h"
#include "desktop/xsettings.h"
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
// Longest wait for the portal's first answers before the window is shown
// (a running portal answers in a few milliseconds; one the bus starts on
// demand takes longer, and is followed when it answers); where none is
// installed the bus daemon answers at once.
constexpr int kPortalSettleMs = 100;
// Longest wait for a bus that may not answer at all.
constexpr std::chrono::milliseconds kBusAnswerLimit{100};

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

// D-Bus Hello, the first call on a bus connection, as libdbus sends it
// (little-endian, serial 1, no body).
QByteArray helloMessage() {
    QByteArray m("l\x01\x00\x01", 4);
    const auto u32 = [&m](quint32 v) {
        for (int i = 0; i < 4; ++i) m.append(char((v >> (8 * i)) & 0xff));
    };
    const auto pad = [&m] {
        while (m.size() % 8 != 0) m.append('\0');
    };
    u32(0);  // body length
    u32(1);  // serial
    u32(0);  // header fields' length, set below
    const auto field = [&](char code, char type, const char* value) {
        pad();
        m.append(code).append('\x01').append(type).append('\0');
        u32(quint32(std::strlen(value)));
        m.append(value).append('\0');
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(6, 's', "org.freedesktop.DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    const quint32 length = quint32(m.size() - 16);
    for (int i = 0; i < 4; ++i) m[12 + i] = char((length >> (8 * i)) & 0xff);
    pad();
    return m;
}

// One unix socket address of a D-Bus address list, or nothing where the
// entry is of another transport. Values are %-escaped.
std::optional<sockaddr_un> unixSocket(QByteArrayView entry, socklen_t& length) {
    if (!entry.startsWith("unix:")) return std::nullopt;
    for (const QByteArray& pair : entry.sliced(5).toByteArray().split(',')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = pair.left(eq);
        if (eq < 0 || (key != "path" && key != "abstract")) continue;
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(eq + 1));
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const qsizetype at = key == "abstract" ? 1 : 0;  // abstract names start with a nul
        if (value.isEmpty() || at + value.size() >= qsizetype(sizeof a.sun_path)) return std::nullopt;
        std::memcpy(a.sun_path + at, value.constData(), size_t(value.size()));
        length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(at + value.size()) + (at == 0 ? 1 : 0));
        return a;
    }
    return std::nullopt;
}

// Unreachable: nothing listens there, and libdbus tries the next address.
enum class BusAnswer { Answers, Silent, Unreachable };

// Authenticates as this user and says Hello; any bytes back are an answer.
BusAnswer askBus(const sockaddr_un& address, socklen_t length, const QDeadlineTimer& deadline) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return BusAnswer::Unreachable;
    const auto done = [fd](BusAnswer a) {
        ::close(fd);
        return a;
    };
    // Waits for the socket to be ready for `events`; false when the time is up.
    const auto ready = [&](short events) {
        for (;;) {
            pollfd p{fd, events, 0};
            const int n = ::poll(&p, 1, int(deadline.remainingTime()));
            if (n > 0) return true;
            if (n == 0 || errno != EINTR) return false;
        }
    };
    // A listener whose queue is full refuses a non-blocking connect with
    // EAGAIN for the moment (a blocking one would wait): tried again.
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return done(BusAnswer::Unreachable);
        if (deadline.hasExpired()) return done(BusAnswer::Silent);
        QThread::usleep(1000);
    }
    const auto send = [&](const QByteArray& bytes) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n > 0) sent += n;
            else if (n < 0 && errno == EAGAIN && ready(POLLOUT)) continue;
            else return false;
        }
        return true;
    };
    // Reads until `enough` says the bytes so far suffice; false on silence
    // until the deadline, or when the bus closes the connection.
    QByteArray got;
    const auto receive = [&](const std::function<bool(const QByteArray&)>& enough) {
        while (!enough(got)) {
            if (!ready(POLLIN)) return false;
            char buffer[512];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) got.append(buffer, n);
            else if (n == 0 || (errno != EAGAIN && errno != EINTR)) return false;
        }
        return true;
    };
    const QByteArray uid = QByteArray::number(::getuid()).toHex();
    if (!send(QByteArray("\0AUTH EXTERNAL ", 15) + uid + "\r\n")) return done(BusAnswer::Answers);
    if (!receive([](const QByteArray& b) { return b.contains("\r\n"); }))
        return done(deadline.hasExpired() ? BusAnswer::Silent : BusAnswer::Answers);
    // Another mechanism asked for, or an error: the bus answers, libdbus goes on from there.
    if (!got.startsWith("OK ")) return done(BusAnswer::Answers);
    got.clear();
    if (!send(QByteArray("BEGIN\r\n") + helloMessage())) return done(BusAnswer::Answers);
    // A message's fixed header is 16 bytes.
    if (!receive([](const QByteArray& b) { return b.size() >= 16; }))
        return done(deadline.hasExpired() ? BusAnswer::Silent : BusAnswer::Answers);
    return done(BusAnswer::Answers);
}

// The parsers' texts are UTF-8 bytes as the desktop gave them.
std::optional<QString> fromUtf8(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return QString::fromUtf8(text->data(), qsizetype(text->size()));
}

bool isDark(const QPalette& p) { return p.color(QPalette::Window).lightness() < 128; }

}  // namespace

bool sessionBusAnswers(QByteArrayView address, std::chrono::milliseconds within) {
    const QDeadlineTimer deadline(within);
    // libdbus tries the entries in turn; the first it reaches decides.
    for (const QByteArray& entry : address.toByteArray().split(';')) {
        socklen_t length = 0;
        const std::optional<sockaddr_un> local = unixSocket(entry, length);
        if (!local) {
            if (entry.isEmpty()) continue;
            return true;
        }
        const BusAnswer answer = askBus(*local, length, deadline);
        if (answer != BusAnswer::Unreachable) return answer == BusAnswer::Answers;
    }
    return true;  // none reachable: libdbus fails at once
}

void dropSilentSessionBus() {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty() || sessionBusAnswers(address, kBusAnswerLimit)) return;
    std::fprintf(stderr, "量衡通: the session bus (%s) does not answer; going on without it\n", address.constData());
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray());
}

std::optional<QByteArray> readSettingsFile(const QString& path, qsizetype cap) {
    const QByteArray name = QFile::encodeName(path);
    // A FIFO or a device is never opened: opening a FIFO waits for a writer.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // Non-blocking all the same, should it have been replaced since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    QByteArray data;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        data.resize(cap + 1);
        qsizetype got = 0;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
            if (n > 0) got += n;
            else if (n == 0 || errno != EINTR) break;
        }
        data.truncate(got);
        if (got > cap) data.truncate(data.lastIndexOf('\n', cap) + 1);
    } else {
        ::close(fd);
        return std::nullopt;
    }
    ::close(fd);
    return data;
}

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
        const std::span<const unsigned char> value(static_cast<const unsigned char*>(xcb_get_property_value(reply)),
                                                   std::size_t(std::max(0, xcb_get_property_value_length(reply))));
        const std::optional<std::string> theme = xsettingsThemeName(value);
        std::free(reply);
        report_(fromUtf8(theme));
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
        xsettings_ = XSettingsWatch::onX11([this](std::optional<QString> theme) {
            settings_.xsettingsTheme = std::move(theme);
            follow();
        });
        watchSettingsIni();
    }
    follow();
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
                              follow();
                          },
                          Qt::QueuedConnection),
                      "to Qt's colour scheme");
#endif
}

DesktopColours::~DesktopColours() = default;

void DesktopColours::readPortal() {
    // Without a session bus libdbus would try to launch one: ask only where
    // the desktop has one (dropSilentSessionBus() empties it where it does
    // not answer).
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    reportUnconnected(bus.isConnected(), "to the session bus");
    if (!bus.isConnected()) return;
    // QtDBus connects a bus signal to a slot by its signature only, and
    // only where each of its types is a registered meta type.
    qRegisterMetaType<QDBusVariant>();
    // Listening first, so that no change between the read and the answer is
    // lost.
    reportUnconnected(bus.connect(kPortalService, kPortalPath, kPortalInterface, QStringLiteral("SettingChanged"), this,
                                  SLOT(portalSettingChanged(QString, QString, QDBusVariant))),
                      "to the settings portal's SettingChanged");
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
                                      follow();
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
    follow();
}

void DesktopColours::takePortalRead(const QDBusMessage& reply, const QString& group, const QString& key) {
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        takePortalSetting(group, key, unwrapped(reply.arguments().constFirst()));
}

void DesktopColours::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    takePortalSetting(group, key, unwrapped(value.variant()));
    follow();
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
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/gtk-3.0");
    iniPath_ = folder + QStringLiteral("/settings.ini");
    iniWatcher_ = new QFileSystemWatcher(this);
    auto* again = new QTimer(this);
    again->setSingleShot(true);
    again->setInterval(10);
    const auto changed = [again] { again->start(); };
    reportUnconnected(connect(again, &QTimer::timeout, this,
                              [this] {
                                  rearmSettingsIni();
                                  readSettingsIni();
                                  follow();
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

void DesktopColours::follow() {
    const bool dark = settings_.dark();
    if (dark == applied_) return;
    // Dark colours the platform theme gives itself are left as they are.
    if (dark && isDark(QApplication::palette())) return;
    QApplication::setPalette(dark ? darkPalette() : light_);
    applied_ = dark;
}

}  // namespace lht
