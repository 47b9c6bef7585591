// Every unit panel's lists, then pressure, the small converters and
// temperature pressed through their widgets.
#include <QTest>

#include "unit_catalogue.h"
#include "vocabulary.h"
#include "window_fixture.h"

using lht::test::Ui;

using namespace lht::test::texts;

namespace {

using lht::test::PanelNames;

const PanelNames& namesOf(const QString& caption) { return lht::test::unitPanel(caption.toStdString()); }

}  // namespace

class TstSmallPanels : public QObject {
    Q_OBJECT
private slots:
    // Both lists of every unit panel start on the first unit and hold the
    // catalogue's units in order; the button says what it does.
    void initialLists_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QStringList>("units");
        QTest::addColumn<QString>("button");
        const QStringList commonUnits = {"长度单位", "面积单位", "质量单位", "体积（容积）单位"};
        for (const lht::test::CatalogueTable& t : lht::test::kCatalogue) {
            const QString caption = QString::fromUtf8(t.caption.data(), qsizetype(t.caption.size()));
            QStringList units;
            for (const lht::test::CatalogueUnit& u : t.units)
                units << QString::fromUtf8(u.name.data(), qsizetype(u.name.size()));
            QTest::newRow(qPrintable(caption))
                << caption << units
                << (commonUnits.contains(caption) ? QStringLiteral("转换") : QStringLiteral("转换为"));
        }
    }
    void initialLists() {
        QFETCH(QString, panel);
        QFETCH(QStringList, units);
        QFETCH(QString, button);
        Ui ui;
        const PanelNames n = namesOf(panel);
        for (const char* list : {n.from, n.to}) {
            QComboBox* c = ui.combo(list);
            QCOMPARE(c->currentText(), units.front());
            QStringList items;
            for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
            QCOMPARE(items, units);
        }
        QCOMPARE(ui.get<QPushButton>(n.button)->text(), button);
    }

    void convert_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("output");
        // pressure
        // clang-format off
        QTest::newRow("atm to Pa") << "压强" << "1" << "标准大气压" << "帕" << "101325";
        QTest::newRow("Pa to atm") << "压强" << "1" << "帕" << "标准大气压" << "9.869233E-06";
        QTest::newRow("atm to mmHg") << "压强" << "1" << "标准大气压" << "毫米汞柱" << "760.0021";
        QTest::newRow("atm to torr") << "压强" << "1" << "标准大气压" << "托" << "759.962199";
        QTest::newRow("760 mmHg to atm") << "压强" << "760" << "毫米汞柱" << "标准大气压" << "0.99999723688";
        QTest::newRow("at to atm") << "压强" << "1" << "工程大气压" << "标准大气压" << "0.967841105";
        QTest::newRow("atm to at") << "压强" << "1" << "标准大气压" << "工程大气压" << "1.033227453";
        QTest::newRow("torr to mmHg") << "压强" << "1" << "托" << "毫米汞柱" << "1.000052504";
        QTest::newRow("mmHg to torr") << "压强" << "1" << "毫米汞柱" << "托" << "0.999947498";
        QTest::newRow("mbar to at") << "压强" << "1" << "毫巴" << "工程大气压" << "0.001019716213";
        QTest::newRow("bar to Pa") << "压强" << "2" << "巴" << "帕" << "200000";
        QTest::newRow("1e5 Pa to atm") << "压强" << "100000" << "帕" << "标准大气压" << "0.9869233";
        QTest::newRow("Pa identity") << "压强" << "007" << "帕" << "帕" << "7";
        QTest::newRow("pressure letters") << "压强" << "abc" << "巴" << "托" << "0";
        // clang-format on
        // the small converters
        // clang-format off
        QTest::newRow("phot to lux") << "光照度" << "3" << "福透" << "勒克斯" << "30000";
        QTest::newRow("lux to phot") << "光照度" << "1" << "勒克斯" << "福透" << "0.0001";
        QTest::newRow("half lux") << "光照度" << "0.5" << "勒克斯" << "福透" << "5E-05";
        QTest::newRow("stilb to nit") << "光亮度" << "2" << "熙提" << "坎/米2" << "20000";
        QTest::newRow("tex to denier") << "线密度" << "9" << "特克斯" << "坦尼尔" << "80.999352009";
        QTest::newRow("denier to tex") << "线密度" << "9" << "坦尼尔" << "特克斯" << "1.000008";
        QTest::newRow("oersted to lenz") << "磁场强度" << "1" << "奥斯特" << "楞次" << "79.57747163";
        QTest::newRow("A/m to oersted") << "磁场强度" << "1000" << "安培每米" << "奥斯特" << "12.566371";
        QTest::newRow("lenz to A/m") << "磁场强度" << "12.5" << "楞次" << "安培每米" << "12.5";
        QTest::newRow("gray to rad") << "吸收剂量" << "2.5" << "戈瑞" << "拉德" << "250";
        QTest::newRow("rad to gray") << "吸收剂量" << "50" << "拉德" << "戈瑞" << "0.5";
        QTest::newRow("rem to sievert") << "剂量当量" << "30" << "雷姆" << "希沃特" << "0.3";
        QTest::newRow("tesla to gauss") << "磁感应强度" << "1e5" << "特斯拉" << "高斯" << "1000000000";
        QTest::newRow("same unit 007") << "剂量当量" << "007" << "雷姆" << "雷姆" << "7";
        // clang-format on
        // temperature: the table's constants and step order
        // clang-format off
        QTest::newRow("100 C") << "温度单位" << "100" << "摄氏度" << "华氏度" << "212";
        QTest::newRow("37 C") << "温度单位" << "37" << "摄氏度" << "华氏度" << "98.6";
        QTest::newRow("-40 C") << "温度单位" << "-40" << "摄氏度" << "华氏度" << "-40";
        QTest::newRow("0 C to K") << "温度单位" << "0" << "摄氏度" << "开尔文" << "273.15";
        QTest::newRow("300 K to C") << "温度单位" << "300" << "开尔文" << "摄氏度" << "26.85";
        QTest::newRow("212 F to C") << "温度单位" << "212" << "华氏度" << "摄氏度" << "99.99885";
        QTest::newRow("98.6 F to C") << "温度单位" << "98.6" << "华氏度" << "摄氏度" << "36.99948";
        QTest::newRow("-40 F to C") << "温度单位" << "-40" << "华氏度" << "摄氏度" << "-39.99975";
        QTest::newRow("32 F to C") << "温度单位" << "32" << "华氏度" << "摄氏度" << "-0.000150000000001427";
        QTest::newRow("212 F to K") << "温度单位" << "212" << "华氏度" << "开尔文" << "373.149";
        QTest::newRow("32 F to K") << "温度单位" << "32" << "华氏度" << "开尔文" << "273.15";
        QTest::newRow("0 K to F") << "温度单位" << "0" << "开尔文" << "华氏度" << "-459.67";
        QTest::newRow("373.15 K to F") << "温度单位" << "373.15" << "开尔文" << "华氏度" << "212";
        QTest::newRow("empty F to C") << "温度单位" << "" << "华氏度" << "摄氏度" << "-17.77775";
        QTest::newRow("empty F to K") << "温度单位" << "" << "华氏度" << "开尔文" << "255.3724";
        QTest::newRow("empty C to F") << "温度单位" << "" << "摄氏度" << "华氏度" << "32";
        QTest::newRow("same unit 25.50") << "温度单位" << "25.50" << "开尔文" << "开尔文" << "25.5";
        QTest::newRow("below absolute zero") << "温度单位" << "-500" << "开尔文" << "摄氏度" << "-773.15";
        // clang-format on
    }
    void convert() {
        QFETCH(QString, panel);
        QFETCH(QString, input);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, output);
        Ui ui;
        const PanelNames n = namesOf(panel);
        QCOMPARE(ui.convert(n.input, n.from, n.to, n.button, n.output, input, from, to), output);
        QCOMPARE(ui.sink.count(), std::size_t{0});
        QCOMPARE(ui.text(n.input), input);  // the input box is never written
    }

    // Presses that write nothing: the output box keeps what it showed.
    void outputKept_data() {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("trailing blank in target") << "磁感应强度" << "1" << "特斯拉" << "高斯 " << "";
        QTest::newRow("trailing blank in source") << "光照度" << "1" << "勒克斯 " << "福透" << "";
        QTest::newRow("unknown unit") << "压强" << "1" << "帕斯卡" << "帕" << "";
        QTest::newRow("full-width slash and digit") << "光亮度" << "1" << "坎／米２" << "熙提" << "";
        QTest::newRow("pressure overflow") << "压强" << "1e308" << "巴" << "帕" << kOutOfRange;
        QTest::newRow("input beyond range") << "光照度" << "1e309" << "勒克斯" << "勒克斯" << kOutOfRange;
        QTest::newRow("temperature overflow") << "温度单位" << "1.7e308" << "摄氏度" << "华氏度" << kOutOfRange;
        // clang-format on
    }
    void outputKept() {
        QFETCH(QString, panel);
        QFETCH(QString, input);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        Ui ui;
        const PanelNames n = namesOf(panel);
        ui.type(n.output, QStringLiteral("earlier"));
        QCOMPARE(ui.convert(n.input, n.from, n.to, n.button, n.output, input, from, to), QStringLiteral("earlier"));
        QCOMPARE(QString::fromStdString(ui.sink.only()), message);
        QCOMPARE(ui.combo(n.to)->currentText(), to);
    }

    // After a result, a target text that names nothing leaves the result.
    void resultSurvivesUnknownTarget() {
        Ui ui;
        const PanelNames n = namesOf("光照度");
        QCOMPARE(ui.convert(n.input, n.from, n.to, n.button, n.output, "3", "福透", "勒克斯"), QStringLiteral("30000"));
        ui.pick(n.to, QStringLiteral("lux"));
        ui.click(n.button);
        QCOMPARE(ui.text(n.output), QStringLiteral("30000"));
    }
};

QTEST_MAIN(TstSmallPanels)
#include "tst_small_panels.moc"
