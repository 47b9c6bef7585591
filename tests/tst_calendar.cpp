/*
 * Checks the calendar functions against tables of expected results: the 360-day count, the reading
 * of dates from text, the text of a day count, today's date as texts and the cycle name of a year.
 * A table function fills named columns and the test of the same name runs once per row, so a new
 * case is usually one more row. The user-facing functions get a fresh RecordingSink per row, which
 * shows whether a message was sent as well as what was returned. Two tests have no table: one
 * compares the 360-day count with a second formula over many date pairs, the other compares the
 * system clock with Qt's.
 */
#include <QDate>
#include <QTest>

#include <algorithm>

#include "calendar/clock.h"
#include "calendar/date.h"
#include "calendar/daycount.h"
#include "calendar/sexagenary.h"
#include "recording_sink.h"
#include "vocabulary.h"

using lht::Date;

using namespace lht::test::texts;

namespace {

// Reports the date it was given, so that today's texts can be checked for chosen days whatever day
// the tests run on.
class FixedClock final : public lht::Clock {
public:
    explicit FixedClock(Date d) : date(d) {}
    Date today() const override { return date; }
    Date date;
};

// The same count by another road: after capping the days as the rule says,
// each date becomes a day number in a calendar of 30-day months.
qint64 reference360(const Date& a, const Date& b) {
    // The first day is capped without regard to the second date. The last day of February is left
    // as it is, so 28 February stays 28.
    const int d1 = std::min(a.day, 30);
    // The second day is capped only when the first is a 30th or 31st. From 1 January to 31 January
    // it stays 31 and the count is 30; from 30 January it becomes 30 and the count is 0.
    const int d2 = a.day >= 30 ? std::min(b.day, 30) : b.day;
    // Months are numbered continuously over the years and weigh 30 days each. For 31 January to 1
    // March 2024 the month parts differ by 60 and the capped days by 1 - 30, which gives 31.
    auto serial = [](qint64 y, qint64 m, qint64 d) { return (y * 12 + (m - 1)) * 30 + d; };
    // Second minus first, so a second date that lies earlier gives a negative count.
    return serial(b.year, b.month, d2) - serial(a.year, a.month, d1);
}

// Both conversions use UTF-8, so a full-width digit is one character in the tables but three bytes
// in the std::string handed to the calendar functions.
QString toQString(const std::string& s) { return QString::fromStdString(s); }
std::string ss(const QString& s) { return s.toStdString(); }

// Checks that the sink holds exactly the one date-page message `text`.
void checkOnlyMessage(const lht::test::RecordingSink& sink, const QString& text) {
    // The count comes first because front() on an empty vector is undefined; a failed QCOMPARE
    // returns before the lines below read it. It returns from this helper alone, not from the test
    // that called it, so callers use the helper as their last step.
    QCOMPARE(sink.count(), std::size_t{1});
    QCOMPARE(toQString(sink.messages.front().text), text);
    QCOMPARE(toQString(sink.messages.front().title), kTitle);
    QVERIFY(sink.messages.front().icon == lht::MessageIcon::Information);
}

// Expected wherever the day count refuses its boxes, whichever box is at fault. It is compared as
// a whole string, punctuation included.
const QString kNoDate = QStringLiteral("请输入正确的日期");
// Expected for a year text that is refused; an empty year text is expected to bring no message at
// all.
const QString kNoYear = QStringLiteral("请输入正确的年份");

}  // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table for the slot
// without that ending. QFETCH looks columns up by name and type, so renaming or retyping a column
// means changing its QFETCH too, and the values of a row must follow the order in which the
// columns were added.
class TstCalendar : public QObject {
    Q_OBJECT
private slots:
    void dayCount360_data();
    void dayCount360();
    void dayCount360MatchesReference();

    void dateFromText_data();
    void dateFromText();
    void dateFromParts_data();
    void dateFromParts();

    void countDays_data();
    void countDays();

    void todayTexts_data();
    void todayTexts();
    void systemClockIsToday();

    void yearName_data();
    void yearName();
};

