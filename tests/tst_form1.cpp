// The main window and the About window: start state, pages and tabs,
// geometry, names, the reference texts and the About window's life.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include "resources/program_icon.h"
#include "forms/reference_texts.h"
#include "forms/caption_frame.h"
#include "forms/tab_label.h"
#include "vocabulary.h"
#include "window_fixture.h"

using lht::test::kPages;
using lht::test::kPageTotal;
using lht::test::kTabs;
using lht::test::Ui;

using namespace lht::test::texts;

namespace {

// Asks the tab for its own selected state, so a tab that stays marked after its page is hidden is
// caught.
bool tabSelected(Ui& ui, const char* tab) { return ui.get<lht::TabLabel>(tab)->isSelected(); }

// kPages and kTabs are parallel: entry i of one belongs to entry i of the other. The loop checks
// the hidden pages as well as the shown one. A failing QCOMPARE leaves only this helper, so the
// calling test is marked failed but still runs its next statements.
void expectPage(Ui& ui, int shown) {
    for (int i = 0; i < kPageTotal; ++i) {
        QCOMPARE(ui.get<QWidget>(kPages[i])->isVisible(), i == shown);
        QCOMPARE(tabSelected(ui, kTabs[i]), i == shown);
    }
}

}  // namespace

// Each test that needs a window builds its own Ui, so texts, the shown page and an open About
// window do not carry over from one test, or one data row, to the next. A slot ending in _data
// fills the table for the slot of the same name, which then runs once per row.
class TstForm1 : public QObject {
    Q_OBJECT
private slots:
    void startState() {
        Ui ui;
        QCOMPARE(ui.form.windowTitle(), QStringLiteral("量衡通"));
        QCOMPARE(ui.form.size(), QSize(452, 284));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(ui.form.minimumSize(), ui.form.maximumSize());
        QVERIFY(!(ui.form.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(ui.form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(ui.form.windowFlags() & Qt::WindowCloseButtonHint);
        expectPage(ui, 0);
        // The page shown at start has its panels; the others get theirs
        // when first shown, and those start empty too.
        QVERIFY(ui.form.findChild<QWidget*>("Text66"));
        // findChild only searches widgets that already exist, so a null result means that the
        // panel holding Text80 has not been built yet.
        QVERIFY(!ui.form.findChild<QWidget*>("Text80"));
        // Builds the remaining panels so that the loops below reach their boxes and lists too. The
        // first page has to be showing again afterwards.
        ui.openEveryPage();
        expectPage(ui, 0);
        for (lht::TextBox* box : ui.form.findChildren<lht::TextBox*>()) {
            QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        }
        for (QComboBox* list : ui.form.findChildren<QComboBox*>()) {
            QVERIFY(list->isEditable());
            // An editable list could show a text that is none of its entries, so the shown text is
            // compared with the first entry.
            QCOMPARE(list->currentText(), list->itemText(0));
        }
        for (const char* tab : kTabs) {
            QCOMPARE(ui.get<QWidget>(tab)->focusPolicy(), Qt::NoFocus);
            QCOMPARE(ui.get<QWidget>(tab)->cursor().shape(), Qt::PointingHandCursor);
        }
        QCOMPARE(ui.get<QLabel>("Label3")->text(), QStringLiteral("关于..."));
        QCOMPARE(ui.get<QWidget>("Label3")->cursor().shape(), Qt::ArrowCursor);
    }

    void tabsShowTheirPage() {
        Ui ui;
        // Page 0 comes after the others because the window starts on it, and clicking it first
        // would prove nothing. The order also jumps over neighbouring tabs in both directions.
        for (int i : {2, 4, 1, 3, 0, 0}) {  // the last click repeats the shown tab
            QTest::mouseClick(ui.get<QWidget>(kTabs[i]), Qt::LeftButton);
            expectPage(ui, i);
        }
    }

    void switchingPagesKeepsTexts() {
        Ui ui;
        // Three kinds of state have to survive: a typed input, a picked unit, and a text typed
        // straight into an output box without pressing the button.
        ui.type("Text80", QStringLiteral("3"));
        ui.pick("Comcd2", QStringLiteral("公里"));
        ui.type("Text81", QStringLiteral("typed"));
        // Visits every page once; the click after the loop goes back to one of them, so the texts
        // are read after pages were both hidden and shown again.
        for (const char* tab : kTabs) QTest::mouseClick(ui.get<QWidget>(tab), Qt::LeftButton);
        QTest::mouseClick(ui.get<QWidget>("Lbldanwei"), Qt::LeftButton);
        QCOMPARE(ui.text("Text80"), QStringLiteral("3"));
        QCOMPARE(ui.combo("Comcd2")->currentText(), QStringLiteral("公里"));
        QCOMPARE(ui.text("Text81"), QStringLiteral("typed"));
    }

    // Positions count from each widget's parent. Frame15 and Text80 both have 8, 16, yet the first
    // is measured on its page and the second inside its frame.
    void geometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        // twips / 15, relative to the parent
        QTest::newRow("page") << "frmc" << QRect(0, 16, 449, 265);
        QTest::newRow("length frame") << "Frame15" << QRect(8, 16, 425, 49);
        QTest::newRow("length input") << "Text80" << QRect(8, 16, 81, 18);
        QTest::newRow("length target") << "Comcd2" << QRect(336, 16, 81, 20);
        QTest::newRow("illuminance frame") << "Frame2" << QRect(16, 9, 417, 49);
        QTest::newRow("dose button") << "Command8" << QRect(160, 24, 65, 17);
        QTest::newRow("number input") << "Text74" << QRect(8, 16, 321, 18);
        QTest::newRow("number button") << "Command22" << QRect(144, 48, 97, 17);
        QTest::newRow("reference text") << "Label2" << QRect(216, 16, 217, 113);
        QTest::newRow("day count frame") << "Frame11" << QRect(8, 136, 273, 121);
        QTest::newRow("year input") << "Text72" << QRect(40, 40, 73, 18);
        QTest::newRow("about label") << "Label3" << QRect(280, 0, 65, 17);
    }
    void geometry() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        Ui ui;
        // qPrintable points into a temporary that lives until the end of the full expression, so
        // its result is passed on directly and not kept in a variable.
        QCOMPARE(ui.get<QWidget>(qPrintable(name))->geometry(), rect);
    }

    // Each page tab stands at its left edge in twips, top at 0.
    void tabLeftEdges_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("twips");
        QTest::newRow("lbltime") << "lbltime" << 0;
        QTest::newRow("lblshu") << "lblshu" << 840;
        QTest::newRow("Lbldanwei") << "Lbldanwei" << 1680;
        QTest::newRow("lblwuli") << "lblwuli" << 2520;
        QTest::newRow("lblqita") << "lblqita" << 3360;
    }
    void tabLeftEdges() {
        QFETCH(QString, tab);
        QFETCH(int, twips);
        Ui ui;
        const QWidget* w = ui.existing<QWidget>(qPrintable(tab));
        // Adding 7 before the integer division rounds to the nearest pixel: 840 gives 847 / 15 =
        // 56. The five edges here are multiples of 15 and come out exact either way; an edge of
        // 853 would give 57 instead of 56.
        QCOMPARE(w->pos(), QPoint((twips + 7) / 15, 0));
    }

