// The window following the desktop's switch between light and dark while
// it runs, as a Cinnamon session ("X-Cinnamon") starts it: through the
// settings portal (a fake one on a private session bus, dark_switch.sh),
// an XSETTINGS manager (xsettingsd) and gtk-3.0/settings.ini. Runs on an X
// server (on_xvfb.sh).
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "forms/desktop_theme.h"
#include "forms/widgets.h"
#include "window_fixture.h"

using lht::test::Ui;

namespace {

const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
const QString kColorScheme = QStringLiteral("color-scheme");
const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
const QString kGtkTheme = QStringLiteral("gtk-theme");

// Calls the fake portal's test interface.
void portal(const QString& method, const QString& group, const QString& key, const QVariant& value = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                       QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("lht.test.Settings"), method);
    call << group << key;
    if (value.isValid()) call << QVariant::fromValue(QDBusVariant(value));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    if (reply.type() != QDBusMessage::ReplyMessage) qFatal("fake portal: %s", qPrintable(reply.errorMessage()));
}
void setScheme(uint scheme) { portal(QStringLiteral("Set"), kAppearance, kColorScheme, scheme); }

// The colours of the window's 计算天数 caption as drawn: the most
// contrasting pixel and the background around the text.
struct Drawn {
    QColor text;
    QColor background;
};
Drawn drawnCaption(Ui& ui) {
    auto* frame = ui.existing<lht::CaptionFrame>("Frame11");
    const QFontMetrics fm = frame->fontMetrics();
    const QImage image = frame->grab(QRect(8, 0, fm.horizontalAdvance(frame->caption()) + 4, fm.height())).toImage();
    Drawn d{image.pixelColor(0, 0), image.pixelColor(0, 0)};
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const double c = lht::contrastRatio(image.pixelColor(x, y), d.background); c > best) {
                best = c;
                d.text = image.pixelColor(x, y);
            }
    return d;
}

// Whether the window, as drawn, is in the dark (or the light) palette: its
// palette, and a caption drawn readably on the palette's window colour.
bool windowDrawnIn(Ui& ui, bool dark) {
    const QColor window =
        (dark ? lht::darkPalette() : QApplication::style()->standardPalette()).color(QPalette::Window);
    if (QApplication::palette().color(QPalette::Window) != window) return false;
    if (ui.form.palette().color(QPalette::Window) != window) return false;
    const Drawn d = drawnCaption(ui);
    return d.background == window && lht::contrastRatio(d.text, d.background) >= 4.5 && d.text.blue() > d.text.red();
}

#define EXPECT_WINDOW(ui, dark) \
    QTRY_VERIFY2(windowDrawnIn((ui), (dark)), (dark) ? "the window is not dark" : "the window is not light")

}  // namespace