// Expected counts are signed and worked out by hand, independently of the reference formula.
void TstCalendar::dayCount360_data() {
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("m1");
    QTest::addColumn<int>("d1");
    QTest::addColumn<int>("y2");
    QTest::addColumn<int>("m2");
    QTest::addColumn<int>("d2");
    QTest::addColumn<int>("count");

    // Both days become 30, so two different dates lie 0 days apart.
    QTest::newRow("30th to 31st of one month") << 2024 << 1 << 30 << 2024 << 1 << 31 << 0;
    QTest::newRow("31st counts as 30th") << 2024 << 1 << 31 << 2024 << 3 << 1 << 31;
    // February is also counted as 30 days: 30 + 1 - 28 = 3, and 2 from the 29th in the next row.
    QTest::newRow("28 Feb to 1 Mar") << 2024 << 2 << 28 << 2024 << 3 << 1 << 3;
    QTest::newRow("29 Feb to 1 Mar") << 2024 << 2 << 29 << 2024 << 3 << 1 << 2;
    QTest::newRow("31st stays after a 1st") << 2024 << 1 << 1 << 2024 << 1 << 31 << 30;
    QTest::newRow("31st becomes 30th after a 30th") << 2024 << 1 << 30 << 2024 << 3 << 31 << 60;
    QTest::newRow("31st to 31st") << 2024 << 1 << 31 << 2024 << 3 << 31 << 60;
    QTest::newRow("backwards") << 2024 << 3 << 1 << 2024 << 1 << 1 << -60;
    QTest::newRow("one year") << 2024 << 1 << 15 << 2025 << 1 << 15 << 360;
    QTest::newRow("25 years") << 2000 << 1 << 1 << 2024 << 12 << 31 << 9000;
    // Where other 30/360 rules part ways: end of February is no 30th here
    // (the US rule would give 30, 360, 30 and 30), and a 31st after a day
    // before the 30th stays 31 (the European rule would give 29 and -31).
    QTest::newRow("end Feb to 31 Mar") << 2023 << 2 << 28 << 2023 << 3 << 31 << 33;
    // One year of 360 days plus 29 - 28, as neither end of February is moved to a 30th.
    QTest::newRow("end Feb to end Feb") << 2023 << 2 << 28 << 2024 << 2 << 29 << 361;
    QTest::newRow("29 Feb to 30 Mar") << 2024 << 2 << 29 << 2024 << 3 << 30 << 31;
    QTest::newRow("29 Feb to 31 Mar") << 2024 << 2 << 29 << 2024 << 3 << 31 << 32;
    QTest::newRow("1st to 31st of one month") << 2023 << 5 << 1 << 2023 << 5 << 31 << 30;
    QTest::newRow("backwards to a 31st") << 2024 << 3 << 1 << 2024 << 1 << 31 << -30;
    // The starting 31st is capped to 30, so this is 1 - 30 = -29, whereas the opposite direction
    // gives 30. Swapping the dates does not merely change the sign.
    QTest::newRow("backwards from a 31st") << 2024 << 1 << 31 << 2024 << 1 << 1 << -29;
    // 118799 months of 30 days, plus 31 - 1. In the next row the 31st is the starting day and is
    // capped, so the size is one less: 3563999.
    QTest::newRow("widest span") << 100 << 1 << 1 << 9999 << 12 << 31 << 3564000;
    QTest::newRow("widest span backwards") << 9999 << 12 << 31 << 100 << 1 << 1 << -3563999;
}

void TstCalendar::dayCount360() {
    QFETCH(int, y1);
    QFETCH(int, m1);
    QFETCH(int, d1);
    QFETCH(int, y2);
    QFETCH(int, m2);
    QFETCH(int, d2);
    QFETCH(int, count);
    QCOMPARE(lht::DayCount360(Date{y1, m1, d1}, Date{y2, m2, d2}), count);
}

