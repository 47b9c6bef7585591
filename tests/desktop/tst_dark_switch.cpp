// The program, as shipped and in its own process, following the desktop's
// switch between light and dark, each case on a private session bus of its
// own: the real settings portal (xdg-desktop-portal with its GTK backend,
// GSettings through dconf, switched with gsettings), already running and
// started on demand by the program's first call; a fake portal for the odd
// values (fake_portal.py); an XSETTINGS manager (xsettingsd);
// ~/.config/gtk-3.0/settings.ini, also made, removed and made again, a FIFO
// and 100 MB; KDE's kdeglobals as Qt's KDE theme reads it; and a bus that
// accepts the connection and never answers. The window's colour is read on
// its pixels as the X server holds them. Runs on an X server with a window
// manager (on_xvfb.sh --wm openbox).
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QSaveFile>
#include <QScreen>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "desktop/dark_palette.h"

namespace {

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
const QString kGtkTheme = QStringLiteral("gtk-theme");
constexpr int kWaitMs = 10000;  // for a program or a tool to start
constexpr int kShadeMs = 5000;  // for the window to change its colours

// Runs a command to its end; its standard output, or a failure said
// (unless quiet).
QString run(const QString& program, const QStringList& args, const QProcessEnvironment& env, bool quiet = false) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(kWaitMs) || p.exitStatus() != QProcess::NormalExit || (p.exitCode() != 0 && !quiet))
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(args.join(QLatin1Char(' '))),
                 p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Dark is the program's own dark palette; ThemeDark the platform theme's
// dark colours (KDE's, say), which the program keeps.
enum class Shade { Light, Dark, ThemeDark, Unknown };

