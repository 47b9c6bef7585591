// Every unit panel's lists, then pressure, the small converters and
// temperature pressed through their widgets.
#include <QTest>

#include "unit_catalogue.h"
#include "vocabulary.h"
#include "window_fixture.h"

using lht::test::Ui;

using namespace lht::test::texts;

namespace {

using lht::UnitPanel;
using lht::test::PanelNames;

const PanelNames& namesOf(UnitPanel panel) { return lht::test::unitPanel(panel); }

}  // namespace

// The three data-driven slots each pair with a _data slot of the same name, which Qt Test runs
// first to build the rows. Every row, and the single-case slot at the end, gets a new Ui, so
// texts, selections and recorded messages can't leak from one case to the next. Expected outputs
// are compared as exact strings, so the rows pin number formatting as well as arithmetic.
class TstSmallPanels : public QObject {
    Q_OBJECT
private slots:
    // Both lists of every unit panel start on the first unit and hold the
    // catalogue's units in order; the button says what it does.
    void initialLists_data() {
        QTest::addColumn<UnitPanel>("panel");
        QTest::addColumn<QStringList>("units");
        for (const auto& [id, names] : lht::test::kUnitPanels) {
            // The panel id leads to its conversion table, and the table to the expected units. A
            // panel added to kUnitPanels is therefore covered without a new row here.
            const lht::test::CatalogueTable* t = lht::test::catalogueRow(lht::conversionPanel(id).table);
            // The check comes before t is dereferenced. On failure QVERIFY2 leaves the data
            // function at once, so panels later in the map get no rows.
            QVERIFY2(t, qPrintable(QStringLiteral("%1: its table has no row in kCatalogue (tests/unit_catalogue.h)")
                                       .arg(QString::fromUtf8(names.caption))));
            QStringList units;
            // Names are built from a pointer and an explicit length, so they need no terminating
            // zero.
            for (const lht::test::CatalogueUnit& u : t->units)
                units << QString::fromUtf8(u.name.data(), qsizetype(u.name.size()));
            QTest::newRow(names.caption) << id << units;
        }
    }
    void initialLists() {
        QFETCH(UnitPanel, panel);
        QFETCH(QStringList, units);
        Ui ui;
        const PanelNames n = namesOf(panel);
        // A failed comparison returns from the whole slot, so a fault in the first list hides the
        // state of the second.
        for (const char* list : {n.from, n.to}) {
            QComboBox* c = ui.combo(list);
            // This reads the selection before anything is picked. front() needs a non-empty list,
            // so a catalogue table must have at least one unit.
            QCOMPARE(c->currentText(), units.front());
            QStringList items;
            for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
            // Comparing whole lists catches a missing, extra, repeated or reordered unit.
            QCOMPARE(items, units);
        }
        QCOMPARE(ui.get<QPushButton>(n.button)->text(), QString::fromUtf8(n.buttonText));
    }