// Covers combinations that the hand-written table does not list, with the second formula as the
// judge.
void TstCalendar::dayCount360MatchesReference() {
    // Every real date of a common year, a leap year and a century year that
    // is none, each against every other, and the ends of the date range.
    std::vector<Date> dates;
    // The length of each month comes from QDate, so 29 February is included for 2024 but not for
    // 1900 or 2023.
    for (int y : {1900, 2023, 2024})
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= QDate(y, m, 1).daysInMonth(); ++d) dates.push_back(Date{y, m, d});
    for (int m : {1, 2, 12})
        for (int d : {1, 28, 30, 31}) {
            // The day lists are the same for the three months, so days a month lacks are skipped.
            // January and December give four dates each and February two, ten for each of the two
            // years.
            if (QDate(100, m, 1).daysInMonth() >= d) dates.push_back(Date{100, m, d});
            if (QDate(9999, m, 1).daysInMonth() >= d) dates.push_back(Date{9999, m, d});
        }
    // Guards the sample itself: if the loops above produced too few dates, the comparison below
    // could pass while testing little.
    QCOMPARE(dates.size(), std::size_t{365 + 365 + 366 + 2 * 10});

    for (const Date& a : dates)
        for (const Date& b : dates) {
            const qint64 got = lht::DayCount360(a, b);
            const qint64 want = reference360(a, b);
            // The description is built just for a mismatch, since the loops run through 1116 x
            // 1116 pairs, over a million. QFAIL returns from the test, so the first wrong pair
            // ends it.
            if (got != want)
                QFAIL(qPrintable(QStringLiteral("%1-%2-%3 to %4-%5-%6: %7, expected %8")
                                     .arg(a.year)
                                     .arg(a.month)
                                     .arg(a.day)
                                     .arg(b.year)
                                     .arg(b.month)
                                     .arg(b.day)
                                     .arg(got)
                                     .arg(want)));
        }
}