// A desktop of its own for one case: a home folder, a session bus, the
// desktop components the case starts on it, and the program.
class Desk {
public:
    // desktop: XDG_CURRENT_DESKTOP, as the session sets it for the program
    // and for the components the bus starts.
    explicit Desk(const QString& desktop = QStringLiteral("GNOME")) {
        QDir().mkpath(home());
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        env_ = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORMTHEME", "GTK_THEME", "XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS",
                                 "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env_.remove(QLatin1String(name));
        env_.insert(QStringLiteral("HOME"), home());
        env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env_.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        env_.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("dconf"));
        env_.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // No document portal: it would mount a FUSE file system in the
        // runtime folder, which the settings have no use for. The user's
        // own service folder comes first on a session bus.
        const QString services = home() + "/.local/share/dbus-1/services";
        QDir().mkpath(services);
        QFile documents(services + "/org.freedesktop.portal.Documents.service");
        if (documents.open(QIODevice::WriteOnly))
            documents.write("[D-BUS Service]\nName=org.freedesktop.portal.Documents\nExec=/bin/false\n");
        // Debian 13's portal picks its backends from a configuration.
        QDir().mkpath(config() + "/xdg-desktop-portal");
        QFile conf(config() + "/xdg-desktop-portal/portals.conf");
        if (conf.open(QIODevice::WriteOnly)) conf.write("[preferred]\ndefault=gtk\n");
    }
    ~Desk() {
        stop(program_);
        for (auto& p : helpers_) stop(*p);
        stop(bus_);
        if (silent_ >= 0) ::close(silent_);
    }

    QString home() const { return dir_.filePath(QStringLiteral("home")); }
    QString config() const { return home() + "/.config"; }
    QString gtkFolder() const { return config() + "/gtk-3.0"; }
    QString ini() const { return gtkFolder() + "/settings.ini"; }
    QString runtime() const { return dir_.filePath(QStringLiteral("runtime")); }
    const QProcessEnvironment& env() const { return env_; }
    void setEnv(const QString& name, const QString& value) { env_.insert(name, value); }
    WId window() const { return window_; }
    // A bus with a fake portal that knows no setting: nothing is started on
    // demand, and what the case sets elsewhere decides.
    bool startQuietPortal() { return startBus() && startFakePortal(); }
    QProcess& program() { return program_; }

    // A dbus-daemon whose services (the portal, dconf) get this desk's
    // environment.
    bool startBus() {
        bus_.setProcessEnvironment(env_);
        bus_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                   QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
        if (!bus_.waitForStarted() || !waitForLine(bus_)) return false;
        env_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(bus_.readLine()).trimmed());
        return true;
    }
    // A bus at a unix socket that takes connections (the kernel completes
    // them on the listening socket) and never says a word.
    bool startSilentBus() {
        const QByteArray path = QFile::encodeName(dir_.filePath(QStringLiteral("silent-bus")));
        silent_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        if (silent_ < 0 || path.size() >= qsizetype(sizeof a.sun_path)) return false;
        std::memcpy(a.sun_path, path.constData(), size_t(path.size()));
        if (::bind(silent_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(silent_, 64) != 0)
            return false;
        env_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), "unix:path=" + QFile::decodeName(path));
        return true;
    }
    // fake_portal.py on the bus, with the arguments given.
    bool startFakePortal(const QStringList& args = {}) {
        QProcess& p = helper();
        p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(LHT_FAKE_PORTAL)} + args);
        return p.waitForStarted() && waitForLine(p) && p.readLine().trimmed() == "ready";
    }
    QProcess& helper() {
        helpers_.push_back(std::make_unique<QProcess>());
        helpers_.back()->setProcessEnvironment(env_);
        return *helpers_.back();
    }

    // The fake portal's setting, as GVariant text ("<uint32 1>", "<'1'>"):
    // stored and signalled as SettingChanged.
    void fakeSet(const QString& group, const QString& key, const QString& value) {
        gdbus({QStringLiteral("lht.test.Settings.Set"), group, key, value});
    }
    void gdbus(const QStringList& call) {
        run(QStringLiteral("gdbus"),
            QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("--object-path"),
                        QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("--method")} +
                call,
            env_);
    }
    void gsettings(const QString& value) {
        run(QStringLiteral("gsettings"), {QStringLiteral("set"), kGnome, kColorScheme, value}, env_);
    }

    // Starts lianghengtong and waits for its window to be mapped.
    bool startProgram() {
        QProcessEnvironment env = env_;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(QStringLiteral(LHT_PROGRAM), QStringList());
        if (!program_.waitForStarted()) return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < kWaitMs && program_.state() == QProcess::Running) {
            const QString found = run(QStringLiteral("xdotool"),
                                      {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--pid"), QString::number(program_.processId())},
                                      env_, true);
            if (!found.trimmed().isEmpty()) {
                window_ = WId(found.split(QLatin1Char('\n')).constFirst().toULongLong());
                return true;
            }
            QTest::qWait(20);
        }
        return false;
    }

    QImage image() const { return QGuiApplication::primaryScreen()->grabWindow(window_).toImage(); }
    // Starts lianghengtong and reads its window's first drawn frame: the
    // window is taken as the window manager lists it (at once, through
    // xprop's watch of _NET_CLIENT_LIST), and read until it holds the light
    // or the dark window colour (before its first frame it holds neither).
    Shade startProgramFirstFrame() {
        QProcess list;
        list.start(QStringLiteral("stdbuf"), {QStringLiteral("-oL"), QStringLiteral("xprop"), QStringLiteral("-root"),
                                              QStringLiteral("-spy"), QStringLiteral("_NET_CLIENT_LIST")});
        if (!list.waitForStarted() || !waitForLine(list)) return Shade::Unknown;
        const auto windows = [](const QByteArray& line) {
            QSet<QByteArray> ids;
            const qsizetype hash = line.indexOf('#');
            for (const QByteArray& id : line.mid(hash + 1).split(','))
                if (hash >= 0 && !id.trimmed().isEmpty()) ids.insert(id.trimmed());
            return ids;
        };
        const QSet<QByteArray> before = windows(list.readLine());
        QProcessEnvironment env = env_;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(QStringLiteral(LHT_PROGRAM), QStringList());
        QElapsedTimer t;
        t.start();
        while (window_ == 0 && t.elapsed() < kWaitMs && list.waitForReadyRead(kWaitMs))
            while (list.canReadLine())
                for (const QByteArray& id : windows(list.readLine()))
                    if (!before.contains(id)) window_ = WId(id.toULongLong(nullptr, 16));
        list.kill();
        list.waitForFinished();
        for (t.start(); window_ != 0 && t.elapsed() < kWaitMs;) {
            const Shade s = shade(true);
            if (s == Shade::Light || s == Shade::Dark) return s;
        }
        return Shade::Unknown;
    }

    // Light or dark, as drawn: the colour most of the window's pixels have,
    // being the light or the dark palette's window colour.
    // Strict: light only as a drawn window is (not the white of an empty one).
    Shade shade(bool strict = false) const {
        const QImage image = this->image();
        std::map<QRgb, int> count;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3) ++count[image.pixel(x, y) & 0xffffff];
        if (count.empty()) return Shade::Unknown;
        const QColor most(std::max_element(count.begin(), count.end(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->first);
        if (most == lht::darkPalette().color(QPalette::Window)) return Shade::Dark;
        if (themeDark_.isValid() && most == themeDark_) return Shade::ThemeDark;
        if (most.lightness() > 200 && (!strict || most.lightness() < 255)) return Shade::Light;
        return Shade::Unknown;
    }

    // The window colour of the platform theme's own dark colours.
    void setThemeDark(const QColor& window) { themeDark_ = window; }

    // ~/.config/kdeglobals, as KDE's settings save it.
    void saveKdeGlobals(const QByteArray& text) const {
        QSaveFile f(config() + "/kdeglobals");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        QVERIFY(f.commit());
    }

    // settings.ini written as editors save it: a new file renamed over the old.
    void saveIni(const QByteArray& text) const {
        QDir().mkpath(gtkFolder());
        QSaveFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        QVERIFY(f.commit());
    }
    // settings.ini written in place: the same file, cut and written again.
    void editIni(const QByteArray& text) const {
        QFile f(ini());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private:
    static bool waitForLine(QProcess& p) {
        QElapsedTimer t;
        t.start();
        while (!p.canReadLine() && t.elapsed() < kWaitMs)
            if (!p.waitForReadyRead(kWaitMs - int(t.elapsed()))) return false;
        return p.canReadLine();
    }
    static void stop(QProcess& p) {
        if (p.state() == QProcess::NotRunning) return;
        p.terminate();
        if (!p.waitForFinished(3000)) {
            p.kill();
            p.waitForFinished(3000);
        }
    }

    QTemporaryDir dir_;
    QColor themeDark_;
    QProcessEnvironment env_;
    QProcess bus_;
    std::vector<std::unique_ptr<QProcess>> helpers_;
    int silent_ = -1;
    QProcess program_;
    WId window_ = 0;
};

// An XSETTINGS property (the file xsettings_manager publishes) that holds
// a font and, unless empty, a theme's name.
void savePropertyFile(const QString& path, const QByteArray& theme) {
    QByteArray p;
    const auto appendUnsigned = [&p](quint32 v, int width) {
        for (int i = 0; i < width; ++i) p.append(char((v >> (8 * i)) & 0xff));
    };
    const auto padded = [&p] {
        while (p.size() % 4 != 0) p.append('\0');
    };
    const auto text = [&](const QByteArray& name, const QByteArray& value) {
        p.append(char(1)).append('\0');
        appendUnsigned(quint32(name.size()), 2);
        p.append(name);
        padded();
        appendUnsigned(1, 4);
        appendUnsigned(quint32(value.size()), 4);
        p.append(value);
        padded();
    };
    p.append(4, '\0');
    appendUnsigned(1, 4);
    appendUnsigned(theme.isEmpty() ? 1 : 2, 4);
    text("Gtk/FontName", "Sans 10");
    if (!theme.isEmpty()) text("Net/ThemeName", theme);
    QSaveFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(p);
    QVERIFY(f.commit());
}

// How many pixels differ between two pictures of a window (all where their sizes differ).
int changedPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

const char* shadeName(Shade s) {
    switch (s) {
    case Shade::Light: return "light";
    case Shade::Dark: return "dark";
    case Shade::ThemeDark: return "the theme's dark";
    case Shade::Unknown: break;
    }
    return "neither";
}

// KDE's colour settings (kdeglobals): Breeze's light and dark colours, and
// a dark scheme named without colours.
const QByteArray kKdeLight =
    "[General]\nColorScheme=BreezeLight\n"
    "[Colors:Window]\nBackgroundNormal=239,240,241\nForegroundNormal=35,38,41\n"
    "[Colors:View]\nBackgroundNormal=252,252,252\nForegroundNormal=35,38,41\n"
    "[Colors:Button]\nBackgroundNormal=239,240,241\nForegroundNormal=35,38,41\n";
const QByteArray kKdeDark =
    "[General]\nColorScheme=BreezeDark\n"
    "[Colors:Window]\nBackgroundNormal=49,54,59\nForegroundNormal=239,240,241\n"
    "[Colors:View]\nBackgroundNormal=35,38,41\nForegroundNormal=239,240,241\n"
    "[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=239,240,241\n";
const QByteArray kKdeDarkNameOnly = "[General]\nColorScheme=BreezeDark\n";
const QColor kKdeDarkWindow(49, 54, 59);

#define EXPECT_SHADE(desk, want)                                                                  \
    do {                                                                                          \
        QTRY_VERIFY2_WITH_TIMEOUT((desk).shade() == (want), shadeName((desk).shade()), kShadeMs); \
        QVERIFY2((desk).program().state() == QProcess::Running, "the program ended");             \
    } while (false)
#define EXPECT_DARK(desk) EXPECT_SHADE(desk, Shade::Dark)
#define EXPECT_LIGHT(desk) EXPECT_SHADE(desk, Shade::Light)

// The shade stays as it is for a while (after settings that must change nothing).
#define EXPECT_KEPT(desk, want)                                        \
    do {                                                               \
        QTest::qWait(300);                                             \
        QVERIFY2((desk).shade() == (want), shadeName((desk).shade())); \
    } while (false)

}  // namespace

