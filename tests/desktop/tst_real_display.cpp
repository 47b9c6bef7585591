// The window on an X server with a window manager, as a user has it: keys
// pressed through XTEST (xdotool), so that they pass the X keyboard map as
// a keyboard's do, clicks through the X pointer, and the buttons the window
// manager gives the window frames. Offscreen key events skip the keyboard
// map: a key that matches two shortcuts there matches one.
#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "forms/tab_label.h"
#include "window_fixture.h"

using lht::test::kTabs;
using lht::test::Ui;

namespace {

// Each page's first box, where showing the page puts the focus.
const char* const kFirstBoxes[] = {"Text66", "Text74", "Text80", "Text11", "Text3"};

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(args.join(QLatin1Char(' '))),
                 p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Presses, holds or lets go of keys through XTEST, to whatever window
// has the X input focus: xdotool key ctrl+shift+Tab.
void xdotool(const QStringList& args) { run(QStringLiteral("xdotool"), args); }

// Counts the key and mouse events a widget receives.
class EventCount final : public QObject {
public:
    explicit EventCount(QObject* target) { target->installEventFilter(this); }
    int presses = 0;  // of any key but Shift
    int shifts = 0;
    int mouseReleases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) ++shifts;
            else ++presses;
            break;
        case QEvent::MouseButtonRelease: ++mouseReleases; break;
        default: break;
        }
        return false;
    }
};

// Makes the window the active one through the window manager, as a click
// on its frame would.
bool activate(QWidget* window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) return false;
    // Asked again each second: a request that reaches the window manager
    // before it has managed the window is lost.
    for (int i = 0; i < 10 && !window->isActiveWindow(); ++i) {
        xdotool({QStringLiteral("windowactivate"), QString::number(window->winId())});
        (void)QTest::qWaitFor([window] { return window->isActiveWindow(); }, 1000);
    }
    return window->isActiveWindow();
}

// Clicks a widget's middle with the X pointer and waits until the widget
// has taken the release.
bool realClick(QWidget* w) {
    EventCount count(w);
    const QPoint p = w->mapToGlobal(w->rect().center());
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()), QString::number(p.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    return QTest::qWaitFor([&] { return count.mouseReleases > 0; });
}

// An X property of a window as xprop prints it.
QString xProperty(QWidget* window, const char* name) {
    return run(QStringLiteral("xprop"),
               {QStringLiteral("-id"), QString::number(window->winId()), QString::fromLatin1(name)});
}

// The window manager this runs under (openbox or xfwm4).
QString windowManager() { return qEnvironmentVariable("LHT_WINDOW_MANAGER"); }

}  // namespace

class TstRealDisplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY2(!windowManager().isEmpty(), "LHT_WINDOW_MANAGER names the window manager");
        // A short auto-repeat delay keeps a held key's test quick.
        run(QStringLiteral("xset"),
            {QStringLiteral("r"), QStringLiteral("rate"), QStringLiteral("150"), QStringLiteral("40")});
    }

    void pageKeys_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("to");
        QTest::newRow("Ctrl+Tab") << 0 << "ctrl+Tab" << 1;
        QTest::newRow("Ctrl+Tab wraps") << 4 << "ctrl+Tab" << 0;
        QTest::newRow("Ctrl+PgDown") << 2 << "ctrl+Next" << 3;
        QTest::newRow("Ctrl+keypad PgDown") << 1 << "ctrl+KP_Next" << 2;
        QTest::newRow("Ctrl+PgUp") << 1 << "ctrl+Prior" << 0;
        QTest::newRow("Ctrl+PgUp wraps") << 0 << "ctrl+Prior" << 4;
        QTest::newRow("Ctrl+Shift+Tab") << 3 << "ctrl+shift+Tab" << 2;
        QTest::newRow("Ctrl+Shift+Tab wraps") << 0 << "ctrl+shift+Tab" << 4;
    }
    // The page shown, the tabs' selected look and the focus after each key.
    void pageKeys() {
        QFETCH(int, from);
        QFETCH(QString, keys);
        QFETCH(int, to);
        Ui ui;
        QVERIFY(activate(&ui.form));
        QTest::mouseClick(ui.existing<QWidget>(kTabs[from]), Qt::LeftButton);
        QCOMPARE(ui.shownPage(), from);
        xdotool({QStringLiteral("key"), keys});
        QTRY_COMPARE(ui.shownPage(), to);
        for (int i = 0; i < lht::test::kPageTotal; ++i) {
            auto* tab = ui.existing<lht::TabLabel>(kTabs[i]);
            QCOMPARE(tab->isSelected(), i == to);
            QCOMPARE(tab->contentsMargins().left(), i == to ? 1 : 0);  // room for the border
        }
        QTRY_COMPARE(QApplication::focusWidget(), ui.get<QWidget>(kFirstBoxes[to]));
    }

    // F1 opens the About window; there Esc closes it.
    void f1OpensAbout() {
        Ui ui;
        QVERIFY(activate(&ui.form));
        xdotool({QStringLiteral("key"), QStringLiteral("F1")});
        QTRY_VERIFY(ui.form.aboutWindow() && ui.form.aboutWindow()->isActiveWindow());
        QCOMPARE(ui.shownPage(), 0);
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY(!ui.form.aboutWindow());
    }

    // The window opens with the focus in the date page's first box. A click
    // on the tab of the page shown leaves the focus where it is; a click on
    // another tab moves it to that page's first box.
    void tabClickOnShownPageKeepsFocus() {
        Ui ui;
        QVERIFY(activate(&ui.form));
        QTRY_COMPARE(QApplication::focusWidget(), ui.get<QWidget>("Text66"));
        QVERIFY(realClick(ui.existing<QWidget>("Lbldanwei")));
        QTRY_COMPARE(QApplication::focusWidget(), ui.get<QWidget>("Text80"));
        xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
        QTRY_COMPARE(QApplication::focusWidget(), ui.get<QWidget>("Comcd1"));
        QVERIFY(realClick(ui.existing<QWidget>("Lbldanwei")));
        QCOMPARE(ui.shownPage(), 2);
        QCOMPARE(QApplication::focusWidget(), ui.get<QWidget>("Comcd1"));
        QVERIFY(realClick(ui.existing<QWidget>("lblshu")));
        QCOMPARE(ui.shownPage(), 1);
        QCOMPARE(QApplication::focusWidget(), ui.get<QWidget>("Text74"));
    }

    void heldKeyPressesOnce_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("Enter") << "Return";
        QTest::newRow("keypad Enter") << "KP_Enter";
        QTest::newRow("Space") << "space";
    }
    // A key held down on a button presses it once, however often the
    // keyboard repeats it.
    void heldKeyPressesOnce() {
        QFETCH(QString, key);
        Ui ui;
        QVERIFY(activate(&ui.form));
        auto* button = ui.get<QPushButton>("Command21");
        button->setFocus(Qt::TabFocusReason);
        QSignalSpy clicks(button, &QPushButton::clicked);
        EventCount count(button);
        xdotool({QStringLiteral("keydown"), key});
        QTRY_VERIFY2(count.presses >= 4, "the held key is not repeated");
        // Shift after the release: once it has arrived, so has every event
        // of the held key (Qt may take some repeats for new presses and
        // releases, on a busy display).
        xdotool({QStringLiteral("keyup"), key});
        xdotool({QStringLiteral("key"), QStringLiteral("Shift_L")});
        QTRY_VERIFY(count.shifts > 0);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(ui.text("Text66"), QStringLiteral("2024"));
    }

    void windowButtons_data() {
        QTest::addColumn<bool>("about");
        QTest::newRow("main window") << false;
        QTest::newRow("About window") << true;
    }
    // The window asks for a fixed frame with a close box and no minimise or
    // maximise button; the window manager allows neither action. openbox
    // keeps its minimise button on every normal and dialog window whatever
    // the hints say, so its minimise action is not checked.
    void windowButtons() {
        QFETCH(bool, about);
        Ui ui;
        QVERIFY(activate(&ui.form));
        QWidget* window = &ui.form;
        if (about) {
            xdotool({QStringLiteral("key"), QStringLiteral("F1")});
            QTRY_VERIFY(ui.form.aboutWindow() && ui.form.aboutWindow()->isActiveWindow());
            window = ui.form.aboutWindow();
        }

        // _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
        const QRegularExpressionMatch motif =
            QRegularExpression(QStringLiteral("= (0x[0-9a-f]+), (0x[0-9a-f]+), (0x[0-9a-f]+)"))
                .match(xProperty(window, "_MOTIF_WM_HINTS"));
        QVERIFY(motif.hasMatch());
        const uint functions = motif.captured(2).toUInt(nullptr, 16);
        const uint decorations = motif.captured(3).toUInt(nullptr, 16);
        QVERIFY(functions & 0x20);               // close
        QCOMPARE(functions & (0x8 | 0x10), 0u);  // minimise, maximise
        QCOMPARE(decorations & (0x20 | 0x40), 0u);

        const QString size = xProperty(window, "WM_NORMAL_HINTS");
        const QRegularExpression minimum(QStringLiteral("minimum size: (\\d+ by \\d+)"));
        const QRegularExpression maximum(QStringLiteral("maximum size: (\\d+ by \\d+)"));
        QVERIFY(minimum.match(size).hasMatch());
        QCOMPARE(minimum.match(size).captured(1), maximum.match(size).captured(1));

        // The window manager sets the allowed actions once it manages the window.
        QString actions;
        const auto closable = [&] {
            actions = xProperty(window, "_NET_WM_ALLOWED_ACTIONS");
            return actions.contains(QStringLiteral("_NET_WM_ACTION_CLOSE"));
        };
        QTRY_VERIFY(closable());
        QVERIFY2(!actions.contains(QStringLiteral("MAXIMIZE")), qPrintable(actions));
        QVERIFY2(!actions.contains(QStringLiteral("_NET_WM_ACTION_RESIZE")), qPrintable(actions));
        if (windowManager() != QLatin1String("openbox"))
            QVERIFY2(!actions.contains(QStringLiteral("MINIMIZE")), qPrintable(actions));
    }
};

QTEST_MAIN(TstRealDisplay)
#include "tst_real_display.moc"
