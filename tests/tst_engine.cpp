#include <QTest>

class TstEngine : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TstEngine)
#include "tst_engine.moc"