class TstDarkSwitch : public QObject {
    Q_OBJECT
private slots:
    // A KDE session with the kdeglobals given, on a bus with a quiet portal
    // (through which the switch is said).
    static bool kdeDesk(Desk& desk, const QByteArray& kdeglobals) {
        desk.setEnv(QStringLiteral("KDE_SESSION_VERSION"), QStringLiteral("5"));
        desk.setThemeDark(kKdeDarkWindow);
        desk.saveKdeGlobals(kdeglobals);
        return desk.startQuietPortal();
    }

    void initTestCase() {
        for (const char* tool : {"dbus-daemon", "gdbus", "gsettings", "xdotool", "xsettingsd"})
            QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty(),
                     qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
        QVERIFY2(QFileInfo::exists(QStringLiteral("/usr/libexec/xdg-desktop-portal")) &&
                     QFileInfo::exists(QStringLiteral("/usr/libexec/xdg-desktop-portal-gtk")),
                 "xdg-desktop-portal and xdg-desktop-portal-gtk are not installed");
    }

    // The real portal and GSettings, as a GNOME session has them: the
    // portal already running when the program starts, or started by the
    // bus on the program's first call (its answer then comes after the
    // program's 100 ms wait). The program starts dark, and follows
    // gsettings while it runs.
    void realPortal_data() {
        QTest::addColumn<bool>("running");
        QTest::newRow("already running") << true;
        QTest::newRow("started on demand") << false;
    }
    void realPortal() {
        QFETCH(bool, running);
        Desk desk;
        QVERIFY(desk.startBus());
        desk.gsettings(QStringLiteral("prefer-dark"));
        if (running) desk.gdbus({QStringLiteral("org.freedesktop.portal.Settings.Read"), kAppearance, kColorScheme});
        QVERIFY(desk.startProgram());
        EXPECT_DARK(desk);
        desk.gsettings(QStringLiteral("default"));
        EXPECT_LIGHT(desk);
        desk.gsettings(QStringLiteral("prefer-dark"));
        EXPECT_DARK(desk);
        desk.gsettings(QStringLiteral("prefer-light"));
        EXPECT_LIGHT(desk);
    }

