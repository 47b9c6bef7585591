// The XSETTINGS watch on a real X server (run by on_xvfb.sh): the events it
// needs on the manager's window are added to what this connection selects
// there (Qt selects some too), never put in their place; a window of the
// connection's own, named the manager by any client, is not read.
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <xcb/xcb.h>

#include "desktop/xsettings_watch.h"

namespace {

xcb_connection_t* connection() { return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

uint32_t eventMask(xcb_window_t w) {
    xcb_get_window_attributes_reply_t* r =
        xcb_get_window_attributes_reply(connection(), xcb_get_window_attributes(connection(), w), nullptr);
    const uint32_t mask = r != nullptr ? r->your_event_mask : 0;
    std::free(r);
    return mask;
}

xcb_window_t selectionOwner() {
    xcb_connection_t* c = connection();
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 13, "_XSETTINGS_S0"), nullptr);
    xcb_get_selection_owner_reply_t* r =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, a != nullptr ? a->atom : 0), nullptr);
    const xcb_window_t owner = r != nullptr ? r->owner : XCB_NONE;
    std::free(a);
    std::free(r);
    return owner;
}

// A property holding only Net/ThemeName "Adwaita-dark", least significant byte first.
QByteArray darkProperty() {
    return QByteArray(
        "\0\0\0\0\1\0\0\0\1\0\0\0"
        "\1\0\x0d\0Net/ThemeName\0\0\0\1\0\0\0\x0c\0\0\0Adwaita-dark",
        52);
}

// Starts the test's XSETTINGS manager, with its options, on darkProperty()
// written into `dir`.
bool startManager(QProcess& p, const QTemporaryDir& dir, const QStringList& options = {}) {
    const QString property = dir.filePath(QStringLiteral("xsettings"));
    QFile f(property);
    if (!f.open(QIODevice::WriteOnly) || f.write(darkProperty()) != darkProperty().size()) return false;
    f.close();
    p.start(QStringLiteral(LHT_XSETTINGS_MANAGER), options + QStringList{property});
    return p.waitForStarted() && p.waitForReadyRead(10000) && p.readLine().trimmed() == "ready";
}

}  // namespace

class TstXSettingsWatch : public QObject {
    Q_OBJECT
private slots:
    void addsToTheMask() {
        QTemporaryDir dir;
        QProcess manager;
        QVERIFY(startManager(manager, dir));
        // Qt follows a new manager too, from its event loop, selecting its
        // own events on the window in place of any before: that first.
        QTest::qWait(200);
        const xcb_window_t owner = selectionOwner();
        QVERIFY(owner != XCB_NONE);
        // What this connection selected on the manager's window before.
        const uint32_t before = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_ENTER_WINDOW;
        xcb_change_window_attributes(connection(), owner, XCB_CW_EVENT_MASK, &before);
        std::optional<std::string> reported;
        const auto watch = lht::XSettingsWatch::onX11([&](std::optional<std::string> t) { reported = std::move(t); });
        QVERIFY(watch);
        QCOMPARE(reported, std::optional<std::string>("Adwaita-dark"));
        QCOMPARE(eventMask(owner), before | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE);
        manager.closeWriteChannel();
        QVERIFY(manager.waitForFinished());
    }

    void ownWindowNotRead() {
        QWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto id = xcb_window_t(window.winId());
        const uint32_t qtMask = eventMask(id);
        QVERIFY(qtMask & XCB_EVENT_MASK_KEY_PRESS);
        QTemporaryDir dir;
        // Another client publishes dark settings on this window and names it the manager.
        QProcess thief;
        QVERIFY(startManager(thief, dir, {QStringLiteral("--owner"), QString::number(id)}));
        QCOMPARE(selectionOwner(), id);
        std::optional<std::string> reported = "not reported";
        const auto watch = lht::XSettingsWatch::onX11([&](std::optional<std::string> t) { reported = std::move(t); });
        QVERIFY(watch);
        QCOMPARE(reported, std::nullopt);
        QCOMPARE(eventMask(id), qtMask);
        thief.closeWriteChannel();
        QVERIFY(thief.waitForFinished());
    }
};

QTEST_MAIN(TstXSettingsWatch)
#include "tst_xsettings_watch.moc"
