// The date page driven through its widgets: a count, the completeness
// message, the today button, year names and the year box's limits.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "vocabulary.h"
#include "window_fixture.h"

using lht::test::Ui;

using namespace lht::test::texts;

namespace {

// Types both dates into the day-count panel: year, month, day of each.
void typeDates(Ui& ui, const QStringList& boxes) {
    // The first three boxes take date one, the last three date two, so the lists passed in run
    // year, month, day, twice.
    const char* const names[] = {"Text66", "Text67", "Text68", "Text69", "Text70", "Text71"};
    // The list must hold six strings; an empty one blanks its box.
    for (int i = 0; i < 6; ++i) ui.type(names[i], boxes[i]);
}

// The count comes first because front() on an empty list is undefined; a failed QCOMPARE returns
// before it is reached. The count covers every message since the window was built or the sink last
// cleared.
void checkOnlyMessage(const Ui& ui, const QString& text) {
    QCOMPARE(ui.sink.count(), std::size_t{1});
    QCOMPARE(QString::fromStdString(ui.sink.messages.front().text), text);
    QCOMPARE(QString::fromStdString(ui.sink.messages.front().title), kTitle);
    QVERIFY(ui.sink.messages.front().icon == lht::MessageIcon::Information);
}

}  // namespace

class TstDatePage : public QObject {
    Q_OBJECT
private slots:
    void countDays_data();
    void countDays();
    void incompleteDateKeepsResult();
    void todayFillsDateOne();
    void yearName_data();
    void yearName();
    void yearBoxTakesFourCharacters_data();
    void yearBoxTakesFourCharacters();
    void badYearKeepsOutput();
};

void TstDatePage::countDays_data() {
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("result");

    QTest::newRow("31st to 1 March") << QStringList{"2024", "1", "31", "2024", "3", "1"} << "31 天！";
    // The order of the dates does not give a sign: January's 31 days and February's 29 in 2024
    // make 60 either way.
    QTest::newRow("backwards") << QStringList{"2024", "3", "1", "2024", "1", "1"} << "60 天！";
    // 03 and 3 are the same month. The zero result has its own text, without the blank before 天.
    QTest::newRow("same date written differently") << QStringList{"2024", "3", "5", "2024", "03", "05"} << "0天！";
}

void TstDatePage::countDays() {
    QFETCH(QStringList, boxes);
    QFETCH(QString, result);
    Ui ui;
    typeDates(ui, boxes);
    ui.click("Command19");
    QCOMPARE(ui.text("Text65"), result);
    QCOMPARE(ui.sink.count(), std::size_t{0});
}

// A complete count comes first, so that the box holds a real result that the refused press could
// spoil.
void TstDatePage::incompleteDateKeepsResult() {
    Ui ui;
    typeDates(ui, {"2024", "1", "31", "2024", "3", "1"});
    ui.click("Command19");
    QCOMPARE(ui.text("Text65"), QStringLiteral("31 天！"));

    ui.type("Text69", "");
    ui.click("Command19");
    checkOnlyMessage(ui, QStringLiteral("请输入正确的日期"));
    QCOMPARE(ui.text("Text65"), QStringLiteral("31 天！"));
}

void TstDatePage::todayFillsDateOne() {
    Ui ui;
    typeDates(ui, {"1999", "12", "31", "2025", "6", "1"});
    ui.click("Command19");
    // The result is read back instead of spelled out, since what matters is that the today button
    // leaves it alone.
    const QString counted = ui.text("Text65");

    // The clock is set after the window is built, so the press has to ask it for the date. Month
    // and day arrive without leading zeros.
    ui.clock.date = lht::Date{2025, 1, 9};
    ui.click("Command21");
    QCOMPARE(ui.text("Text66"), QStringLiteral("2025"));
    QCOMPARE(ui.text("Text67"), QStringLiteral("1"));
    QCOMPARE(ui.text("Text68"), QStringLiteral("9"));
    QCOMPARE(ui.text("Text69"), QStringLiteral("2025"));
    QCOMPARE(ui.text("Text70"), QStringLiteral("6"));
    QCOMPARE(ui.text("Text71"), QStringLiteral("1"));
    // Date one has changed, but the result stays until the count button is pressed again.
    QCOMPARE(ui.text("Text65"), counted);
    QCOMPARE(ui.sink.count(), std::size_t{0});
}

