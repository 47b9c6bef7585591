// The length, mass, area, volume and pressure tables against a second
// source: the size of every unit in metres, kilograms, square metres, cubic
// metres or pascals. Every cell, applied to 1, must give size(from) /
// size(to) within 0.1 %; a wrong, misplaced or mistyped constant in any of
// the 1309 cells shows up here. The cells most likely to be "corrected" to a
// textbook value are pinned to their exact output as well.
#include <QTest>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "convert/engine.h"
#include "convert/tables.h"

namespace {

struct Unit {
    std::string_view name;
    double size;  // in the panel's base unit
};

struct Panel {
    const lht::UnitTable& (*table)();
    std::vector<Unit> units;
};

// Catalogue order and unit sizes, as the catalogues list them. The market
// units are thirds and the imperial ones are the approximate sizes the tables
// use throughout (海里(英) 1853 m, 英里 1609.3 m, 英吨 1016 kg, 英亩 4046.8 m²).
// clang-format off
const Panel kPanels[] = {
    {lht::tables::length,
     {{"千米", 1000},       {"米", 1},           {"分米", 0.1},        {"厘米", 0.01},
      {"毫米", 0.001},      {"丝米", 0.0001},    {"忽米", 0.00001},    {"微米", 0.000001},
      {"里", 500},          {"丈", 3.33333},     {"尺", 0.333333},     {"寸", 0.0333333},
      {"分", 0.00333333},   {"厘", 0.000333333}, {"毫", 0.0000333333}, {"国际海里", 1852},
      {"海里(英)", 1853},   {"英里", 1609.3},    {"码", 0.9144},       {"英尺", 0.3048},
      {"英寸", 0.0254}}},
    {lht::tables::mass,
     {{"吨", 1000},         {"千克", 1},         {"克", 0.001},        {"毫克", 0.000001},
      {"担", 50},           {"斤", 0.5},         {"两", 0.05},         {"钱", 0.005},
      {"分", 0.0005},       {"厘", 0.00005},     {"毫", 0.000005},     {"丝", 0.0000005},
      {"英吨", 1016},       {"英担", 50.8023},   {"磅", 0.4536},       {"盎司", 0.0283495},
      {"格令", 0.0000648}}},
    {lht::tables::area,
     {{"平方公里", 1e6},    {"平方米", 1},       {"平方厘米", 1e-4},   {"平方毫米", 1e-6},
      {"平方里", 250000},   {"平方丈", 11.1111}, {"平方尺", 0.111111}, {"平方寸", 0.00111111},
      {"平方分", 1.11111e-05}, {"平方厘", 1.11111e-07}, {"平方毫", 1.11111e-09},
      {"市顷", 66666.7},    {"市亩", 666.667},   {"分", 66.6667},      {"厘", 6.66667},
      {"毫", 0.666667},     {"英亩", 4046.8},    {"平方英里", 2590000}, {"平方英寸", 0.00064514}}},
    {lht::tables::volume,
     {{"立方米", 1},        {"立方分米(升)", 0.001}, {"立方厘米(毫升)", 1e-6}, {"立方毫米", 1e-9},
      {"石", 0.1},          {"斗", 0.01},        {"升(市制)", 0.001},  {"合", 0.0001},
      {"勺", 0.00001},      {"撮", 0.000001},    {"立方英尺", 0.0283}, {"英加伦", 0.004546},
      {"英蒲式耳", 0.036368}}},
    // 托 and 毫米汞柱 at the sizes the table uses (133.329 and 133.322 帕).
    {lht::tables::pressure,
     {{"帕", 1},            {"巴", 100000},      {"毫巴", 100},        {"托", 133.329},
      {"标准大气压", 101325}, {"工程大气压", 98066.5}, {"毫米汞柱", 133.322}}},
};
// clang-format on

// The tables deviate from the sizes on purpose in places (entries into 英尺
// rest on a foot of 0.305 m, 0.066 % off; 平方尺 to 毫 is ×0.16667), all of
// them within this bound, so no cell is exempt.
constexpr double kTolerance = 0.001;

double number(const std::string& text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nan("");
    return v;
}

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

std::string cellName(const Panel& p, std::size_t i, std::size_t j) {
    return std::string(p.units[i].name) + " -> " + std::string(p.units[j].name);
}

void addPanelRows() {
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("count");
    QTest::newRow("length") << 0 << 21;
    QTest::newRow("mass") << 1 << 17;
    QTest::newRow("area") << 2 << 19;
    QTest::newRow("volume") << 3 << 13;
    QTest::newRow("pressure") << 4 << 7;
}

}  // namespace