// The texts are in the order month-day-year. Rows without a date have 0 in the year column, which
// cannot clash with a real result because the lowest year accepted is 100.
void TstCalendar::dateFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("year");  // 0: no date
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");

    QTest::newRow("plain") << "3-5-2024" << 2024 << 3 << 5;
    QTest::newRow("leading zeros") << "03-05-2024" << 2024 << 3 << 5;
    QTest::newRow("last day") << "12-31-9999" << 9999 << 12 << 31;
    QTest::newRow("first day") << "1-1-100" << 100 << 1 << 1;
    QTest::newRow("29 Feb 2000") << "2-29-2000" << 2000 << 2 << 29;
    QTest::newRow("29 Feb 2024") << "2-29-2024" << 2024 << 2 << 29;
    QTest::newRow("29 Feb 1900") << "2-29-1900" << 0 << 0 << 0;
    QTest::newRow("29 Feb 2023") << "2-29-2023" << 0 << 0 << 0;
    QTest::newRow("30 Feb") << "2-30-2024" << 0 << 0 << 0;
    QTest::newRow("31 Apr") << "4-31-2024" << 0 << 0 << 0;
    QTest::newRow("31 Dec") << "12-31-2024" << 2024 << 12 << 31;
    QTest::newRow("month 0") << "0-1-2024" << 0 << 0 << 0;
    QTest::newRow("month 13") << "13-1-2024" << 0 << 0 << 0;
    QTest::newRow("day 0") << "1-0-2024" << 0 << 0 << 0;
    QTest::newRow("day 32") << "1-32-2024" << 0 << 0 << 0;
    // Two-digit window.
    QTest::newRow("year 0") << "1-1-0" << 2000 << 1 << 1;
    QTest::newRow("year 00") << "1-1-00" << 2000 << 1 << 1;
    QTest::newRow("year 9") << "1-1-9" << 2009 << 1 << 1;
    // The window turns between these two rows: 29 is read as 2029 and 30 as 1930.
    QTest::newRow("year 29") << "1-1-29" << 2029 << 1 << 1;
    QTest::newRow("year 30") << "1-1-30" << 1930 << 1 << 1;
    QTest::newRow("year 99") << "1-1-99" << 1999 << 1 << 1;
    // Valid because 00 is read as 2000, a leap year; 1900 had no 29 February. The check of the day
    // must therefore use the full year, not the two digits typed.
    QTest::newRow("29 Feb 00") << "2-29-00" << 2000 << 2 << 29;
    QTest::newRow("29 Feb 30") << "2-29-30" << 0 << 0 << 0;
    // Three and four digits are the year itself.
    QTest::newRow("year 0984") << "1-1-0984" << 984 << 1 << 1;
    QTest::newRow("year 984") << "1-1-984" << 984 << 1 << 1;
    QTest::newRow("year 0100") << "1-1-0100" << 100 << 1 << 1;
    // The number of digits decides, not the value: 99 in two digits is 1999, but 099 is the year
    // 99 itself and lies below the range.
    QTest::newRow("year 099") << "1-1-099" << 0 << 0 << 0;
    QTest::newRow("year 0099") << "1-1-0099" << 0 << 0 << 0;
    QTest::newRow("year 10000") << "1-1-10000" << 0 << 0 << 0;
    // The value would be in range, but five digits are refused even when the first is a zero.
    QTest::newRow("year 02024") << "1-1-02024" << 0 << 0 << 0;
    // Junk.
    QTest::newRow("empty") << "" << 0 << 0 << 0;
    QTest::newRow("letters") << "x-x-x" << 0 << 0 << 0;
    QTest::newRow("two fields") << "3-5" << 0 << 0 << 0;
    QTest::newRow("four fields") << "3-5-2024-1" << 0 << 0 << 0;
    QTest::newRow("trailing dash") << "3-5-2024-" << 0 << 0 << 0;
    QTest::newRow("empty month") << "-5-2024" << 0 << 0 << 0;
    QTest::newRow("empty day") << "3--2024" << 0 << 0 << 0;
    QTest::newRow("empty year") << "3-5-" << 0 << 0 << 0;
    QTest::newRow("minus sign") << "-3-5-2024" << 0 << 0 << 0;
    // Signs and blanks are refused, so a general number parser that skips blanks or takes a sign,
    // as strtol does, would not be enough by itself.
    QTest::newRow("plus sign") << "3-5-+2024" << 0 << 0 << 0;
    QTest::newRow("leading blank") << " 3-5-2024" << 0 << 0 << 0;
    QTest::newRow("trailing blank") << "3-5-2024 " << 0 << 0 << 0;
    QTest::newRow("inner blank") << "3- 5-2024" << 0 << 0 << 0;
    QTest::newRow("slashes") << "3/5/2024" << 0 << 0 << 0;
    QTest::newRow("decimal point") << "3.0-5-2024" << 0 << 0 << 0;
    // One leading zero is accepted for a month or day, but three digits are refused although the
    // value is 3.
    QTest::newRow("three-digit month") << "003-5-2024" << 0 << 0 << 0;
    QTest::newRow("three-digit day") << "3-005-2024" << 0 << 0 << 0;
    // As typed through a Chinese input method: the same dates.
    QTest::newRow("full-width digit") << QStringLiteral("３-5-2024") << 2024 << 3 << 5;
    QTest::newRow("all full-width") << QStringLiteral("１２－３１－２０２４") << 2024 << 12 << 31;
    // U+2212, the mathematical minus sign, separates the fields just as the ASCII hyphen does.
    QTest::newRow("minus signs") << QStringLiteral("3\u22125\u22122024") << 2024 << 3 << 5;
    QTest::newRow("full-width two-digit year") << QStringLiteral("1-1-２９") << 2029 << 1 << 1;
    // The full-width space is treated like the ASCII one: it is not trimmed and makes the text no
    // date.
    QTest::newRow("ideographic space") << QStringLiteral("3-5-2024　") << 0 << 0 << 0;
    // The widths are accepted, but the calendar still has to know the day.
    QTest::newRow("full-width 30 Feb") << QStringLiteral("２-３０-2024") << 0 << 0 << 0;
    QTest::newRow("letter after year") << "3-5-2024a" << 0 << 0 << 0;
}

void TstCalendar::dateFromText() {
    QFETCH(QString, text);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    const std::optional<Date> got = lht::dateFromText(ss(text));
    if (year == 0) {
        // In the passing case got is empty, and the description may be evaluated even then. An
        // empty Date stands in, because reading through an empty optional is undefined.
        const Date read = got.value_or(Date{});
        QVERIFY2(!got, qPrintable(QStringLiteral("read as %1-%2-%3").arg(read.year).arg(read.month).arg(read.day)));
    } else {
        // Returns on failure, so the comparisons below never read an empty optional.
        QVERIFY(got);
        QCOMPARE(got->year, year);
        QCOMPARE(got->month, month);
        QCOMPARE(got->day, day);
    }
}

