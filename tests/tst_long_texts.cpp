#include <QTest>

class TstLongTexts : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TstLongTexts)
#include "tst_long_texts.moc"
