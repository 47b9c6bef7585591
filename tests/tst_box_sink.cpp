// The window's message boxes: title, icon, text, and an OK button that
// reads exactly "确定", under any platform theme.
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "forms/box_sink.h"
#include "vocabulary.h"

using namespace lht::test::texts;

Q_DECLARE_METATYPE(lht::MessageIcon)

class TstBoxSink : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(lht::installQtChineseTexts()); }

    void shows_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<lht::MessageIcon>("icon");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<int>("shownIcon");
        // clang-format off
        QTest::newRow("failed conversion") << kTitle << lht::MessageIcon::Error << kTitle << int(QMessageBox::Critical);
        QTest::newRow("untitled") << "" << lht::MessageIcon::Error << "量衡通" << int(QMessageBox::Critical);
        QTest::newRow("date") << kTitle << lht::MessageIcon::Information << kTitle << int(QMessageBox::Information);
        // clang-format on
    }
    void shows() {
        QFETCH(QString, title);
        QFETCH(lht::MessageIcon, icon);
        QFETCH(QString, shownTitle);
        QFETCH(int, shownIcon);

        QWidget parent;
        parent.show();
        lht::BoxSink sink;
        sink.setParent(&parent);
        QString seenTitle, seenText, seenButton;
        int seenIcon = -1, buttons = -1;
        // Reads the box while it waits for OK, then presses OK.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seenTitle = box->windowTitle();
            seenText = box->text();
            seenIcon = box->icon();
            buttons = int(box->buttons().size());
            seenButton = box->button(QMessageBox::Ok)->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        sink.show({kNotANumber.toStdString(), title.toStdString(), icon});
        QCOMPARE(seenTitle, shownTitle);
        QCOMPARE(seenText, kNotANumber);
        QCOMPARE(seenIcon, shownIcon);
        QCOMPARE(buttons, 1);
        QCOMPARE(seenButton, QStringLiteral("确定"));
    }

    // Run under Qt's GTK theme (CTest's tst_box_sink@gtk3), the theme must
    // really be loaded: it is the one that names the button "确定(&O)".
    void gtkThemeLoadedWhenAskedFor() {
        if (qEnvironmentVariable("QT_QPA_PLATFORMTHEME") != QLatin1String("gtk3")) QSKIP("not run under the GTK theme");
        const QString plugin =
            QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platformthemes/libqgtk3.so");
        if (!QFile::exists(plugin)) QSKIP("Qt's GTK theme is not installed (qt6-gtk-platformtheme)");
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(maps.readAll().contains("libqgtk3.so"));
    }
};

QTEST_MAIN(TstBoxSink)
#include "tst_box_sink.moc"
