#include <QTest>

class TstSmallPanels : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TstSmallPanels)
#include "tst_small_panels.moc"