    // What the portal says when the program starts, as Cinnamon starts it.
    // The portal defines color-scheme as a uint32: a value of another type
    // is no setting, whatever number it holds.
    void portalAtStart_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("gtkTheme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("no preference") << "<uint32 0>" << QString() << false;
        QTest::newRow("dark") << "<uint32 1>" << QString() << true;
        QTest::newRow("light") << "<uint32 2>" << QString() << false;
        QTest::newRow("no preference, dark GTK theme") << "<uint32 0>"
                                                       << "<'Adwaita-dark'>" << true;
        QTest::newRow("light over a dark GTK theme") << "<uint32 2>"
                                                     << "<'Adwaita-dark'>" << false;
        QTest::newRow("string 1") << "<'1'>" << QString() << false;
        QTest::newRow("boolean true") << "<true>" << QString() << false;
        QTest::newRow("int32 1") << "<int32 1>" << QString() << false;
        QTest::newRow("int64 -4294967295") << "<int64 -4294967295>" << QString() << false;
        QTest::newRow("uint64 2^32+1") << "<uint64 4294967297>" << QString() << false;
        QTest::newRow("string 2 over a dark GTK theme") << "<'2'>"
                                                        << "<'Adwaita-dark'>" << true;
        QTest::newRow("GTK theme not a string") << "<uint32 0>"
                                                << "<['Adwaita-dark']>" << false;
    }
    void portalAtStart() {
        QFETCH(QString, scheme);
        QFETCH(QString, gtkTheme);
        QFETCH(bool, dark);
        Desk desk(QStringLiteral("X-Cinnamon"));
        QVERIFY(desk.startBus());
        QVERIFY(desk.startFakePortal());
        desk.fakeSet(kAppearance, kColorScheme, scheme);
        if (!gtkTheme.isEmpty()) desk.fakeSet(kGnome, kGtkTheme, gtkTheme);
        QVERIFY(desk.startProgram());
        EXPECT_SHADE(desk, dark ? Shade::Dark : Shade::Light);
    }

