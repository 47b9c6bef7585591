// The four panels of the common-units page driven through their widgets:
// start state, the table's factors, the switch to scientific notation, the
// copy and strict cells of the length panel, and unit texts that match
// nothing. Before each press the output box gets a known text, so a press
// that must not write is seen to keep it.
#include <QTest>

#include "convert/tables.h"

#include "vocabulary.h"
#include "window_fixture.h"

using namespace lht::test::texts;

namespace {

// A panel's widgets and the table it converts by.
struct Panel : lht::test::PanelNames {
    // The table is looked up by this id on each call of table(), while the widget names in the
    // base are fixed when the panel is built.
    lht::UnitPanel id;
    const lht::UnitTable& table() const { return lht::conversionPanel(id).unitTable(); }
};

// Aggregate initialisation: the first brace fills the PanelNames base, the second the id, so a
// member added ahead of id would shift the values.
Panel panel(lht::UnitPanel id) { return {lht::test::unitPanel(id), id}; }
// These four are built before main, so unitPanel runs before QTEST_MAIN has made the application
// object and must manage without it.
const Panel kLength = panel(lht::UnitPanel::Frame15);
const Panel kMass = panel(lht::UnitPanel::Frame16);
const Panel kArea = panel(lht::UnitPanel::Frame17);
const Panel kVolume = panel(lht::UnitPanel::Frame18);

// The order here is the order in which row() and kept() stream their values, and press() fetches
// by these names. A column added or moved must change in all of these places.
void addColumns() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("expected");  // the output box after the press
    QTest::addColumn<QString>("message");   // the one message recorded, or ""
}

// A press that writes its result.
void row(const char* name, const char* value, const char* from, const char* to, const char* expected) {
    QTest::newRow(name) << QString::fromUtf8(value) << QString::fromUtf8(from) << QString::fromUtf8(to)
                        << QString::fromUtf8(expected) << QString();
}
// A press that leaves the output box as it was, with a message or none.
void kept(const char* name, const char* value, const char* from, const char* to, const QString& message = {}) {
    // The expected text is the very one press() puts into the output box beforehand, so the row
    // passes if the conversion leaves that box alone.
    QTest::newRow(name) << QString::fromUtf8(value) << QString::fromUtf8(from) << QString::fromUtf8(to) << kPrevious
                        << message;
}

// Shared body of the four panel tests. QFETCH reads the data row that is running, so this helper
// needs no arguments beyond the panel. The output box is filled before the conversion, since
// kept() rows compare with that text.
void press(const Panel& p) {
    QFETCH(QString, value);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    lht::test::Ui ui;
    ui.type(p.output, kPrevious);
    QCOMPARE(ui.convert(p.input, p.from, p.to, p.button, p.output, value, from, to), expected);
    // A row without a message holds a null QString, which compares equal to the empty string, so
    // the same check covers silent presses.
    QCOMPARE(QString::fromStdString(ui.sink.only()), message);
    // The press must leave the input as typed, even where it reads only part of it, as with 12abc.
    QCOMPARE(ui.text(p.input), value);
}

}  // namespace

class TstCommonUnits : public QObject {
    Q_OBJECT
private slots:
    // At start both lists show the first unit and hold the whole catalogue
    // in order; both boxes are empty.
    void initialState_data() {
        // An index into the panels array of initialState(), so these numbers and that array must
        // keep the same order.
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("first");
        QTest::newRow("length") << 0 << QStringLiteral("千米");
        QTest::newRow("mass") << 1 << QStringLiteral("吨");
        QTest::newRow("area") << 2 << QStringLiteral("平方公里");
        QTest::newRow("volume") << 3 << QStringLiteral("立方米");
    }
    void initialState() {
        QFETCH(int, panel);
        QFETCH(QString, first);
        const Panel* panels[] = {&kLength, &kMass, &kArea, &kVolume};
        const Panel& p = *panels[panel];
        lht::test::Ui ui;
        QCOMPARE(ui.text(p.input), QString());
        QCOMPARE(ui.text(p.output), QString());
        QStringList catalogue;
        // A string_view need not end in a nul, so its size is passed along with its data.
        for (std::string_view name : p.table().units)
            catalogue << QString::fromUtf8(name.data(), qsizetype(name.size()));
        for (const char* listName : {p.from, p.to}) {
            QComboBox* list = ui.combo(listName);
            QCOMPARE(list->currentText(), first);
            QStringList entries;
            // The lists are compared entry by entry, so a missing, doubled or moved unit fails as
            // well as a misspelt one.
            for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
            QCOMPARE(entries, catalogue);
        }
    }

