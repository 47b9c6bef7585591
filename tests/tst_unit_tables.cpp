#include <QTest>

class TstUnitTables : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TstUnitTables)
#include "tst_unit_tables.moc"