    void convert_data() {
        QTest::addColumn<UnitPanel>("panel");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("output");
        // pressure
        // clang-format off
        QTest::newRow("atm to Pa") << UnitPanel::Frame1 << "1" << "标准大气压" << "帕" << "101325";
        // Small results switch to exponent form with a capital E and a two-digit exponent, while
        // 0.0001 in the lux row stays plain.
        QTest::newRow("Pa to atm") << UnitPanel::Frame1 << "1" << "帕" << "标准大气压" << "9.869233E-06";
        QTest::newRow("atm to mmHg") << UnitPanel::Frame1 << "1" << "标准大气压" << "毫米汞柱" << "760.0021";
        QTest::newRow("atm to torr") << UnitPanel::Frame1 << "1" << "标准大气压" << "托" << "759.962199";
        // The factor is a rounded one: 760 mmHg gives 0.99999723688 and not 1, in line with 1 atm
        // giving 760.0021 mmHg.
        QTest::newRow("760 mmHg to atm") << UnitPanel::Frame1 << "760" << "毫米汞柱" << "标准大气压" << "0.99999723688";
        QTest::newRow("at to atm") << UnitPanel::Frame1 << "1" << "工程大气压" << "标准大气压" << "0.967841105";
        QTest::newRow("atm to at") << UnitPanel::Frame1 << "1" << "标准大气压" << "工程大气压" << "1.033227453";
        QTest::newRow("torr to mmHg") << UnitPanel::Frame1 << "1" << "托" << "毫米汞柱" << "1.000052504";
        QTest::newRow("mmHg to torr") << UnitPanel::Frame1 << "1" << "毫米汞柱" << "托" << "0.999947498";
        QTest::newRow("mbar to at") << UnitPanel::Frame1 << "1" << "毫巴" << "工程大气压" << "0.001019716213";
        QTest::newRow("bar to Pa") << UnitPanel::Frame1 << "2" << "巴" << "帕" << "200000";
        QTest::newRow("1e5 Pa to atm") << UnitPanel::Frame1 << "100000" << "帕" << "标准大气压" << "0.9869233";
        // Equal units still go through number parsing, so "007" comes back as "7" and not as a
        // copy of the text.
        QTest::newRow("Pa identity") << UnitPanel::Frame1 << "007" << "帕" << "帕" << "7";
        // Letters count as zero here, and convert() also requires that no message appears.
        QTest::newRow("pressure letters") << UnitPanel::Frame1 << "abc" << "巴" << "托" << "0";
        // clang-format on
        // the small converters
        // clang-format off
        QTest::newRow("phot to lux") << UnitPanel::Frame2 << "3" << "福透" << "勒克斯" << "30000";
        QTest::newRow("lux to phot") << UnitPanel::Frame2 << "1" << "勒克斯" << "福透" << "0.0001";
        QTest::newRow("half lux") << UnitPanel::Frame2 << "0.5" << "勒克斯" << "福透" << "5E-05";
        QTest::newRow("stilb to nit") << UnitPanel::Frame3 << "2" << "熙提" << "坎/米2" << "20000";
        // The factor is 8.999928001, not 9: 9 * 8.999928001 = 80.999352009. The opposite direction
        // uses 0.111112, giving 9 * 0.111112 = 1.000008.
        QTest::newRow("tex to denier") << UnitPanel::Frame4 << "9" << "特克斯" << "坦尼尔" << "80.999352009";
        QTest::newRow("denier to tex") << UnitPanel::Frame4 << "9" << "坦尼尔" << "特克斯" << "1.000008";
        QTest::newRow("oersted to lenz") << UnitPanel::Frame6 << "1" << "奥斯特" << "楞次" << "79.57747163";
        QTest::newRow("A/m to oersted") << UnitPanel::Frame6 << "1000" << "安培每米" << "奥斯特" << "12.566371";
        QTest::newRow("lenz to A/m") << UnitPanel::Frame6 << "12.5" << "楞次" << "安培每米" << "12.5";
        QTest::newRow("gray to rad") << UnitPanel::Frame7 << "2.5" << "戈瑞" << "拉德" << "250";
        QTest::newRow("rad to gray") << UnitPanel::Frame7 << "50" << "拉德" << "戈瑞" << "0.5";
        QTest::newRow("rem to sievert") << UnitPanel::Frame8 << "30" << "雷姆" << "希沃特" << "0.3";
        // Exponent notation is accepted as input, and 1e5 * 10000 is written out in full.
        QTest::newRow("tesla to gauss") << UnitPanel::Frame5 << "1e5" << "特斯拉" << "高斯" << "1000000000";
        QTest::newRow("same unit 007") << UnitPanel::Frame8 << "007" << "雷姆" << "雷姆" << "7";
        // clang-format on
        // temperature: the table's constants and step order
        // clang-format off
        QTest::newRow("100 C") << UnitPanel::Frame19 << "100" << "摄氏度" << "华氏度" << "212";
        QTest::newRow("37 C") << UnitPanel::Frame19 << "37" << "摄氏度" << "华氏度" << "98.6";
        QTest::newRow("-40 C") << UnitPanel::Frame19 << "-40" << "摄氏度" << "华氏度" << "-40";
        QTest::newRow("0 C to K") << UnitPanel::Frame19 << "0" << "摄氏度" << "开尔文" << "273.15";
        QTest::newRow("300 K to C") << UnitPanel::Frame19 << "300" << "开尔文" << "摄氏度" << "26.85";
        // Fahrenheit to Celsius works out as F * 0.55555 - 17.77775: 117.7766 - 17.77775 =
        // 99.99885. A more exact 5/9 would break this row and its neighbours.
        QTest::newRow("212 F to C") << UnitPanel::Frame19 << "212" << "华氏度" << "摄氏度" << "99.99885";
        QTest::newRow("98.6 F to C") << UnitPanel::Frame19 << "98.6" << "华氏度" << "摄氏度" << "36.99948";
        QTest::newRow("-40 F to C") << UnitPanel::Frame19 << "-40" << "华氏度" << "摄氏度" << "-39.99975";
        // 32 * 0.55555 is 17.7776, so the result is -0.00015 and not 0. The trailing digits are
        // floating-point residue, so even regrouping the same arithmetic can fail this row.
        QTest::newRow("32 F to C") << UnitPanel::Frame19 << "32" << "华氏度" << "摄氏度" << "-0.000150000000001427";
        // Kelvin has its own offset: 180 * 0.55555 + 273.15 = 373.149. Going through the Celsius
        // result would give 373.14885 instead.
        QTest::newRow("212 F to K") << UnitPanel::Frame19 << "212" << "华氏度" << "开尔文" << "373.149";
        QTest::newRow("32 F to K") << UnitPanel::Frame19 << "32" << "华氏度" << "开尔文" << "273.15";
        QTest::newRow("0 K to F") << UnitPanel::Frame19 << "0" << "开尔文" << "华氏度" << "-459.67";
        QTest::newRow("373.15 K to F") << UnitPanel::Frame19 << "373.15" << "开尔文" << "华氏度" << "212";
        // An empty box counts as 0, which leaves just the offset.
        QTest::newRow("empty F to C") << UnitPanel::Frame19 << "" << "华氏度" << "摄氏度" << "-17.77775";
        QTest::newRow("empty F to K") << UnitPanel::Frame19 << "" << "华氏度" << "开尔文" << "255.3724";
        QTest::newRow("empty C to F") << UnitPanel::Frame19 << "" << "摄氏度" << "华氏度" << "32";
        QTest::newRow("same unit 25.50") << UnitPanel::Frame19 << "25.50" << "开尔文" << "开尔文" << "25.5";
        // Nothing is clamped at absolute zero: -500 - 273.15 = -773.15.
        QTest::newRow("below absolute zero") << UnitPanel::Frame19 << "-500" << "开尔文" << "摄氏度" << "-773.15";
        // clang-format on
    }
    void convert() {
        QFETCH(UnitPanel, panel);
        QFETCH(QString, input);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, output);
        Ui ui;
        const PanelNames n = namesOf(panel);
        QCOMPARE(ui.convert(n.input, n.from, n.to, n.button, n.output, input, from, to), output);
        // Conversions that succeed must stay silent, including the rows with letters or empty
        // input.
        QCOMPARE(ui.sink.count(), std::size_t{0});
        QCOMPARE(ui.text(n.input), input);  // the input box is never written
    }

    // Presses that write nothing: the output box keeps what it showed.
    void outputKept_data() {
        QTest::addColumn<UnitPanel>("panel");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("trailing blank in target") << UnitPanel::Frame5 << "1" << "特斯拉" << "高斯 " << "";
        QTest::newRow("trailing blank in source") << UnitPanel::Frame2 << "1" << "勒克斯 " << "福透" << "";
        // The text begins with the listed unit 帕, so a prefix match is not enough to select it.
        QTest::newRow("unknown unit") << UnitPanel::Frame1 << "1" << "帕斯卡" << "帕" << "";
        // The listed unit is 坎/米2 with an ASCII slash and digit; full-width forms are not folded
        // into it.
        QTest::newRow("full-width slash and digit") << UnitPanel::Frame3 << "1" << "坎／米２" << "熙提" << "";
        // One bar is 100000 Pa, so the product is 1e313, beyond the largest double of about
        // 1.8e308.
        QTest::newRow("pressure overflow") << UnitPanel::Frame1 << "1e308" << "巴" << "帕" << kOutOfRange;
        // Both units are the same, so it is the input itself that is out of range, not a product.
        QTest::newRow("input beyond range") << UnitPanel::Frame2 << "1e309" << "勒克斯" << "勒克斯" << kOutOfRange;
        // The input still fits a double, but multiplying by 1.8 gives 3.06e308, which does not.
        QTest::newRow("temperature overflow") << UnitPanel::Frame19 << "1.7e308" << "摄氏度" << "华氏度" << kOutOfRange;
        // clang-format on
    }
    void outputKept() {
        QFETCH(UnitPanel, panel);
        QFETCH(QString, input);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        Ui ui;
        const PanelNames n = namesOf(panel);
        // The marker must be typed before the press; otherwise an untouched box would look the
        // same as one overwritten with empty text.
        ui.type(n.output, QStringLiteral("earlier"));
        QCOMPARE(ui.convert(n.input, n.from, n.to, n.button, n.output, input, from, to), QStringLiteral("earlier"));
        QCOMPARE(QString::fromStdString(ui.sink.only()), message);
        // The target box still shows the text exactly as entered, trailing blank included, so the
        // press neither trimmed nor reset it.
        QCOMPARE(ui.combo(n.to)->currentText(), to);
    }

    // After a result, a target text that names nothing leaves the result.
    void resultSurvivesUnknownTarget() {
        Ui ui;
        const PanelNames n = namesOf(UnitPanel::Frame2);
        QCOMPARE(ui.convert(n.input, n.from, n.to, n.button, n.output, "3", "福透", "勒克斯"), QStringLiteral("30000"));
        // Only the target changes before the second press; the input "3" and the source unit stay
        // from the first.
        ui.pick(n.to, QStringLiteral("lux"));
        ui.click(n.button);
        QCOMPARE(ui.text(n.output), QStringLiteral("30000"));
    }
};

// The macro supplies main() with the application object that widgets need. The .moc include must
// follow because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstSmallPanels)
#include "tst_small_panels.moc"