class TstUnitTables : public QObject {
    Q_OBJECT
private slots:
    void catalogue_data() { addPanelRows(); }
    void catalogue() {
        QFETCH(int, panel);
        QFETCH(int, count);
        const Panel& p = kPanels[panel];
        const lht::UnitTable& t = p.table();
        QCOMPARE(p.units.size(), std::size_t(count));
        QCOMPARE(t.units.size(), std::size_t(count));
        QCOMPARE(t.cells.size(), std::size_t(count) * std::size_t(count));
        for (std::size_t i = 0; i < t.units.size(); ++i) QCOMPARE(qs(t.units[i]), qs(p.units[i].name));
    }

    // Every cell converts 1 to size(from) / size(to).
    void cellsAgreeWithUnitSizes_data() { addPanelRows(); }
    void cellsAgreeWithUnitSizes() {
        QFETCH(int, panel);
        const Panel& p = kPanels[panel];
        const lht::UnitTable& t = p.table();
        QCOMPARE(t.units.size(), p.units.size());
        QStringList wrong;
        for (std::size_t i = 0; i < p.units.size(); ++i) {
            for (std::size_t j = 0; j < p.units.size(); ++j) {
                const lht::Conversion c = lht::convert(t, p.units[i].name, p.units[j].name, "1");
                const double expected = p.units[i].size / p.units[j].size;
                const double got = c.outcome == lht::Outcome::Written ? number(c.text) : std::nan("");
                if (!(std::abs(got / expected - 1) <= kTolerance))
                    wrong << QString::fromStdString(cellName(p, i, j) + ": " + c.text + ", expected about " +
                                                    lht::CStr(expected));
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    }

    // Cells whose constant differs from a textbook value in its last digits:
    // a change by one digit stays within the size check's tolerance, so
    // their exact output is pinned.
    void approximateCells_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("output");
        // clang-format off
        QTest::newRow("米 -> 英尺") << 0 << "米" << "英尺" << "3.27869";
        QTest::newRow("千米 -> 英里") << 0 << "千米" << "英里" << "0.621388";
        QTest::newRow("吨 -> 磅") << 1 << "吨" << "磅" << "2204.59";
        QTest::newRow("平方公里 -> 英亩") << 2 << "平方公里" << "英亩" << "247.109";
        QTest::newRow("立方米 -> 英加伦") << 3 << "立方米" << "英加伦" << "219.974";
        // clang-format on
    }
    void approximateCells() {
        QFETCH(int, panel);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, output);
        const lht::Conversion c = lht::convert(kPanels[panel].table(), from.toStdString(), to.toStdString(), "1");
        QCOMPARE(c.outcome, lht::Outcome::Written);
        QCOMPARE(QString::fromStdString(c.text), output);
    }

    // The reading rule of every cell, seen through an input with trailing
    // junk: only 千米 to 千米 copies the text and only 米 to 米 reads strictly;
    // every other cell reads the leading number, so "1abc" converts as "1".
    void readingRules_data() { addPanelRows(); }
    void readingRules() {
        QFETCH(int, panel);
        const Panel& p = kPanels[panel];
        const lht::UnitTable& t = p.table();
        QStringList wrong;
        for (std::size_t i = 0; i < p.units.size(); ++i) {
            for (std::size_t j = 0; j < p.units.size(); ++j) {
                const std::string_view from = p.units[i].name, to = p.units[j].name;
                const lht::Conversion junk = lht::convert(t, from, to, "1abc");
                bool ok;
                if (panel == 0 && from == "千米" && to == "千米")
                    ok = junk.outcome == lht::Outcome::Written && junk.text == "1abc";
                else if (panel == 0 && from == "米" && to == "米")
                    ok = junk.outcome == lht::Outcome::Failed && junk.why == lht::ReadError::NotANumber;
                else ok = junk.outcome == lht::Outcome::Written && junk.text == lht::convert(t, from, to, "1").text;
                if (!ok) wrong << QString::fromStdString(cellName(p, i, j) + ": " + junk.text);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    }
};

QTEST_GUILESS_MAIN(TstUnitTables)
#include "tst_unit_tables.moc"