    void length_data() {
        addColumns();
        row("3 km to m", "3", "千米", "米", "3000");
        row("km to li", "1", "千米", "里", "2");
        row("cm to m", "2", "厘米", "米", "0.02");
        row("km to humi", "1", "千米", "忽米", "100000000");
        row("km to um, three steps", "1", "千米", "微米", "1000000000");
        row("um to km, scientific", "1", "微米", "千米", "1E-09");
        // The digits are pinned as the page shows them: one 丈 gives 9.99999 and not 10. Tidying a
        // factor to its exact value breaks such rows.
        row("zhang to chi", "1", "丈", "尺", "9.99999");
        row("chi to zhang", "1", "尺", "丈", "0.0999999");
        // The two directions are not exact inverses: 2.99803 times 0.333332 is about 0.99934. Each
        // needs its own row.
        row("yard to foot", "1", "码", "英尺", "2.99803");
        row("foot to yard", "1", "英尺", "码", "0.333332");
        row("mile to zhang", "1", "英里", "丈", "482.79");
        // One 丈 is 100000 毫, so this is the 482.79 of the row above times 100000.
        row("mile to hao", "1", "英里", "毫", "48279000");
        row("british nautical mile", "1", "海里(英)", "米", "1853");
        // 千米 to 千米 copies the text; 米 to 米 reads it strictly.
        row("12abc copy", "12abc", "千米", "千米", "12abc");
        // Here the leading number is read and the rest dropped, so 12abc gives 12; the next row
        // multiplies that same 12 by 10.
        row("12abc identity", "12abc", "分米", "分米", "12");
        row("12abc dm", "12abc", "米", "分米", "120");
        kept("12abc strict", "12abc", "米", "米", kNotANumber);
        row("1.50 copy", "1.50", "千米", "千米", "1.50");
        row("1.50 strict", "1.50", "米", "米", "1.5");
        row("1.50 identity", "1.50", "英寸", "英寸", "1.5");
        // One text, three readings: the copy keeps 1,5, the identity stops at the comma and gives
        // 1, and the strict cell passes over the comma and gives 15.
        row("1,5 copy", "1,5", "千米", "千米", "1,5");
        row("1,5 identity", "1,5", "分米", "分米", "1");
        row("1,5 strict", "1,5", "米", "米", "15");
        // Empty input also splits three ways: the copy clears the output box, the identity writes
        // 0, and the strict cell reports a message and writes nothing.
        row("empty copy", "", "千米", "千米", "");
        row("empty identity", "", "分米", "分米", "0");
        kept("empty strict", "", "米", "米", kNotANumber);
        // 1e308 times 1000 is beyond the largest double, about 1.8e308, so the press reports it
        // and keeps the old output.
        kept("overflow", "1e308", "千米", "米", kOutOfRange);
        // 公里 means the same length as 千米 but is not the table's spelling, so the press neither
        // writes nor reports.
        kept("source gongli", "1", "公里", "米");
        kept("target gongli", "1", "米", "公里");
        kept("full-width parentheses", "1", "海里（英）", "米");
    }
    void length() { press(kLength); }

