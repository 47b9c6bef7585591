#include <QTest>

class TstCalendar : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};

QTEST_GUILESS_MAIN(TstCalendar)
#include "tst_calendar.moc"
