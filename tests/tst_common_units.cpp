#include <QTest>

class TstCommonUnits : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TstCommonUnits)
#include "tst_common_units.moc"