    // The window's table of unit panels names the widgets the tests drive,
    // its captions and button texts; the rows of both are in UnitPanel's
    // order (checked where each is written).
    void panelTableNames() {
        for (const auto& [id, n] : lht::test::kUnitPanels) {
            const lht::ConversionPanel& p = lht::conversionPanel(id);
            // The length is passed along with the pointer, so the conversion does not depend on a
            // terminating zero after the caption.
            const QString caption = QString::fromUtf8(p.caption().data(), qsizetype(p.caption().size()));
            const QStringList actual{caption,       p.frame.name,  p.input.name, p.from.name,
                                     p.button.name, p.output.name, p.to.name,    p.buttonText};
            // Must list the names in the same order as actual above, because the two lists are
            // compared position by position.
            const QStringList expected{n.caption, n.frame, n.input, n.from, n.button, n.output, n.to, n.buttonText};
            QCOMPARE(actual, expected);
        }
    }

    // Each unit panel's button converts its own panel: its output box is
    // written and every other panel's is left as it was.
    void eachButtonConvertsItsPanel_data() {
        // The row holds an index into kUnitPanels and not the names, so that the test can find the
        // very same table entry again.
        QTest::addColumn<int>("panel");
        for (int i = 0; i < static_cast<int>(std::size(lht::test::kUnitPanels)); ++i)
            QTest::newRow(lht::test::kUnitPanels[i].names.button) << i;
    }
    void eachButtonConvertsItsPanel() {
        QFETCH(int, panel);
        Ui ui;
        const QString& old = kPrevious;
        // Fills every output box with a known text first. A box that is wrongly written, or
        // wrongly cleared, then differs from it.
        for (const auto& [id, p] : lht::test::kUnitPanels) ui.edit(p.output)->setText(old);
        const lht::test::PanelNames& pressed = lht::test::kUnitPanels[panel].names;
        // The unit lists stay at their first entries, and with those an input of 1 is expected to
        // come out as 1 on every panel.
        ui.type(pressed.input, QStringLiteral("1"));
        ui.click(pressed.button);
        // The pressed panel is recognised by address. That works because p is bound by reference
        // into kUnitPanels; with a copying loop variable the addresses would never be equal.
        for (const auto& [id, p] : lht::test::kUnitPanels)
            QCOMPARE(ui.text(p.output), &p == &pressed ? QStringLiteral("1") : old);
        QCOMPARE(QString::fromStdString(ui.sink.only()), QString());
    }