// Three boxes read as one text: the same date, or none, as the month-day-year
// text joined from them, also for parts too long to look at.
void TstCalendar::dateFromParts_data() {
    // The columns run year, month, day, while the joined text runs month, day, year; the test does
    // the reordering.
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("date");  // yyyy-MM-dd, or empty for none

    // A number this long fits no integer type, so the rows using it expect a plain refusal instead
    // of an overflowed value that happens to look like a date.
    const QString million = QString(1000000, QLatin1Char('1'));
    // clang-format off
    QTest::newRow("plain") << "2024" << "3" << "5" << "2024-03-05";
    QTest::newRow("two-digit year") << "29" << "02" << "28" << "2029-02-28";
    QTest::newRow("one-digit year") << "0" << "1" << "1" << "2000-01-01";
    QTest::newRow("year 0984") << "0984" << "1" << "1" << "0984-01-01";
    QTest::newRow("year 099") << "099" << "1" << "1" << "";
    QTest::newRow("five-digit year") << "20245" << "1" << "1" << "";
    QTest::newRow("three-digit month") << "2024" << "003" << "1" << "";
    QTest::newRow("30 Feb") << "2024" << "2" << "30" << "";
    QTest::newRow("all full-width") << QStringLiteral("２０２４") << QStringLiteral("１２") << QStringLiteral("３１")
                                    << "2024-12-31";
    QTest::newRow("full-width five-digit year") << QStringLiteral("２０２４5") << "1" << "1" << "";
    // Four characters, as many as a year may have, so a length check does not refuse them; they
    // also have to be digits.
    QTest::newRow("four emoji") << QStringLiteral("😀😀😀😀") << "1" << "1" << "";
    QTest::newRow("empty month") << "2024" << "" << "1" << "";
    // Joined, this becomes 1-1-1-2024 with four fields. A dash inside one box must not shift the
    // others into a different date.
    QTest::newRow("dash in the month") << "2024" << "1-1" << "1" << "";
    QTest::newRow("full-width dash in the day") << "2024" << "1" << QStringLiteral("１－") << "";
    QTest::newRow("minus sign in the year") << QStringLiteral("\u22122024") << "1" << "1" << "";
    QTest::newRow("blank in the day") << "2024" << "1" << " 1" << "";
    QTest::newRow("ideographic space") << QStringLiteral("2024\u3000") << "1" << "1" << "";
    QTest::newRow("zero-width space") << "2024" << QStringLiteral("\u200B1") << "1" << "";
    QTest::newRow("full stop") << "2024" << QStringLiteral("1。") << "1" << "";
    QTest::newRow("million digits in the year") << million << "1" << "1" << "";
    QTest::newRow("million digits in the day") << "2024" << "1" << million << "";
    QTest::newRow("million zero-width spaces") << "2024" << QString(1000000, QChar(0x200B)) << "1" << "";
    // clang-format on
}

void TstCalendar::dateFromParts() {
    QFETCH(QString, year);
    QFETCH(QString, month);
    QFETCH(QString, day);
    QFETCH(QString, date);
    // Turns both outcomes into one comparable text: no date gives an empty string, and a date is
    // padded to the form of the table, so the year 984 reads 0984-01-01.
    const auto text = [](const std::optional<Date>& d) {
        return d ? QDate(d->year, d->month, d->day).toString(Qt::ISODate) : QString();
    };
    QCOMPARE(text(lht::dateFromParts(ss(year), ss(month), ss(day))), date);
    // The same three texts joined by hyphens must give the same answer, which keeps the two ways
    // of reading a date in step.
    QCOMPARE(text(lht::dateFromText(ss(month + QLatin1Char('-') + day + QLatin1Char('-') + year))), date);
}

