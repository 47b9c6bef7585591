#include <QTest>

class TstForm1 : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TstForm1)
#include "tst_form1.moc"
