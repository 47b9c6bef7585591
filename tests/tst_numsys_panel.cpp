#include <QTest>

class TstNumsysPanel : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TstNumsysPanel)
#include "tst_numsys_panel.moc"