void TstCalendar::countDays_data() {
    QTest::addColumn<QStringList>("boxes");  // year1, month1, day1, year2, month2, day2
    QTest::addColumn<QString>("result");     // null: the result box keeps its text
    QTest::addColumn<QString>("message");

    const auto box = [](const char* y1, const char* m1, const char* d1, const char* y2, const char* m2,
                        const char* d2) { return QStringList{y1, m1, d1, y2, m2, d2}; };
    // Null, not merely empty: the test tells the two apart with isNull(), and a "" put into a row
    // becomes an empty string that is not null.
    const QString kept;

    // Completeness: exactly day one, year two, month two.
    QTest::newRow("day one empty") << box("2024", "1", "", "2024", "3", "1") << kept << kNoDate;
    QTest::newRow("year two empty") << box("2024", "1", "1", "", "3", "1") << kept << kNoDate;
    QTest::newRow("month two empty") << box("2024", "1", "1", "2024", "", "1") << kept << kNoDate;
    QTest::newRow("all empty") << box("", "", "", "", "", "") << kept << kNoDate;
    // The other three empty boxes are no date.
    QTest::newRow("year one empty") << box("", "1", "1", "2024", "3", "1") << kept << kNoDate;
    QTest::newRow("month one empty") << box("2024", "", "1", "2024", "3", "1") << kept << kNoDate;
    QTest::newRow("day two empty") << box("2024", "1", "1", "2024", "3", "") << kept << kNoDate;
    // Texts that are no date, also when both rows are the same.
    QTest::newRow("x everywhere") << box("x", "x", "x", "x", "x", "x") << kept << kNoDate;
    QTest::newRow("30 Feb in both") << box("2024", "2", "30", "2024", "2", "30") << kept << kNoDate;
    QTest::newRow("date one impossible") << box("2023", "2", "29", "2024", "3", "1") << kept << kNoDate;
    QTest::newRow("date two impossible") << box("2024", "3", "1", "2024", "4", "31") << kept << kNoDate;
    QTest::newRow("year one too large") << box("10000", "1", "1", "2024", "1", "1") << kept << kNoDate;
    QTest::newRow("negative year") << box("-2024", "1", "1", "2024", "1", "1") << kept << kNoDate;
    QTest::newRow("blank in a box") << box("2024", " 1", "1", "2024", "1", "1") << kept << kNoDate;
    QTest::newRow("dash in a box") << box("2024", "1", "1", "2024", "1-1", "1") << kept << kNoDate;
    // Long pastes, the same in every box: no date, never 0 days.
    for (const auto& [name, unit] : {std::pair{"million digits", QStringLiteral("1")},
                                     std::pair{"million full-width digits", QStringLiteral("１")},
                                     std::pair{"million zero-width spaces", QStringLiteral("\u200B")},
                                     std::pair{"million ideographic spaces", QStringLiteral("\u3000")},
                                     std::pair{"million emoji", QStringLiteral("😀")}}) {
        // All six boxes get the same text, so a shortcut that compared the two dates as text
        // before reading them would wrongly report 0 days.
        const QString text = unit.repeated(1000000);
        QTest::newRow(name) << QStringList{text, text, text, text, text, text} << kept << kNoDate;
    }
    // A date followed by a long paste in one box.
    const QString tail = QString(1000000, QChar(0x200B));
    // Without the tail this would be 31 January to 1 March 2024, a valid 31 days. The row fails if
    // the year is cut after its first four digits and the rest ignored.
    QTest::newRow("year then zero-width spaces")
        << QStringList{"2024", "1", "31", QStringLiteral("2024") + tail, "3", "1"} << kept << kNoDate;
    // Zero days.
    // clang-format off
    QTest::newRow("identical") << box("2024", "3", "5", "2024", "3", "5") << "0天！" << "";
    // The text for zero has no space before 天, unlike the counts further down.
    QTest::newRow("3 against 03") << box("2024", "3", "5", "2024", "03", "5") << "0天！" << "";
    QTest::newRow("24 against 2024") << box("24", "3", "5", "2024", "3", "5") << "0天！" << "";
    // The boxes differ and so do the dates, yet the zero text is expected: it depends on the
    // count, not on equal input.
    QTest::newRow("30th against 31st") << box("2024", "1", "30", "2024", "1", "31") << "0天！" << "";
    // clang-format on
    // Counts: never a sign, never a group separator.
    // clang-format off
    QTest::newRow("31 days") << box("2024", "1", "31", "2024", "3", "1") << "31 天！" << "";
    QTest::newRow("3 days") << box("2024", "2", "28", "2024", "3", "1") << "3 天！" << "";
    // The count itself is -60 here; the text shows its size without the sign.
    QTest::newRow("backwards") << box("2024", "3", "1", "2024", "1", "1") << "60 天！" << "";
    QTest::newRow("full-width boxes") << box("２０２４", "１", "３１", "2024", "3", "1") << "31 天！" << "";
    QTest::newRow("full-width same day") << box("２０２４", "３", "５", "2024", "3", "5") << "0天！" << "";
    QTest::newRow("one year") << box("2024", "1", "15", "2025", "1", "15") << "360 天！" << "";
    QTest::newRow("no grouping") << box("2000", "1", "1", "2024", "12", "31") << "9000 天！" << "";
    QTest::newRow("widest") << box("100", "1", "1", "9999", "12", "31") << "3564000 天！" << "";
    // One less than the row above, because the starting 31st is capped to 30. The sign has to be
    // dropped after counting; putting the dates in order first would give 3564000.
    QTest::newRow("widest backwards") << box("9999", "12", "31", "0100", "01", "01") << "3563999 天！" << "";
    // clang-format on
}

