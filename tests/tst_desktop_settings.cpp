// The desktop's colour settings, read without a window: which of them
// decides, the settings file, the portal's value and the session bus check.
#include <QByteArrayList>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "desktop/desktop_theme.h"
#include "desktop/session_bus.h"
#include "desktop/settings_file.h"
#include "desktop/gtk_settings_ini.h"

Q_DECLARE_METATYPE(lht::DesktopColourSettings)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A unix socket listening at `path` that nobody answers on: a bus that
// accepts connections and stays silent. -1 where it cannot be made.
int listeningSocket(const QByteArray& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    if (fd < 0 || size_t(path.size()) >= sizeof a.sun_path) return -1;
    std::memcpy(a.sun_path, path.constData(), size_t(path.size()));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

class TstDesktopSettings : public QObject {
    Q_OBJECT
private slots:
    // A settings file is read only where it is a regular file, and only
    // its first lines up to the cap; a FIFO is never opened: a writer
    // waiting on it stays waiting.
    void settingsFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        QCOMPARE(lht::readSettingsFile(path, 64), std::nullopt);        // missing
        QCOMPARE(lht::readSettingsFile(dir.path(), 64), std::nullopt);  // a folder
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        std::atomic<bool> writerOpened = false;
        std::thread writer([&] {
            const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);  // waits for a reader
            writerOpened = true;
            if (fd >= 0) ::close(fd);
        });
        QTest::qWait(50);  // the writer is waiting in open()
        QCOMPARE(lht::readSettingsFile(path, 64), std::nullopt);
        QTest::qWait(50);
        const bool released = writerOpened;
        // The test's own reader lets the writer go.
        const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer.join();
        if (reader >= 0) ::close(reader);
        QVERIFY2(!released, "the FIFO was opened");
        QVERIFY(QFile::remove(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Settings]\ngtk-theme-name=Adwaita-dark\n");
        f.flush();
        QCOMPARE(lht::readSettingsFile(path, 64), QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark\n"));
        // Cut at the cap: the cut line is dropped.
        QCOMPARE(lht::readSettingsFile(path, 20), QByteArray("[Settings]\n"));
        QCOMPARE(lht::readSettingsFile(path, 40), QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark\n"));
        f.close();
    }

    // The program's cap is 64 KiB: a line ending at byte 65,536 is read,
    // one ending after it is not, and a file of 1 MiB is read as its
    // first 65,536 bytes.
    void settingsFileCap_data() {
        QTest::addColumn<qsizetype>("lineEnd");
        QTest::addColumn<bool>("read");
        QTest::newRow("ending at 65,536") << qsizetype(65536) << true;
        QTest::newRow("ending at 65,537") << qsizetype(65537) << false;
    }
    void settingsFileCap() {
        QFETCH(qsizetype, lineEnd);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        const QByteArray line = "gtk-theme-name=Adwaita-dark\n";
        QByteArray text = "[Settings]\n";
        text.append(lineEnd - text.size() - line.size() - 1, ' ').append('\n').append(line);
        QCOMPARE(text.size(), lineEnd);
        text.append(QByteArray(1 << 20, '\n'));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        const std::optional<QByteArray> got = lht::readSettingsFile(path, lht::kSettingsFileCap);
        QVERIFY(got);
        QCOMPARE(got->size(), read ? qsizetype(65536) : lineEnd - line.size());
        QCOMPARE(lht::parseGtkSettingsIni(std::string_view(got->constData(), std::size_t(got->size()))).theme,
                 read ? std::optional<std::string>("Adwaita-dark") : std::nullopt);
    }

    // The portal's color-scheme counts only as a uint32.
    void portalColorScheme_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<std::optional<uint>>("scheme");
        QTest::newRow("uint32 1") << QVariant::fromValue(1u) << std::optional<uint>(1);
        QTest::newRow("uint32 2") << QVariant::fromValue(2u) << std::optional<uint>(2);
        QTest::newRow("uint32 0") << QVariant::fromValue(0u) << std::optional<uint>(0);
        QTest::newRow("string 1") << QVariant(QStringLiteral("1")) << std::optional<uint>();
        QTest::newRow("boolean true") << QVariant(true) << std::optional<uint>();
        QTest::newRow("int32 1") << QVariant(1) << std::optional<uint>();
        QTest::newRow("int64 -4294967295") << QVariant::fromValue(qint64(-4294967295LL)) << std::optional<uint>();
        QTest::newRow("uint64 2^32+1") << QVariant::fromValue(quint64(4294967297ULL)) << std::optional<uint>();
        QTest::newRow("nothing") << QVariant() << std::optional<uint>();
    }
    void portalColorScheme() {
        QFETCH(QVariant, value);
        QFETCH(std::optional<uint>, scheme);
        QCOMPARE(lht::portalColorScheme(value), scheme);
    }

    // Whether a session bus answers: a socket that takes the connection
    // and says nothing does not, within the time; a missing socket or
    // transports not checked count as answering (libdbus fails at once or
    // goes its own way there).
    void sessionBusAnswers() {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("bus")));
        using namespace std::chrono_literals;
        QVERIFY(lht::sessionBusAnswers("unix:path=" + path, 50ms));  // nothing there
        QVERIFY(lht::sessionBusAnswers("tcp:host=localhost,port=1", 50ms));
        QVERIFY(lht::sessionBusAnswers("", 50ms));
        const int fd = listeningSocket(path);
        QVERIFY(fd >= 0);
        QElapsedTimer t;
        t.start();
        QVERIFY(!lht::sessionBusAnswers("unix:path=" + path, 50ms));
        QVERIFY(!lht::sessionBusAnswers("unix:path=" + QByteArray(path).replace("/", "%2f") + ",guid=0123", 50ms));
        // libdbus goes on to the next address where nothing listens.
        QVERIFY(!lht::sessionBusAnswers("unix:path=" + path + "-none;unix:path=" + path, 50ms));
        QVERIFY(t.elapsed() < 1000);
        ::close(fd);
    }

    // A bus that says its first words and then nothing, or words no bus
    // daemon says, does not answer: libdbus would wait on it. One that
    // refuses every mechanism libdbus knows, or closes the connection,
    // answers (libdbus fails at once there).
    void sessionBusAnswersFirstWords_data() {
        QTest::addColumn<QByteArrayList>("answers");  // to each line the caller sends, until the list ends
        QTest::addColumn<bool>("answering");
        const QByteArray ok = "OK 0123456789abcdef0123456789abcdef\r\n";
        QTest::newRow("authenticated, nothing more") << QByteArrayList{ok} << false;
        QTest::newRow("authenticated, no Hello answered") << QByteArrayList{ok, "AGREE_UNIX_FD\r\n"} << false;
        QTest::newRow("a line that is no answer") << QByteArrayList{"WELCOME\r\n"} << false;
        QTest::newRow("OK without the bus's id") << QByteArrayList{"OK\r\n"} << false;
        QTest::newRow("rejected, another mechanism never answered")
            << QByteArrayList{"REJECTED KERBEROS_V4 ANONYMOUS\r\n"} << false;
        QTest::newRow("a line without end") << QByteArrayList{QByteArray(100000, ';')} << false;
        QTest::newRow("authentication refused") << QByteArrayList{"REJECTED EXTERNAL\r\n"} << true;
        QTest::newRow("refused, no mechanism libdbus knows") << QByteArrayList{"REJECTED KERBEROS_V4\r\n"} << true;
        QTest::newRow("connection closed") << QByteArrayList{"", "close"} << true;
    }
    void sessionBusAnswersFirstWords() {
        QFETCH(QByteArrayList, answers);
        QFETCH(bool, answering);
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("bus")));
        const int fd = listeningSocket(path);
        QVERIFY(fd >= 0);
        // The daemon's side: the nul byte and the AUTH line as libdbus sends
        // them, then one answer to each line.
        QByteArray firstLine;
        std::thread daemon([fd, &answers, &firstLine] {
            const int c = ::accept(fd, nullptr, nullptr);
            char ch = 0;
            for (const QByteArray& answer : answers) {
                if (answer == "close") break;
                QByteArray line;
                while (!line.endsWith("\r\n") && ::read(c, &ch, 1) == 1) line.append(ch);
                if (firstLine.isEmpty()) firstLine = line;
                ::send(c, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);  // the caller may leave first
            }
            if (answers.last() != "close")
                while (::read(c, &ch, 1) == 1) {}  // and nothing more, until the caller leaves
            ::close(c);
        });
        using namespace std::chrono_literals;
        QElapsedTimer t;
        t.start();
        const bool answers_ = lht::sessionBusAnswers("unix:path=" + path, 200ms);
        const qint64 took = t.elapsed();
        daemon.join();
        ::close(fd);
        QCOMPARE(firstLine, QByteArray(1, '\0') + "AUTH EXTERNAL " + QByteArray::number(::getuid()).toHex() + "\r\n");
        QCOMPARE(answers_, answering);
        QVERIFY2(took < 1000, qPrintable(QString::number(took)));
    }

    // The check before start-up waits 100 ms for a bus that says nothing:
    // long enough for a bus daemon under load, short enough not to hold
    // the window up. The bus is then replaced for the whole process by
    // one that fails at once.
    void silentBusReplacedWithin100ms() {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("bus")));
        const int fd = listeningSocket(path);
        QVERIFY(fd >= 0);
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
        QElapsedTimer t;
        t.start();
        lht::replaceSilentSessionBus();
        const qint64 took = t.elapsed();
        ::close(fd);
        QVERIFY(lht::sessionBusReplaced());
        QVERIFY2(took >= 80 && took < 400, qPrintable(QStringLiteral("%1 ms").arg(took)));
        QVERIFY(lht::sessionBusAnswers(qgetenv("DBUS_SESSION_BUS_ADDRESS"), std::chrono::milliseconds(50)));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    // Which theme names are dark variants.
    void darkThemeName_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("variant") << "Adwaita:dark" << true;
        QTest::newRow("dark theme") << "Adwaita-dark" << true;
        QTest::newRow("upper case") << "Yaru-Dark" << true;
        QTest::newRow("light") << "Adwaita" << false;
        QTest::newRow("dark in the name only") << "darkroom" << false;
    }
    void darkThemeName() {
        QFETCH(QString, theme);
        QFETCH(bool, dark);
        QCOMPARE(lht::darkThemeName(theme), dark);
    }

    // Which of the desktop's settings decides, when several speak.
    void darkFromDesktopSettings_data() {
        using S = lht::DesktopColourSettings;
        QTest::addColumn<S>("settings");
        QTest::addColumn<bool>("dark");
        const auto with = [](auto member, auto value) {
            S s;
            s.*member = value;
            return s;
        };
        QTest::newRow("nothing said") << S{} << false;
        QTest::newRow("portal: no preference") << with(&S::portalColorScheme, 0u) << false;
        QTest::newRow("portal: dark") << with(&S::portalColorScheme, 1u) << true;
        QTest::newRow("portal: light") << with(&S::portalColorScheme, 2u) << false;
        S s = with(&S::portalColorScheme, 0u);
        s.xsettingsTheme = QStringLiteral("Mint-Y-Dark");
        QTest::newRow("no preference, dark GTK theme") << s << true;
        s.portalColorScheme = 2u;
        QTest::newRow("portal light over a dark GTK theme") << s << false;
        s.gtkThemeVariable = QStringLiteral("Adwaita:dark");
        QTest::newRow("GTK_THEME over the portal") << s << true;
        s = with(&S::xsettingsTheme, QStringLiteral("Adwaita"));
        s.iniTheme = QStringLiteral("Adwaita-dark");
        QTest::newRow("a running XSETTINGS manager over settings.ini") << s << false;
        s.xsettingsTheme.reset();
        QTest::newRow("settings.ini without a manager's theme") << s << true;
        s = with(&S::xsettingsTheme, QStringLiteral("Adwaita"));
        s.iniPrefersDark = true;
        QTest::newRow("a manager's light theme, settings.ini prefers dark") << s << true;
        s = with(&S::iniPrefersDark, true);
        QTest::newRow("settings.ini prefers dark") << s << true;
        s = with(&S::portalGtkTheme, QStringLiteral("Adwaita-dark"));
        s.qtSaysDark = false;
        QTest::newRow("Qt's scheme over the GTK theme") << s << false;
    }
    void darkFromDesktopSettings() {
        QFETCH(lht::DesktopColourSettings, settings);
        QFETCH(bool, dark);
        QCOMPARE(settings.dark(), dark);
    }

    // The desktops for which the program takes the colours itself, by
    // XDG_CURRENT_DESKTOP in any case.
    void gtkDesktops_data() {
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<bool>("gtk");
        QTest::newRow("GNOME") << QByteArray("GNOME") << true;
        QTest::newRow("Ubuntu") << QByteArray("ubuntu:GNOME") << true;
        QTest::newRow("Cinnamon") << QByteArray("X-Cinnamon") << true;
        QTest::newRow("Cinnamon upper case") << QByteArray("X-CINNAMON") << true;
        QTest::newRow("Xfce") << QByteArray("XFCE") << true;
        QTest::newRow("Xfce lower case") << QByteArray("xfce") << true;
        QTest::newRow("MATE") << QByteArray("MATE") << true;
        QTest::newRow("KDE") << QByteArray("KDE") << false;
        QTest::newRow("none") << QByteArray() << false;
        QTest::newRow("a name holding one") << QByteArray("GNOME-Flashback-like") << false;
    }
    void gtkDesktops() {
        QFETCH(QByteArray, desktop);
        QFETCH(bool, gtk);
        QCOMPARE(lht::gtkDesktop(desktop), gtk);
    }
};

QTEST_GUILESS_MAIN(TstDesktopSettings)
#include "tst_desktop_settings.moc"