void TstDatePage::yearName_data() {
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("name");

    // clang-format off
    QTest::newRow("2024") << "2024" << "甲辰(龙年)";
    // The names follow the sixty-year cycle in which year 4 is 甲子. For 2018, 2014 mod 60 is 34:
    // stem 34 mod 10 = 4 is 戊, branch 34 mod 12 = 10 is 戌.
    QTest::newRow("2018") << "2018" << "戊戌(狗年)";
    QTest::newRow("leading zero") << "0984" << "甲申(猴年)";
    // clang-format on
}

void TstDatePage::yearName() {
    QFETCH(QString, year);
    QFETCH(QString, name);
    Ui ui;
    ui.type("Text72", year);
    ui.click("Command20");
    QCOMPARE(ui.text("Text73"), name);
    QCOMPARE(ui.sink.count(), std::size_t{0});
}

// Four characters, counted as the user sees them: an emoji (two UTF-16
// units) is kept whole or not at all, typed or pasted, and a copy of the
// box holds no half of one.
void TstDatePage::yearBoxTakesFourCharacters_data() {
    QTest::addColumn<QStringList>("typed");  // one key event each
    QTest::addColumn<QString>("pasted");     // then pasted at the cursor
    QTest::addColumn<QString>("kept");
    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("fifth digit") << QStringList{"2", "0", "2", "4", "5"} << QString() << "2024";
    QTest::newRow("emoji fourth") << QStringList{"2", "0", "2", emoji} << QString() << "202" + emoji;
    QTest::newRow("emoji fifth") << QStringList{"2", "0", "2", "4", emoji} << QString() << "2024";
    // Four emoji are eight UTF-16 units, so a limit counted in units would stop after two.
    QTest::newRow("emoji after emoji") << QStringList{emoji, emoji, emoji, emoji, emoji} << QString()
                                       << emoji.repeated(4);
    // The pasted text has five characters in six units; the first four characters, five units, are
    // kept.
    QTest::newRow("paste cut after emoji") << QStringList{} << "20" + emoji + "24"
                                           << "20" + emoji + "2";
    QTest::newRow("paste cut at emoji") << QStringList{} << "202" + emoji + emoji << "202" + emoji;
    // One place is free: the emoji fills it whole and the 4 is dropped.
    QTest::newRow("paste into three") << QStringList{"2", "0", "2"} << emoji + "4"
                                      << "202" + emoji;
    QTest::newRow("paste into four") << QStringList{"2", "0", "2", "4"} << emoji << "2024";
}

void TstDatePage::yearBoxTakesFourCharacters() {
    QFETCH(QStringList, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    Ui ui;
    lht::TextBox* box = ui.edit("Text72");
    ui.type(box, QString());
    for (const QString& key : typed) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, key, Qt::NoModifier);
    if (!pasted.isEmpty()) {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(box->text(), kept);
    QGuiApplication::clipboard()->clear();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), kept);
}

void TstDatePage::badYearKeepsOutput() {
    Ui ui;
    ui.type("Text72", "2024");
    ui.click("Command20");
    QCOMPARE(ui.text("Text73"), QStringLiteral("甲辰(龙年)"));

    ui.type("Text72", "abc");
    ui.click("Command20");
    checkOnlyMessage(ui, QStringLiteral("请输入正确的年份"));
    QCOMPARE(ui.text("Text73"), QStringLiteral("甲辰(龙年)"));

    // The message for abc is still recorded; without this the count of 0 for the empty year would
    // fail. An empty box is passed over silently, unlike a wrong one.
    ui.sink.clear();
    ui.type("Text72", "");
    ui.click("Command20");
    QCOMPARE(ui.sink.count(), std::size_t{0});
    QCOMPARE(ui.text("Text73"), QStringLiteral("甲辰(龙年)"));
}

// The widgets and the clipboard need the application object that QTEST_MAIN creates before the
// tests run.
QTEST_MAIN(TstDatePage)
#include "tst_date_page.moc"
