// The window as a desktop user works it: keyboard focus following the page,
// the keys that stand for clicks, long results shown from their start, and
// "关于..." as screen readers see it. (The desktop's dark switch is tested
// on the program as shipped: tests/desktop/tst_dark_switch.cpp.)
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "forms/tab_label.h"
#include "vocabulary.h"
#include "window_fixture.h"

using lht::test::kPages;
using lht::test::kPageTotal;
using lht::test::kTabs;
using lht::test::Ui;

using namespace lht::test::texts;

class TstWindowDesktop : public QObject {
    Q_OBJECT
private slots:
    void focusFollowsPage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("first");
        QTest::newRow("日期时间") << 0 << "Text66";
        QTest::newRow("数制转换") << 1 << "Text74";
        QTest::newRow("常用单位") << 2 << "Text80";
        QTest::newRow("物理相关") << 3 << "Text11";
        QTest::newRow("其他单位") << 4 << "Text3";
    }
    void focusFollowsPage() {
        QFETCH(int, page);
        QFETCH(QString, first);
        Ui ui;
        QVERIFY(ui.activate());
        // From a box on another page, as a user leaves it.
        const int from = (page + 1) % kPageTotal;
        QTest::mouseClick(ui.existing<QWidget>(kTabs[from]), Qt::LeftButton);
        QApplication::focusWidget()->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(ui.existing<QWidget>(kTabs[page]), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), ui.get<QWidget>(qPrintable(first)));
    }

    // Typing after a tab click lands in the page shown, not the one left.
    void typingLandsOnShownPage() {
        Ui ui;
        QVERIFY(ui.activate());
        QTest::mouseClick(ui.edit("Text68"), Qt::LeftButton);
        QTest::mouseClick(ui.existing<QWidget>("Lbldanwei"), Qt::LeftButton);
        Ui::keys(QApplication::focusWidget(), QStringLiteral("1000"));
        QCOMPARE(ui.text("Text80"), QStringLiteral("1000"));
        QCOMPARE(ui.text("Text68"), QString());
    }

    // The tabs reach below the strip the pages start at: all of a tab,
    // its bottom row too, is the tab's and not the page's.
    void tabTakesItsWholeArea() {
        Ui ui;
        for (int i = 0; i < kPageTotal; ++i) {
            auto* tab = ui.existing<lht::TabLabel>(kTabs[i]);
            QTest::mouseClick(tab, Qt::LeftButton);  // selected: its tallest look
            const QRect r = tab->geometry();
            QVERIFY2(r.bottom() >= ui.existing<QWidget>(kPages[i])->y(), "the tab no longer reaches the page");
            for (const QPoint p : {r.topLeft(), r.bottomLeft(), r.bottomRight(), r.center()})
                QCOMPARE(ui.form.childAt(p), tab);
        }
        QCOMPARE(ui.form.childAt(ui.existing<QWidget>("Label3")->geometry().bottomLeft()),
                 ui.existing<QWidget>("Label3"));
    }

    // A screen reader offers "关于..." as a link that opens the About
    // window, and the page tabs as page tabs.
    void aboutIsALink() {
        Ui ui;
        QAccessibleInterface* about = QAccessible::queryAccessibleInterface(ui.existing<QWidget>("Label3"));
        QVERIFY(about);
        QCOMPARE(about->role(), QAccessible::Link);
        QCOMPARE(about->text(QAccessible::Name), QStringLiteral("关于..."));
        QVERIFY(!about->text(QAccessible::Description).isEmpty());
        QVERIFY(!about->state().selectable);
        QCOMPARE(QAccessible::queryAccessibleInterface(ui.existing<QWidget>("lblshu"))->role(), QAccessible::PageTab);
        about->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(ui.form.aboutWindow());
        QVERIFY(ui.form.aboutWindow()->isVisible());
    }

    void enterPressesButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }
    void enterPressesButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Ui ui;
        QVERIFY(ui.activate());
        ui.type("Text80", QStringLiteral("3"));
        ui.pick("Comcd2", QStringLiteral("米"));
        auto* button = ui.get<QPushButton>("Command25");
        button->setFocus(Qt::TabFocusReason);
        Ui::press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(ui.text("Text81"), QStringLiteral("3000"));
        // Enter with Ctrl is not a press (Qt's buttons take Space with any).
        if (key == Qt::Key_Space) return;
        ui.type("Text81", QString());
        button->setFocus(Qt::TabFocusReason);
        Ui::press(Qt::Key(key), Qt::ControlModifier | Qt::KeyboardModifiers(modifiers));
        QCOMPARE(ui.text("Text81"), QString());
    }

    void heldKeyPressesOnce_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("marked");  // the repeats marked as auto-repeated
        for (const bool marked : {true, false}) {
            const char* how = marked ? "" : ", repeats unmarked";
            QTest::addRow("Enter%s", how) << int(Qt::Key_Return) << int(Qt::NoModifier) << marked;
            QTest::addRow("keypad Enter%s", how) << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << marked;
            QTest::addRow("Space%s", how) << int(Qt::Key_Space) << int(Qt::NoModifier) << marked;
        }
    }
    // A key held down on a button, as X repeats it: a release and a press at
    // one time, again and again, then the last release. Qt marks such pairs
    // as auto-repeated only when it reads both at once. The button is
    // pressed once, and a new press later presses it again.
    void heldKeyPressesOnce() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, marked);
        Ui ui;
        QVERIFY(ui.activate());
        auto* button = ui.get<QPushButton>("Command21");
        button->setFocus(Qt::TabFocusReason);
        QSignalSpy clicks(button, &QPushButton::clicked);
        const auto send = [&](QEvent::Type type, quint64 time, bool repeat) {
            const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
            QKeyEvent e(type, key, Qt::KeyboardModifiers(modifiers), text, repeat);
            e.setTimestamp(time);
            QApplication::sendEvent(button, &e);
        };
        send(QEvent::KeyPress, 1000, false);
        for (quint64 t = 1500; t <= 1700; t += 100) {
            send(QEvent::KeyRelease, t, marked);
            send(QEvent::KeyPress, t, marked);
        }
        send(QEvent::KeyRelease, 1750, false);
        QCOMPARE(clicks.count(), 1);
        send(QEvent::KeyPress, 2000, false);
        send(QEvent::KeyRelease, 2100, false);
        QCOMPARE(clicks.count(), 2);
    }

    void pageKeys_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+Tab") << 0 << int(Qt::Key_Tab) << ctrl << 1;
        QTest::newRow("Ctrl+Tab wraps") << 4 << int(Qt::Key_Tab) << ctrl << 0;
        QTest::newRow("Ctrl+PgDown") << 2 << int(Qt::Key_PageDown) << ctrl << 3;
        QTest::newRow("Ctrl+Shift+Tab wraps") << 0 << int(Qt::Key_Backtab) << ctrlShift << 4;
        QTest::newRow("Ctrl+Shift+Tab as Tab") << 3 << int(Qt::Key_Tab) << ctrlShift << 2;
        QTest::newRow("Ctrl+PgUp") << 1 << int(Qt::Key_PageUp) << ctrl << 0;
        QTest::newRow("Ctrl+PgUp wraps") << 0 << int(Qt::Key_PageUp) << ctrl << 4;
    }
    void pageKeys() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        Ui ui;
        QVERIFY(ui.activate());
        ui.type("Text80", QStringLiteral("kept"));
        QTest::mouseClick(ui.existing<QWidget>(kTabs[from]), Qt::LeftButton);
        QCOMPARE(ui.shownPage(), from);
        Ui::press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(ui.shownPage(), to);
        QVERIFY(ui.existing<QWidget>(kPages[to])->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(ui.text("Text80"), QStringLiteral("kept"));
    }

    // The keys walk every page and back, from a box, a list and a button.
    void pageKeysFromEveryControl() {
        Ui ui;
        QVERIFY(ui.activate());
        for (const char* start : {"Text80", "Comcd1", "Command25"}) {
            ui.showPageOf(ui.get<QWidget>(start));
            ui.get<QWidget>(start)->setFocus(Qt::TabFocusReason);
            for (int i = 1; i <= kPageTotal; ++i) {
                Ui::press(Qt::Key_Tab, Qt::ControlModifier);
                QCOMPARE(ui.shownPage(), (2 + i) % kPageTotal);
            }
            Ui::press(Qt::Key_PageUp, Qt::ControlModifier);
            QCOMPARE(ui.shownPage(), 1);
        }
    }

    void f1OpensAbout() {
        Ui ui;
        QVERIFY(ui.activate());
        QVERIFY(!ui.form.aboutWindow());
        Ui::press(Qt::Key_F1);
        QPointer<lht::FrmAbout> about = ui.form.aboutWindow();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QVERIFY(ui.activate());
        Ui::press(Qt::Key_F1);
        QCOMPARE(ui.form.aboutWindow(), about.data());
    }

    void resultShowsItsStart_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("fromUnit");
        QTest::addColumn<QString>("toUnit");
        QTest::addColumn<QString>("result");
        // clang-format off
        QTest::newRow("conversion") << "Text80" << "Comcd1" << "Comcd2" << "Command25" << "Text81"
                                    << "123456789.012345" << "千米" << "米" << "123456789012.345";
        // clang-format on
        const QString digits = QStringLiteral("1234567890").repeated(10);
        // clang-format off
        QTest::newRow("verbatim copy") << "Text80" << "Comcd1" << "Comcd2" << "Command25" << "Text81" << digits
                                       << "千米" << "千米" << digits;
        QTest::newRow("number system") << "Text74" << "Combo2" << "Combo3" << "Command22" << "Text75"
                                       << QStringLiteral("F").repeated(40) << kHex << kBin
                                       << QStringLiteral("1111").repeated(40);
        // clang-format on
    }
    void resultShowsItsStart() {
        QFETCH(QString, input);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, button);
        QFETCH(QString, output);
        QFETCH(QString, value);
        QFETCH(QString, fromUnit);
        QFETCH(QString, toUnit);
        QFETCH(QString, result);
        Ui ui;
        QCOMPARE(ui.convert(qPrintable(input), qPrintable(from), qPrintable(to), qPrintable(button), qPrintable(output),
                            value, fromUnit, toUnit),
                 result);
        lht::TextBox* box = ui.edit(qPrintable(output));
        QVERIFY2(box->fontMetrics().horizontalAdvance(result) > box->width(), "the result fits: nothing to scroll");
        QCOMPARE(box->cursorPosition(), 0);
        QVERIFY(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() <
                box->width() / 4);  // the text is scrolled to its start
    }

    // 立方厘米(毫升) is wider than its field even in the list's smaller
    // text: the field draws it condensed, whole, and the list names it in
    // its tooltip and for screen readers.
    void cutNameShownWhole() {
        Ui ui;
        QVERIFY(ui.activate());
        QComboBox* list = ui.combo("Comtj1");
        ui.showPageOf(list);
        list->setFocus(Qt::TabFocusReason);
        QCOMPARE(list->currentText(), QStringLiteral("立方米"));
        QCOMPARE(list->toolTip(), QString());
        Ui::press(Qt::Key_Down);
        Ui::press(Qt::Key_Down);
        QCOMPARE(list->currentText(), QStringLiteral("立方厘米(毫升)"));
        QVERIFY(list->fontMetrics().horizontalAdvance(list->currentText()) > list->lineEdit()->width());
        QVERIFY(list->lineEdit()->fontMetrics().horizontalAdvance(list->currentText()) <=
                list->lineEdit()->contentsRect().width() - 4);
        QCOMPARE(list->toolTip(), QStringLiteral("立方厘米(毫升)"));
        QCOMPARE(list->accessibleDescription(), QStringLiteral("立方厘米(毫升)"));
        Ui::press(Qt::Key_Up);
        Ui::press(Qt::Key_Up);
        QCOMPARE(list->toolTip(), QString());
    }

    void todayShowsItsStart() {
        Ui ui;
        ui.click("Command21");
        for (const char* box : {"Text66", "Text67", "Text68"}) QCOMPARE(ui.edit(box)->cursorPosition(), 0);
        QCOMPARE(ui.text("Text66"), QStringLiteral("2024"));
    }
};

QTEST_MAIN(TstWindowDesktop)
#include "tst_window_desktop.moc"