    void mass_data() {
        addColumns();
        row("3 t to jin", "3", "吨", "斤", "6000");
        row("kg to jin", "1", "千克", "斤", "2");
        row("dan to jin", "1", "担", "斤", "100");
        row("fen is a market mass", "1", "分", "克", "0.5");
        // 0.4536 kg to the pound gives 1 / 0.4536 = 2.20459 in the next row.
        row("pound to kg", "1", "磅", "千克", "0.4536");
        row("kg to pound", "1", "千克", "磅", "2.20459");
        row("long ton to hundredweight", "1", "英吨", "英担", "19.999");
        row("pound to ounce", "1", "磅", "盎司", "16.0003");
        row("ounce to grain", "1", "盎司", "格令", "437.492");
        row("grain to gram", "1", "格令", "克", "0.0648");
        row("gram to long ton, scientific", "1", "克", "英吨", "9.84252E-07");
        // Unlike 千米 to 千米 on the length panel, the same unit twice still reads a number here, so
        // the leading zeros go.
        row("same unit normalises", "007", "吨", "吨", "7");
        // Text without a number counts as 0 and brings no message, where 米 to 米 would refuse it.
        row("no number reads 0", "abc", "千克", "克", "0");
        kept("target with blank", "1", "千克", "千 克");
    }
    void mass() { press(kMass); }

    void area_data() {
        addColumns();
        row("km2 to mu", "1", "平方公里", "市亩", "1500");
        row("mu to m2", "1", "市亩", "平方米", "666.667");
        row("m2 to square chi", "1", "平方米", "平方尺", "9");
        row("square zhang to square chi", "1", "平方丈", "平方尺", "99.9999");
        row("square chi to square hao", "1", "平方尺", "平方毫", "99999999");
        // 毫 without 平方 is a thousandth of a 市亩, or 6 平方尺, hence 1 / 6. It must not be mixed up
        // with the 平方毫 of the row above.
        row("square chi to hao", "1", "平方尺", "毫", "0.16667");
        // One 里 is 1500 尺 or 150000 分, and 150000 squared is 22500000000. The 13 digits of the
        // next row are still written in full; the 16 of 2.331E+15 are not.
        row("square li to square fen", "1", "平方里", "平方分", "22500000000");
        row("square li to square 厘", "1", "平方里", "平方厘", "2250000000000");
        row("square mile to square hao, scientific", "1", "平方英里", "平方毫", "2.331E+15");
        row("acre to mu", "1", "英亩", "市亩", "6.0702");
        row("square mile to acre", "1", "平方英里", "英亩", "640.012");
        row("fen is a tenth of mu", "1", "分", "平方米", "66.6667");
        row("12abc", "12abc", "平方公里", "平方公里", "12");
        row("1.50", "1.50", "平方公里", "平方公里", "1.5");
        row("empty", "", "平方公里", "平方公里", "0");
        kept("source mu", "1", "亩", "平方米");
        kept("target hectare", "1", "平方米", "公顷");
    }
    void area() { press(kArea); }

    void volume_data() {
        addColumns();
        row("dan to dou", "1", "石", "斗", "10");
        row("m3 to cuo", "1", "立方米", "撮", "1000000");
        // The litre and the market litre are equal in size but separate entries, so the number
        // stays 2.
        row("litre to market litre", "2", "立方分米(升)", "升(市制)", "2");
        row("gallon to litre", "1", "英加伦", "立方分米(升)", "4.546");
        row("gallon to market litre", "1", "英加伦", "升(市制)", "4.546");
        row("gallon to millilitre", "1", "英加伦", "立方厘米(毫升)", "4546");
        row("bushel to gallon", "1", "英蒲式耳", "英加伦", "8");
        row("gallon to bushel", "1", "英加伦", "英蒲式耳", "0.125");
        row("cubic foot to m3", "1", "立方英尺", "立方米", "0.0283");
        row("m3 to cubic foot", "1", "立方米", "立方英尺", "35.3357");
        row("mm3 to m3, scientific", "1", "立方毫米", "立方米", "1E-09");
        // A unit must match as a whole: 升 occurs inside two entries of this list, yet alone it
        // selects neither.
        kept("target sheng alone", "1", "立方米", "升");
        kept("blank before parenthesis", "1", "立方分米 (升)", "立方米");
        kept("full-width parentheses", "1", "立方米", "升（市制）");
    }
    void volume() { press(kVolume); }
};

QTEST_MAIN(TstCommonUnits)
#include "tst_common_units.moc"