    // The portal's switch while the window is open, each way, and values
    // of the wrong type changing nothing.
    void portalSwitch() {
        Desk desk(QStringLiteral("X-Cinnamon"));
        QVERIFY(desk.startBus());
        QVERIFY(desk.startFakePortal());
        desk.fakeSet(kAppearance, kColorScheme, QStringLiteral("<uint32 0>"));
        QVERIFY(desk.startProgram());
        EXPECT_LIGHT(desk);
        for (const auto& [scheme, dark] :
             {std::pair{"<uint32 1>", true}, std::pair{"<uint32 2>", false}, std::pair{"<uint32 1>", true}}) {
            desk.fakeSet(kAppearance, kColorScheme, QLatin1String(scheme));
            EXPECT_SHADE(desk, dark ? Shade::Dark : Shade::Light);
        }
        // Sent while the scheme is dark: each leaves the dark it said before.
        for (const char* odd : {"<'1'>", "<true>", "<int64 1>", "<uint64 4294967297>", "<int32 1>", "<'0'>"})
            desk.fakeSet(kAppearance, kColorScheme, QLatin1String(odd));
        EXPECT_KEPT(desk, Shade::Dark);
        // The same signal from another client than the portal's owner is not the portal's.
        run(QStringLiteral("gdbus"),
            {QStringLiteral("emit"), QStringLiteral("--session"), QStringLiteral("--object-path"),
             QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("--signal"),
             QStringLiteral("org.freedesktop.portal.Settings.SettingChanged"), kAppearance, kColorScheme,
             QStringLiteral("<uint32 2>")},
            desk.env());
        EXPECT_KEPT(desk, Shade::Dark);
        desk.fakeSet(kAppearance, kColorScheme, QStringLiteral("<uint32 0>"));
        EXPECT_LIGHT(desk);
        // A dark GTK theme named through the portal counts while the scheme says nothing.
        desk.fakeSet(kGnome, kGtkTheme, QStringLiteral("<'Adwaita-dark'>"));
        EXPECT_DARK(desk);
        desk.fakeSet(kGnome, kGtkTheme, QStringLiteral("<'Adwaita'>"));
        EXPECT_LIGHT(desk);
    }

    // A portal that answers within the program's wait (a running portal
    // under load, 50 ms): the window's first drawn frame is already dark.
    void portalAnswersWithinWait() {
        Desk desk(QStringLiteral("X-Cinnamon"));
        QVERIFY(desk.startBus());
        QVERIFY(desk.startFakePortal({QStringLiteral("--delay"), QStringLiteral("0.05")}));
        desk.fakeSet(kAppearance, kColorScheme, QStringLiteral("<uint32 1>"));
        const Shade first = desk.startProgramFirstFrame();
        QVERIFY2(first == Shade::Dark, shadeName(first));
    }

    // A portal that answers after the program has stopped waiting for it:
    // the window opens light and turns dark when the answer comes.
    void portalAnswersLate() {
        Desk desk(QStringLiteral("X-Cinnamon"));
        QVERIFY(desk.startBus());
        QVERIFY(desk.startFakePortal({QStringLiteral("--delay"), QStringLiteral("1")}));
        desk.fakeSet(kAppearance, kColorScheme, QStringLiteral("<uint32 1>"));
        QVERIFY(desk.startProgram());
        EXPECT_DARK(desk);
    }

    // A theme the user names in QT_QPA_PLATFORMTHEME wins under GNOME too:
    // GTK's theme gives the window its (light) colours, and the portal's
    // dark, which Qt's GTK theme does not read, is not taken.
    void userThemeWins() {
        Desk desk;
        desk.setEnv(QStringLiteral("QT_QPA_PLATFORMTHEME"), QStringLiteral("gtk3"));
        QVERIFY(desk.startBus());
        QVERIFY(desk.startFakePortal());
        desk.fakeSet(kAppearance, kColorScheme, QStringLiteral("<uint32 1>"));
        QVERIFY(desk.startProgram());
        EXPECT_LIGHT(desk);
        EXPECT_KEPT(desk, Shade::Light);
    }

    // GTK_THEME, as GNOME users set it for a dark variant, is fixed for the
    // session and wins over what the portal says.
    void gtkThemeVariable_data() {
        QTest::addColumn<QString>("gtkTheme");
        QTest::addColumn<QString>("portalScheme");
        QTest::addColumn<Shade>("want");
        QTest::newRow("dark variant") << "Adwaita:dark" << QString() << Shade::Dark;
        QTest::newRow("dark theme") << "Adwaita-dark"
                                    << "<uint32 2>" << Shade::Dark;
        QTest::newRow("light over the portal's dark") << "Adwaita"
                                                      << "<uint32 1>" << Shade::Light;
    }
    void gtkThemeVariable() {
        QFETCH(QString, gtkTheme);
        QFETCH(QString, portalScheme);
        QFETCH(Shade, want);
        Desk desk;
        desk.setEnv(QStringLiteral("GTK_THEME"), gtkTheme);
        QVERIFY(desk.startQuietPortal());
        if (!portalScheme.isEmpty()) desk.fakeSet(kAppearance, kColorScheme, portalScheme);
        QVERIFY(desk.startProgram());
        EXPECT_SHADE(desk, want);
        EXPECT_KEPT(desk, want);
    }