class TstDarkSwitch : public QObject {
    Q_OBJECT
public:
    explicit TstDarkSwitch(bool ownColours) : ownColours_(ownColours) {}

private slots:
    void initTestCase() {
        QVERIFY2(ownColours_, "X-Cinnamon was not taken for a GTK-based desktop");
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "no session bus (run by dark_switch.sh)");
        QVERIFY(!qEnvironmentVariableIsEmpty("XDG_CONFIG_HOME"));
    }
    void cleanup() {
        setScheme(0);
        portal(QStringLiteral("Forget"), kGnome, kGtkTheme);
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/gtk-3.0").removeRecursively();
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // What the portal says when the program starts, before the window is shown.
    void portalAtStart_data() {
        QTest::addColumn<uint>("scheme");
        QTest::addColumn<QString>("gtkTheme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("no preference") << 0u << QString() << false;
        QTest::newRow("dark") << 1u << QString() << true;
        QTest::newRow("light") << 2u << QString() << false;
        QTest::newRow("no preference, dark GTK theme") << 0u << "Adwaita-dark" << true;
        QTest::newRow("light over a dark GTK theme") << 2u << "Adwaita-dark" << false;
    }
    void portalAtStart() {
        QFETCH(uint, scheme);
        QFETCH(QString, gtkTheme);
        QFETCH(bool, dark);
        setScheme(scheme);
        if (!gtkTheme.isEmpty()) portal(QStringLiteral("Set"), kGnome, kGtkTheme, gtkTheme);
        Ui ui;
        lht::DesktopColours colours(true);
        colours.settle();
        QCOMPARE(QApplication::palette().color(QPalette::Window).lightness() < 128, dark);
        EXPECT_WINDOW(ui, dark);
    }

    // The portal's switch while the window is open, each way, and back to
    // no preference.
    void portalSwitch() {
        Ui ui;
        lht::DesktopColours colours(true);
        colours.settle();
        EXPECT_WINDOW(ui, false);
        for (const auto& [scheme, dark] :
             {std::pair{1u, true}, std::pair{2u, false}, std::pair{1u, true}, std::pair{0u, false}}) {
            setScheme(scheme);
            EXPECT_WINDOW(ui, dark);
        }
        // A dark GTK theme named through the portal counts while the scheme says nothing.
        portal(QStringLiteral("Set"), kGnome, kGtkTheme, QStringLiteral("Adwaita-dark"));
        EXPECT_WINDOW(ui, true);
        portal(QStringLiteral("Set"), kGnome, kGtkTheme, QStringLiteral("Adwaita"));
        EXPECT_WINDOW(ui, false);
    }

    // An XSETTINGS manager's theme: one that starts after the window, a
    // switch of its theme, and the manager gone.
    void xsettingsSwitch() {
        const QString xsettingsd = QStandardPaths::findExecutable(QStringLiteral("xsettingsd"));
        QVERIFY2(!xsettingsd.isEmpty(), "xsettingsd is not installed (Debian package xsettingsd)");
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("xsettingsd.conf"));
        const auto theme = [&config](const char* name) {
            QFile f(config);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("Net/ThemeName \"") + name + "\"\nGtk/FontName \"Sans 10\"\nXft/DPI 98304\n");
        };
        Ui ui;
        lht::DesktopColours colours(true);
        colours.settle();
        EXPECT_WINDOW(ui, false);

        theme("Mint-Y-Dark");
        QProcess manager;
        manager.start(xsettingsd, {QStringLiteral("-c"), config});
        QVERIFY(manager.waitForStarted());
        EXPECT_WINDOW(ui, true);
        theme("Mint-Y");
        ::kill(pid_t(manager.processId()), SIGHUP);
        EXPECT_WINDOW(ui, false);
        theme("Adwaita-dark");
        ::kill(pid_t(manager.processId()), SIGHUP);
        EXPECT_WINDOW(ui, true);
        // The portal's explicit light wins over the manager's dark theme.
        setScheme(2);
        EXPECT_WINDOW(ui, false);
        setScheme(0);
        EXPECT_WINDOW(ui, true);
        manager.terminate();
        QVERIFY(manager.waitForFinished());
        EXPECT_WINDOW(ui, false);
    }

    // gtk-3.0/settings.ini, saved as editors save it (a new file renamed
    // over the old), with no XSETTINGS manager running.
    void settingsIniSwitch() {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/gtk-3.0";
        QVERIFY(QDir().mkpath(folder));
        const auto save = [&folder](const char* text) {
            QSaveFile f(folder + "/settings.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
            QVERIFY(f.commit());
        };
        save("[Settings]\ngtk-theme-name=Adwaita-dark\n");
        Ui ui;
        lht::DesktopColours colours(true);
        colours.settle();
        EXPECT_WINDOW(ui, true);
        save("[Settings]\ngtk-theme-name=Adwaita\ngtk-font-name=Sans 10\n");
        EXPECT_WINDOW(ui, false);
        save("[Settings]\ngtk-theme-name=Adwaita\ngtk-application-prefer-dark-theme=true\n");
        EXPECT_WINDOW(ui, true);
        save("[Settings]\ngtk-application-prefer-dark-theme=0\n");
        EXPECT_WINDOW(ui, false);
        // A dark theme in another section is not the desktop's.
        save("[Other]\ngtk-theme-name=Adwaita-dark\n");
        QTest::qWait(200);
        EXPECT_WINDOW(ui, false);
    }

private:
    bool ownColours_;
};

int main(int argc, char** argv) {
    // As a Cinnamon session starts the program, choosing no theme.
    qputenv("XDG_CURRENT_DESKTOP", "X-Cinnamon");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    qunsetenv("GTK_THEME");
    const bool ownColours = lht::preferQtTheme();
    QApplication app(argc, argv);
    TstDarkSwitch test(ownColours);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_dark_switch.moc"
