#include <QTest>

class TstTextrules : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TstTextrules)
#include "tst_textrules.moc"