    // Under KDE Qt's KDE theme gives the colours and, from Qt 6.5, the
    // colour scheme: the program keeps the theme's dark colours, and puts
    // its own dark palette only where the theme says dark and gives light
    // colours.
    void kdeThemeAtStart_data() {
        QTest::addColumn<QByteArray>("kdeglobals");
        QTest::addColumn<Shade>("want");
        QTest::newRow("light colours") << kKdeLight << Shade::Light;
        QTest::newRow("dark colours") << kKdeDark << Shade::ThemeDark;
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        QTest::newRow("dark scheme named, no colours") << kKdeDarkNameOnly << Shade::Dark;
#else
        QTest::newRow("dark scheme named, no colours") << kKdeDarkNameOnly << Shade::Light;
#endif
    }
    void kdeThemeAtStart() {
        QFETCH(QByteArray, kdeglobals);
        QFETCH(Shade, want);
        Desk desk(QStringLiteral("KDE"));
        QVERIFY(kdeDesk(desk, kdeglobals));
        QVERIFY(desk.startProgram());
        EXPECT_SHADE(desk, want);
        EXPECT_KEPT(desk, want);
    }

    // KDE's switch while the program runs, as Qt 6.5 and later follow it:
    // kdeglobals saved, then the portal's word that KDE's colour scheme
    // changed, on which Qt reads kdeglobals again.
    void kdeThemeSwitch() {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        QSKIP("Qt before 6.5 reads KDE's colours only at start");
#endif
        Desk desk(QStringLiteral("KDE"));
        QVERIFY(kdeDesk(desk, kKdeLight));
        QVERIFY(desk.startProgram());
        EXPECT_LIGHT(desk);
        const auto kdeSwitch = [&desk](const QByteArray& kdeglobals, const char* scheme) {
            desk.saveKdeGlobals(kdeglobals);
            desk.fakeSet(QStringLiteral("org.kde.kdeglobals.General"), QStringLiteral("ColorScheme"),
                         QStringLiteral("<'%1'>").arg(QLatin1String(scheme)));
        };
        kdeSwitch(kKdeDark, "BreezeDark");
        EXPECT_SHADE(desk, Shade::ThemeDark);
        kdeSwitch(kKdeLight, "BreezeLight");
        EXPECT_LIGHT(desk);
        // Qt keeps the colours it had where kdeglobals names none.
        kdeSwitch(kKdeDarkNameOnly, "BreezeDark");
        EXPECT_DARK(desk);
        kdeSwitch(kKdeLight, "BreezeLight");
        EXPECT_LIGHT(desk);
        // The theme's colours show again after the program's own.
        kdeSwitch(kKdeDark, "BreezeDark");
        EXPECT_SHADE(desk, Shade::ThemeDark);
    }