    void referenceTexts() {
        Ui ui;
        const QString label1 = QStringLiteral(
            "时间单位换算\r\n60秒 = 1分钟 \r\n60分钟 = 1小时 \r\n24小时 = 1天 \r\n7天 = 1星期 \r\n"
            "365.25天 = 1年 \r\n100年 = 1世纪 \r\n1平太阳日 = 24小时3分56.555秒 \r\n");
        // Compared character by character, so the blanks before the line ends, the CR LF pairs and
        // the empty line at the end all count.
        const QString label2 = QStringLiteral(
            "1恒星日 = 23小时56分4.091秒 \r\n1太阳年(回归年) = 365.2422天 \r\n(= 365天5小时48分46秒) \r\n"
            "1恒星年 = 365.2564天 \r\n(= 365天6小时9分9.5秒) \r\n1朔望月 = 29.5306天 \r\n"
            "1恒星月 = 27.3217天 \r\n1太阴年 = 12个朔望月 = 354.36天 \r\n\r\n");
        QCOMPARE(ui.get<QLabel>("Label1")->text(), label1);
        QCOMPARE(ui.get<QLabel>("Label2")->text(), label2);
    }

    void panelCaptions_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("caption");
        // clang-format off
        for (const auto& [id, p] : lht::test::kUnitPanels) QTest::newRow(p.frame) << p.frame << p.caption;
        // These three frames come on top of the rows taken from kUnitPanels, so their captions are
        // written out by hand.
        QTest::newRow("Frame14") << "Frame14" << "数制转换";
        QTest::newRow("Frame11") << "Frame11" << "计算天数";
        QTest::newRow("Frame12") << "Frame12" << "阳历转换为农历";
        // clang-format on
    }
    // Each panel shows its caption, and a screen reader gets the panel as a
    // group named by it.
    void panelCaptions() {
        QFETCH(QString, frame);
        QFETCH(QString, caption);
        Ui ui;
        auto* panel = ui.get<lht::CaptionFrame>(qPrintable(frame));
        QCOMPARE(panel->caption(), caption);
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(panel);
        // Stops the test here if Qt offers no accessible interface for the frame, since the next
        // lines dereference it.
        QVERIFY(group);
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), caption);
    }

    // Every box and list can be told apart by a screen reader, and the
    // keyboard walks each panel from left to right.
    void accessibleNamesAndTabOrder() {
        Ui ui;
        // Panels are built when first shown, so without this call the names on the other pages
        // would not be looked at.
        ui.openEveryPage();
        QSet<QString> names;
        for (QWidget* w : ui.form.findChildren<QWidget*>()) {
            if (!qobject_cast<lht::TextBox*>(w) && !qobject_cast<QComboBox*>(w)) continue;
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
            // Names must be unique across the whole window and not just within a panel. That is
            // why the panel caption is part of them, as in 光照度 输入值.
            QVERIFY2(!names.contains(w->accessibleName()), qPrintable(w->accessibleName()));
            names.insert(w->accessibleName());
        }
        QCOMPARE(ui.edit("Text3")->accessibleName(), QStringLiteral("光照度 输入值"));
        QCOMPARE(ui.combo("Combo5")->accessibleName(), QStringLiteral("光照度 原单位"));
        QCOMPARE(ui.edit("Text4")->accessibleName(), QStringLiteral("光照度 转换结果"));
        QCOMPARE(ui.combo("Combo6")->accessibleName(), QStringLiteral("光照度 目标单位"));

        // Each row is one panel's expected Tab order. The output box may come before the target
        // list, as in the first two rows, or after it, as in the third.
        for (const auto& row : {QStringList{"Text80", "Comcd1", "Command25", "Text81", "Comcd2"},
                                QStringList{"Text85", "Commj1", "Command27", "Text84", "Commj2"},
                                QStringList{"Text74", "Combo2", "Command22", "Combo3", "Text75"},
                                QStringList{"Text66", "Text67", "Text68", "Text69", "Text70", "Text71", "Command19",
                                            "Text65", "Command21"}}) {
            for (qsizetype i = 0; i + 1 < row.size(); ++i) {
                QWidget* w = ui.get<QWidget>(qPrintable(row[i]));
                QWidget* next = w->nextInFocusChain();
                // The focus chain also holds widgets that Tab does not stop at, such as labels,
                // and inner editors that hand their focus to the list around them. Both are
                // stepped over. The chain is a ring, so the walk ends at a widget that takes
                // focus, if need be the starting one.
                while (next->focusPolicy() == Qt::NoFocus || next->focusProxy() != nullptr)
                    next = next->nextInFocusChain();
                QWidget* expected = ui.get<QWidget>(qPrintable(row[i + 1]));
                // A child of the expected widget is accepted too, because a compound widget may
                // take the focus through an inner part.
                QVERIFY2(next == expected || next->parent() == expected,
                         qPrintable(row[i] + " -> " + next->objectName()));
            }
        }
    }

    // The icon's raw pixels are those of the drawn PNGs, so the two never drift apart.
    void iconIsTheDrawnOne() {
        for (const int size : {32, 64}) {
            // Images of different formats do not compare equal, so the PNG is brought to RGBA8888
            // before the comparison.
            const QImage png = QImage(QStringLiteral(LHT_RESOURCES_DIR "/lianghengtong-%1.png").arg(size))
                                   .convertToFormat(QImage::Format_RGBA8888);
            QVERIFY(!png.isNull());
            QCOMPARE(lht::programIconImage(size), png);
        }
        // Only the two drawn sizes exist as images; any other size asked for here, such as 48,
        // gives a null image and not a scaled one.
        QVERIFY(lht::programIconImage(48).isNull());
        QCOMPARE(lht::programIcon().availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
        // The About window's 32 pixels, from the 64-pixel image on a scaled screen.
        for (const qreal dpr : {1.0, 1.25, 1.5, 2.0}) {
            // The logical size stays 32 while the pixel count follows the ratio: 1.25 gives 40
            // pixels, 1.5 gives 48 and 2 gives 64.
            const QPixmap shown = lht::programIconPixmap(dpr);
            QCOMPARE(shown.deviceIndependentSize(), QSizeF(32, 32));
            QCOMPARE(shown.width(), qRound(32 * dpr));
        }
        QImage atTwo = lht::programIconPixmap(2).toImage();
        atTwo.setDevicePixelRatio(1);
        // At ratio 2 the pixels must be those of the 64-pixel image and not an enlarged 32-pixel
        // one. The expected image passes through QPixmap as well, so a format change made there
        // affects both sides alike.
        QCOMPARE(atTwo, QPixmap::fromImage(lht::programIconImage(64)).toImage());
    }

    void aboutWindow() {
        Ui ui;
        QVERIFY(!ui.form.aboutWindow());
        QTest::mouseClick(ui.get<QWidget>("Label3"), Qt::LeftButton);
        // A QPointer turns null once its object is destroyed, so it can be tested safely later.
        QPointer<lht::FrmAbout> about = ui.form.aboutWindow();
        QVERIFY(about);
        QVERIFY(about->isVisible());
        QVERIFY(!about->isModal());
        QCOMPARE(about->windowTitle(), QStringLiteral("关于量衡通"));
        QCOMPARE(about->size(), QSize(442, 213));
        QCOMPARE(about->findChild<QLabel*>("Label2")->text(), QStringLiteral("量衡通"));
        QCOMPARE(about->findChild<QLabel*>("lblVersion")->text(), QStringLiteral("版本"));
        QCOMPARE(about->findChild<QPushButton*>("cmdOK")->text(), QStringLiteral("确定"));
        QCOMPARE(about->findChild<QLabel*>("picIcon")->pixmap().deviceIndependentSize(), QSizeF(32, 32));

        // Works because the window is not modal: the main window still takes clicks. The second
        // click must return the existing About window.
        QTest::mouseClick(ui.get<QWidget>("Label3"), Qt::LeftButton);
        QCOMPARE(ui.form.aboutWindow(), about.data());
        const QWidgetList tops = QApplication::topLevelWidgets();
        // Counts the About windows among all top-level widgets, since a second one could exist
        // even though aboutWindow() still returns the first.
        QCOMPARE(std::count_if(tops.begin(), tops.end(),
                               [](const QWidget* w) { return qobject_cast<const lht::FrmAbout*>(w) != nullptr; }),
                 1);
    }

    void aboutCloses_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("close box") << "close";
    }
    void aboutCloses() {
        QFETCH(QString, how);
        Ui ui;
        QTest::mouseClick(ui.get<QWidget>("Label3"), Qt::LeftButton);
        QPointer<lht::FrmAbout> about = ui.form.aboutWindow();
        if (how == "button") QTest::mouseClick(about->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        // The keys go to the About window itself and not to its button, so the window has to react
        // to them on its own.
        if (how == "Enter") QTest::keyClick(about, Qt::Key_Return);
        if (how == "Esc") QTest::keyClick(about, Qt::Key_Escape);
        if (how == "close") about->close();
        // Deletion may wait for the event loop, so this keeps processing events until the pointer
        // is null or the wait runs out.
        QTRY_VERIFY(about.isNull());  // discarded, not just hidden
        QVERIFY(!ui.form.aboutWindow());

        // Opening it again must work after each way of closing, which needs the main window to
        // have let go of the destroyed one.
        QTest::mouseClick(ui.get<QWidget>("Label3"), Qt::LeftButton);
        QVERIFY(ui.form.aboutWindow());
        QVERIFY(ui.form.aboutWindow()->isVisible());
    }

    // Closing the main window while the About window is open leaves the
    // program running until the About window is closed as well.
    void programEndsWithLastWindow() {
        Ui ui;
        QTest::mouseClick(ui.get<QWidget>("Label3"), Qt::LeftButton);
        QPointer<lht::FrmAbout> about = ui.form.aboutWindow();
        bool runningAfterMainClosed = false;
        bool timedOut = false;
        // The timers are set before exec() and fire inside it: the main window closes at once, the
        // About window 100 ms later.
        QTimer::singleShot(0, &ui.form, [&] { ui.form.close(); });
        QTimer::singleShot(100, qApp, [&] {
            // Reached only if the event loop outlived the main window. Had closing the main window
            // ended the program, exec() would have returned before this timer and the flag would
            // still be false.
            runningAfterMainClosed = true;
            about->close();
        });
        // Turns a program that does not end by itself into a failed test instead of one that
        // hangs.
        QTimer::singleShot(5000, qApp, [&] {
            timedOut = true;
            QApplication::quit();
        });
        QApplication::exec();  // returns when the last window has closed
        QVERIFY(runningAfterMainClosed);
        QVERIFY(!timedOut);
    }
};

// Creates a full QApplication, which widgets need before they can be built.
QTEST_MAIN(TstForm1)
#include "tst_form1.moc"
