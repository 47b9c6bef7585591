// The window's message boxes: title, icon, text, and an OK button that
// reads "确定" once Qt's Chinese texts are installed.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "forms/box_sink.h"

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
        QTest::newRow("failed conversion") << "万象盒" << lht::MessageIcon::Error << "万象盒" << int(QMessageBox::Critical);
        QTest::newRow("untitled") << "" << lht::MessageIcon::Error << "量衡通" << int(QMessageBox::Critical);
        QTest::newRow("date") << "万象盒" << lht::MessageIcon::Information << "万象盒" << int(QMessageBox::Information);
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
        sink.show({"不是一个合法的数.", title.toStdString(), icon});
        QCOMPARE(seenTitle, shownTitle);
        QCOMPARE(seenText, QStringLiteral("不是一个合法的数."));
        QCOMPARE(seenIcon, shownIcon);
        QCOMPARE(buttons, 1);
        QCOMPARE(seenButton.remove(QLatin1Char('&')), QStringLiteral("确定"));
    }
};

QTEST_MAIN(TstBoxSink)
#include "tst_box_sink.moc"