    // An XSETTINGS manager's theme: one that starts after the window, a
    // switch of its theme, the portal's light over it, and the manager gone.
    void xsettingsSwitch() {
        Desk desk(QStringLiteral("X-Cinnamon"));
        QVERIFY(desk.startBus());
        QVERIFY(desk.startFakePortal());
        desk.fakeSet(kAppearance, kColorScheme, QStringLiteral("<uint32 0>"));
        const QString config = desk.home() + "/xsettingsd.conf";
        const auto theme = [&config](const char* name) {
            QFile f(config);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("Net/ThemeName \"") + name + "\"\nGtk/FontName \"Sans 10\"\nXft/DPI 98304\n");
        };
        QVERIFY(desk.startProgram());
        EXPECT_LIGHT(desk);
        theme("Mint-Y-Dark");
        QProcess& manager = desk.helper();
        manager.start(QStringLiteral("xsettingsd"), {QStringLiteral("-c"), config});
        QVERIFY(manager.waitForStarted());
        EXPECT_DARK(desk);
        theme("Mint-Y");
        ::kill(pid_t(manager.processId()), SIGHUP);
        EXPECT_LIGHT(desk);
        theme("Adwaita-dark");
        ::kill(pid_t(manager.processId()), SIGHUP);
        EXPECT_DARK(desk);
        desk.fakeSet(kAppearance, kColorScheme, QStringLiteral("<uint32 2>"));
        EXPECT_LIGHT(desk);
        desk.fakeSet(kAppearance, kColorScheme, QStringLiteral("<uint32 0>"));
        EXPECT_DARK(desk);
        manager.terminate();
        QVERIFY(manager.waitForFinished());
        EXPECT_LIGHT(desk);
    }

    // XSETTINGS and settings.ini as GTK takes them: the theme's name from
    // the manager where it gives one, the preference for dark from
    // settings.ini whatever the manager says.
    void xsettingsWithSettingsIni() {
        Desk desk(QStringLiteral("X-Cinnamon"));
        QVERIFY(desk.startQuietPortal());
        desk.saveIni("[Settings]\ngtk-application-prefer-dark-theme=1\n");
        QProcess& manager = desk.helper();
        const QString property = desk.home() + "/xsettings";
        savePropertyFile(property, "Adwaita");
        manager.start(QStringLiteral(LHT_XSETTINGS_MANAGER), {property});
        QVERIFY(manager.waitForStarted() && manager.waitForReadyRead(kWaitMs));
        QVERIFY(desk.startProgram());
        EXPECT_DARK(desk);
        desk.saveIni("[Settings]\ngtk-theme-name=Adwaita-dark\n");
        EXPECT_LIGHT(desk);                        // the manager's theme
        savePropertyFile(property, QByteArray());  // no theme: settings.ini's
        manager.write("\n");
        EXPECT_DARK(desk);
    }

    // Any X client can name the program's own window the XSETTINGS manager
    // (and publish settings on it): the program reads nothing there and
    // keeps its keyboard; a real manager is followed afterwards.
    void xsettingsOnTheProgramsWindow() {
        Desk desk(QStringLiteral("X-Cinnamon"));
        QVERIFY(desk.startQuietPortal());
        QVERIFY(desk.startProgram());
        EXPECT_LIGHT(desk);
        const QString property = desk.home() + "/xsettings";
        savePropertyFile(property, "Adwaita-dark");
        QProcess& thief = desk.helper();
        thief.start(QStringLiteral(LHT_XSETTINGS_MANAGER),
                    {QStringLiteral("--owner"), QString::number(desk.window()), property});
        QVERIFY(thief.waitForStarted() && thief.waitForReadyRead(kWaitMs));
        EXPECT_KEPT(desk, Shade::Light);
        // Keys typed into the focused box change what the window shows.
        run(QStringLiteral("xdotool"),
            {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(desk.window())}, desk.env());
        const QImage before = desk.image();
        run(QStringLiteral("xdotool"),
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("88888888")},
            desk.env());
        QTRY_VERIFY2_WITH_TIMEOUT(changedPixels(before, desk.image()) > 100, "the typed keys did not arrive", kShadeMs);
        QProcess& manager = desk.helper();
        manager.start(QStringLiteral(LHT_XSETTINGS_MANAGER), {property});
        QVERIFY(manager.waitForStarted() && manager.waitForReadyRead(kWaitMs));
        EXPECT_DARK(desk);
    }

    // gtk-3.0/settings.ini with no portal and no XSETTINGS manager, saved
    // as editors save it (renamed over) and edited in place.
    void settingsIniSwitch() {
        Desk desk(QStringLiteral("X-Cinnamon"));
        QVERIFY(desk.startQuietPortal());
        desk.saveIni("[Settings]\ngtk-theme-name=Adwaita-dark\n");
        QVERIFY(desk.startProgram());
        EXPECT_DARK(desk);
        desk.saveIni("[Settings]\ngtk-theme-name=Adwaita\ngtk-font-name=Sans 10\n");
        EXPECT_LIGHT(desk);
        desk.editIni("[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=true\n");
        EXPECT_DARK(desk);
        desk.editIni("[Settings]\ngtk-application-prefer-dark-theme=0\n");
        EXPECT_LIGHT(desk);
        desk.saveIni("[Settings]\ngtk-application-prefer-dark-theme=1\n");
        EXPECT_DARK(desk);
        desk.editIni("[Settings]\ngtk-theme-name=Yaru\n");
        EXPECT_LIGHT(desk);
        desk.editIni("[Settings]\ngtk-application-prefer-dark-theme = 1\n");
        EXPECT_DARK(desk);
        // A dark theme in another group is not the desktop's.
        desk.saveIni("[Other]\ngtk-theme-name=Adwaita-dark\n");
        EXPECT_LIGHT(desk);
    }

    // The folders made after the program started, removed and made again:
    // gtk-3.0, and ~/.config itself.
    void settingsIniFolders() {
        Desk desk(QStringLiteral("X-Cinnamon"));
        QVERIFY(desk.startQuietPortal());
        QVERIFY(QDir(desk.config()).removeRecursively());
        QVERIFY(desk.startProgram());
        EXPECT_LIGHT(desk);
        const QByteArray dark = "[Settings]\ngtk-theme-name=Adwaita-dark\n";
        desk.saveIni(dark);  // ~/.config and gtk-3.0 made
        EXPECT_DARK(desk);
        QVERIFY(QDir(desk.gtkFolder()).removeRecursively());
        EXPECT_LIGHT(desk);
        desk.saveIni(dark);  // gtk-3.0 made again
        EXPECT_DARK(desk);
        QVERIFY(QDir(desk.config()).removeRecursively());
        EXPECT_LIGHT(desk);
        QVERIFY(QDir().mkpath(desk.config()));
        QTest::qWait(100);
        QVERIFY(QDir().mkpath(desk.gtkFolder()));
        QTest::qWait(100);
        desk.editIni(dark);  // ~/.config made again, then the rest one by one
        EXPECT_DARK(desk);
    }

    // settings.ini that could hold the program up: a FIFO at start, one put
    // in its place while the program runs (both read as no file, and never
    // opened: a writer waiting on each stays waiting; the window still
    // follows the next real file), and 100 MB.
    void settingsIniHostile() {
        Desk desk(QStringLiteral("X-Cinnamon"));
        QVERIFY(desk.startQuietPortal());
        QVERIFY(QDir().mkpath(desk.gtkFolder()));
        QCOMPARE(::mkfifo(QFile::encodeName(desk.ini()).constData(), 0600), 0);
        // A writer waits in open() until someone opens the FIFO to read;
        // it is there once the kernel says it waits for its partner.
        const auto writer = [&desk](const QString& fifo) -> QProcess& {
            QProcess& p = desk.helper();
            p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo x >\"$0\""), fifo});
            p.waitForStarted();
            QFile wchan(QStringLiteral("/proc/%1/wchan").arg(p.processId()));
            QElapsedTimer t;
            t.start();
            while (p.state() == QProcess::Running && t.elapsed() < kWaitMs) {
                if (wchan.open(QIODevice::ReadOnly) && wchan.readAll() == "wait_for_partner") break;
                wchan.close();
                QTest::qWait(10);
            }
            return p;
        };
        QProcess& first = writer(desk.ini());
        QVERIFY(first.state() == QProcess::Running);
        QVERIFY2(desk.startProgram(), "no window with a FIFO as settings.ini");
        EXPECT_LIGHT(desk);
        EXPECT_KEPT(desk, Shade::Light);
        QVERIFY2(first.state() == QProcess::Running, "the FIFO at settings.ini was opened");
        desk.saveIni("[Settings]\ngtk-theme-name=Adwaita-dark\n");
        EXPECT_DARK(desk);
        const QString fifo = desk.home() + "/fifo";
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess& second = writer(fifo);
        QVERIFY(second.state() == QProcess::Running);
        QCOMPARE(::rename(QFile::encodeName(fifo).constData(), QFile::encodeName(desk.ini()).constData()), 0);
        EXPECT_LIGHT(desk);
        EXPECT_KEPT(desk, Shade::Light);
        QVERIFY2(second.state() == QProcess::Running, "the FIFO put at settings.ini was opened");
        desk.saveIni("[Settings]\ngtk-theme-name=Adwaita-dark\n");
        EXPECT_DARK(desk);
        // 100 MB: its first lines are read.
        desk.saveIni("[Settings]\ngtk-theme-name=Adwaita\n");
        EXPECT_LIGHT(desk);
        QFile big(desk.ini() + ".big");
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write("[Settings]\ngtk-theme-name=Adwaita-dark\n");
        QVERIFY(big.resize(100 << 20));
        big.close();
        QCOMPARE(::rename(QFile::encodeName(big.fileName()).constData(), QFile::encodeName(desk.ini()).constData()), 0);
        EXPECT_DARK(desk);
    }

    // A start with 100 MB of settings.ini.
    void settingsIniHugeAtStart() {
        Desk desk(QStringLiteral("X-Cinnamon"));
        QVERIFY(desk.startQuietPortal());
        QVERIFY(QDir().mkpath(desk.gtkFolder()));
        QFile big(desk.ini());
        QVERIFY(big.open(QIODevice::WriteOnly));
        big.write("[Settings]\ngtk-application-prefer-dark-theme=1\n");
        QVERIFY(big.resize(100 << 20));
        big.close();
        QVERIFY(desk.startProgram());
        EXPECT_DARK(desk);
    }

    // A session bus that accepts the connection and never answers: the
    // window opens all the same, and takes settings.ini's dark theme.
    void silentBus() {
        Desk desk;
        QVERIFY(desk.startSilentBus());
        desk.saveIni("[Settings]\ngtk-theme-name=Adwaita-dark\n");
        QVERIFY2(desk.startProgram(), "no window with a session bus that never answers");
        EXPECT_DARK(desk);
        desk.editIni("[Settings]\ngtk-theme-name=Adwaita\n");
        EXPECT_LIGHT(desk);
    }
};

int main(int argc, char** argv) {
    // The test process runs on a session bus of its own (dbus-run-session),
    // as on a desktop: without one, Qt's services on Qt 6.8 leave libdbus's
    // block of the failed connection unfreed, which the leak check reports.
    // Each program it starts gets the bus of its case.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TstDarkSwitch test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dark_switch.moc"
