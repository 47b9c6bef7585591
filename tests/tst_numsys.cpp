#include <QTest>

class TstNumsys : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TstNumsys)
#include "tst_numsys.moc"
