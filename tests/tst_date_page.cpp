#include <QTest>

class TstDatePage : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TstDatePage)
#include "tst_date_page.moc"