void TstCalendar::countDays() {
    QFETCH(QStringList, boxes);
    QFETCH(QString, result);
    QFETCH(QString, message);
    // The six texts are placed by position, so the order of the boxes in the table has to match
    // the order of the fields in DayCountTexts.
    const lht::DayCountTexts texts{ss(boxes[0]), ss(boxes[1]), ss(boxes[2]), ss(boxes[3]), ss(boxes[4]), ss(boxes[5])};
    lht::test::RecordingSink sink;
    const std::optional<std::string> got = lht::countDays(texts, sink);
    // There are two outcomes: no text and exactly one message, or a text and no message. Each
    // branch checks both halves, so a result accompanied by a message fails as well.
    if (result.isNull()) {
        QVERIFY2(!got, got ? got->c_str() : "");
        checkOnlyMessage(sink, message);
    } else {
        QVERIFY(got);
        QCOMPARE(toQString(*got), result);
        QCOMPARE(sink.count(), std::size_t{0});
    }
}

void TstCalendar::todayTexts_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("texts");

    // Months and days below ten are expected without a leading zero.
    QTest::newRow("5 March 2024") << 2024 << 3 << 5 << "2024 3 5";
    QTest::newRow("two-digit month and day") << 1999 << 12 << 31 << "1999 12 31";
    QTest::newRow("10th of October") << 2010 << 10 << 10 << "2010 10 10";
}

void TstCalendar::todayTexts() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QString, texts);
    const FixedClock clock(Date{year, month, day});
    const lht::TodayTexts got = lht::todayTexts(clock);
    // Joining the three texts with blanks checks them in one comparison, and stray blanks or zeros
    // in any of them show up.
    QCOMPARE(toQString(got.year + " " + got.month + " " + got.day), texts);
}

// The date may change at midnight while the test runs, so Qt's date is read before and after the
// clock, and either one is accepted.
void TstCalendar::systemClockIsToday() {
    const QDate before = QDate::currentDate();
    const Date got = lht::SystemClock().today();
    const QDate after = QDate::currentDate();
    const QDate today(got.year, got.month, got.day);
    QVERIFY2(today == before || today == after, qPrintable(today.toString(Qt::ISODate)));
}

// Names pair a ten-year stem with a twelve-year branch and repeat after 60 years. Counted from
// 1984, the first of a cycle, 2024 is 40 years on: 40 mod 10 = 0 keeps the stem 甲, and 40 mod 12 =
// 4 moves the branch from 子 to 辰, the dragon.
void TstCalendar::yearName_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");  // null: the output box keeps its text
    QTest::addColumn<QString>("message");

    const QString kept;
    QTest::newRow("2024") << "2024" << QStringLiteral("甲辰(龙年)") << "";
    QTest::newRow("1984") << "1984" << QStringLiteral("甲子(鼠年)") << "";
    QTest::newRow("2000") << "2000" << QStringLiteral("庚辰(龙年)") << "";
    QTest::newRow("1900") << "1900" << QStringLiteral("庚子(鼠年)") << "";
    QTest::newRow("2018") << "2018" << QStringLiteral("戊戌(狗年)") << "";
    // The last name of the cycle that begins in 1984, 59 years on.
    QTest::newRow("2043") << "2043" << QStringLiteral("癸亥(猪年)") << "";
    QTest::newRow("1999") << "1999" << QStringLiteral("己卯(兔年)") << "";
    // Lies before 1984, so arithmetic counted from that year would need care with negative
    // remainders.
    QTest::newRow("1850") << "1850" << QStringLiteral("庚戌(狗年)") << "";
    QTest::newRow("2100") << "2100" << QStringLiteral("庚申(猴年)") << "";
    QTest::newRow("100") << "100" << QStringLiteral("庚子(鼠年)") << "";
    QTest::newRow("9999") << "9999" << QStringLiteral("己亥(猪年)") << "";
    // Twelve years in a row: every stem and every branch once.
    QTest::newRow("2020") << "2020" << QStringLiteral("庚子(鼠年)") << "";
    QTest::newRow("2021") << "2021" << QStringLiteral("辛丑(牛年)") << "";
    QTest::newRow("2022") << "2022" << QStringLiteral("壬寅(虎年)") << "";
    QTest::newRow("2023") << "2023" << QStringLiteral("癸卯(兔年)") << "";
    // 2024, the year missing from this run, is the first row of the table.
    QTest::newRow("2025") << "2025" << QStringLiteral("乙巳(蛇年)") << "";
    QTest::newRow("2026") << "2026" << QStringLiteral("丙午(马年)") << "";
    QTest::newRow("2027") << "2027" << QStringLiteral("丁未(羊年)") << "";
    QTest::newRow("2028") << "2028" << QStringLiteral("戊申(猴年)") << "";
    QTest::newRow("2029") << "2029" << QStringLiteral("己酉(鸡年)") << "";
    // Ten years after 2020 the stem 庚 returns, while the branch has moved on from 子 to 戌.
    QTest::newRow("2030") << "2030" << QStringLiteral("庚戌(狗年)") << "";
    QTest::newRow("2031") << "2031" << QStringLiteral("辛亥(猪年)") << "";
    // How the text is read as a year.
    QTest::newRow("leading zero") << "0984" << QStringLiteral("甲申(猴年)") << "";
    QTest::newRow("two digits 24") << "24" << QStringLiteral("甲辰(龙年)") << "";
    QTest::newRow("two digits 29") << "29" << QStringLiteral("己酉(鸡年)") << "";
    // Read as 1930, the year of the horse. The stem would be the same for 2030, so it is the
    // branch that shows which century was taken.
    QTest::newRow("two digits 30") << "30" << QStringLiteral("庚午(马年)") << "";
    QTest::newRow("one digit") << "5" << QStringLiteral("乙酉(鸡年)") << "";
    // The one input with neither a name nor a message: an empty box is passed over in silence.
    QTest::newRow("empty") << "" << kept << "";
    QTest::newRow("letters") << "abcd" << kept << kNoYear;
    QTest::newRow("digits and letter") << "202a" << kept << kNoYear;
    QTest::newRow("negative") << "-5" << kept << kNoYear;
    QTest::newRow("plus sign") << "+200" << kept << kNoYear;
    QTest::newRow("blank") << " 200" << kept << kNoYear;
    // Three digits mean the year 99 itself, which is out of range, although 99 typed with two
    // digits would be 1999.
    QTest::newRow("year 99") << "099" << kept << kNoYear;
    QTest::newRow("year 10000") << "10000" << kept << kNoYear;
    QTest::newRow("a whole date") << "1-2024" << kept << kNoYear;
    // As typed through a Chinese input method.
    QTest::newRow("full-width 2024") << QStringLiteral("２０２４") << QStringLiteral("甲辰(龙年)") << "";
    QTest::newRow("mixed widths") << QStringLiteral("19８4") << QStringLiteral("甲子(鼠年)") << "";
    QTest::newRow("full-width two digits") << QStringLiteral("２４") << QStringLiteral("甲辰(龙年)") << "";
    QTest::newRow("full-width minus") << QStringLiteral("－５") << kept << kNoYear;
    QTest::newRow("ideographic space") << QStringLiteral("　２０") << kept << kNoYear;
}

void TstCalendar::yearName() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, message);
    lht::test::RecordingSink sink;
    const std::optional<std::string> got = lht::yearName(ss(text), sink);
    if (name.isNull()) {
        QVERIFY2(!got, got ? got->c_str() : "");
        // A null name covers two cases, silence for an empty text and one message for a bad one;
        // the message column tells them apart.
        if (message.isEmpty()) QCOMPARE(sink.count(), std::size_t{0});
        else checkOnlyMessage(sink, message);
    } else {
        QVERIFY(got);
        QCOMPARE(toQString(*got), name);
        QCOMPARE(sink.count(), std::size_t{0});
    }
}

// Runs with a QCoreApplication, so no display is needed. The moc include has to follow the class,
// as Q_OBJECT is used in a source file instead of a header.
QTEST_GUILESS_MAIN(TstCalendar)
#include "tst_calendar.moc"
