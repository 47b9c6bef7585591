// Every unit table against a second source, the tests' catalogue: the size
// of every unit in its panel's base unit. Every cell, applied to 1, must
// give what the sizes give within 0.1 %; a wrong, misplaced or mistyped
// constant in any cell shows up here. The cells most likely to be "corrected" to a
// textbook value are pinned to their exact output as well.
#include <QTest>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "convert/engine.h"
#include "convert/tables.h"
#include "press_result.h"
#include "unit_catalogue.h"

namespace {

using lht::tables::Id;
using lht::test::CatalogueTable;
using lht::test::kCatalogue;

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

QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

std::string cellName(const CatalogueTable& p, std::size_t i, std::size_t j) {
    return std::string(p.units[i].name) + " -> " + std::string(p.units[j].name);
}

void addPanelRows() {
    QTest::addColumn<int>("panel");
    for (std::size_t i = 0; i < std::size(kCatalogue); ++i)
        QTest::newRow(std::string(kCatalogue[i].name()).c_str()) << int(i);
}

}  // namespace

Q_DECLARE_METATYPE(lht::tables::Id)

class TstUnitTables : public QObject {
    Q_OBJECT
private slots:
    // The catalogue holds one row per table of the registry, in the order
    // of tables::Id.
    void everyTableCatalogued_data() {
        QTest::addColumn<int>("entry");
        for (std::size_t i = 0; i < lht::tables::all().size(); ++i)
            QTest::newRow(std::string(lht::tables::all()[i].name).c_str()) << int(i);
    }
    void everyTableCatalogued() {
        QFETCH(int, entry);
        const lht::tables::Entry& e = lht::tables::all()[std::size_t(entry)];
        const QString where = QStringLiteral("kCatalogue (tests/unit_catalogue.h) row %1: ").arg(entry);
        QVERIFY2(
            std::size_t(entry) < std::size(kCatalogue),
            qPrintable(where + toQString(e.name) + QStringLiteral(" needs a row here, its units and their sizes")));
        const CatalogueTable& row = kCatalogue[entry];
        QVERIFY2(row.id == e.id, qPrintable(where + QStringLiteral("holds %1, where tables::Id's order has %2")
                                                        .arg(toQString(row.name()), toQString(e.name))));
    }
    void catalogueHoldsOnlyRegisteredTables() {
        QVERIFY2(std::size(kCatalogue) == lht::tables::kCount,
                 qPrintable(QStringLiteral("kCatalogue (tests/unit_catalogue.h) has %1 rows, tables::kRegistry "
                                           "(convert/tables.h) %2 tables")
                                .arg(std::size(kCatalogue))
                                .arg(lht::tables::kCount)));
    }

    void catalogue_data() { addPanelRows(); }
    void catalogue() {
        QFETCH(int, panel);
        const CatalogueTable& p = kCatalogue[panel];
        const lht::UnitTable& t = p.table();
        QStringList inTable, inCatalogue;
        for (const std::string_view u : t.units) inTable << toQString(u);
        for (const lht::test::CatalogueUnit& u : p.units) inCatalogue << toQString(u.name);
        QVERIFY2(inTable == inCatalogue, qPrintable(QStringLiteral("the table's units are %1; kCatalogue "
                                                                   "(tests/unit_catalogue.h) lists %2")
                                                        .arg(inTable.join(u' '), inCatalogue.join(u' '))));
        QCOMPARE(t.cells.size(), p.units.size() * p.units.size());
    }

    // Every cell converts 1 to (size(from) + offset(from) - offset(to)) /
    // size(to): size(from) / size(to) where the units share their zero.
    void cellsAgreeWithUnitSizes_data() { addPanelRows(); }
    void cellsAgreeWithUnitSizes() {
        QFETCH(int, panel);
        const CatalogueTable& p = kCatalogue[panel];
        const lht::UnitTable& t = p.table();
        QCOMPARE(t.units.size(), p.units.size());
        QStringList wrong;
        for (std::size_t i = 0; i < p.units.size(); ++i) {
            for (std::size_t j = 0; j < p.units.size(); ++j) {
                const lht::Conversion c = lht::test::convert(t, p.units[i].name, p.units[j].name, "1");
                const double expected = (p.units[i].size + p.units[i].offset - p.units[j].offset) / p.units[j].size;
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
        QTest::addColumn<Id>("table");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("output");
        // clang-format off
        QTest::newRow("米 -> 英尺") << Id::Length << "米" << "英尺" << "3.27869";
        QTest::newRow("千米 -> 英里") << Id::Length << "千米" << "英里" << "0.621388";
        QTest::newRow("吨 -> 磅") << Id::Mass << "吨" << "磅" << "2204.59";
        QTest::newRow("平方公里 -> 英亩") << Id::Area << "平方公里" << "英亩" << "247.109";
        QTest::newRow("立方米 -> 英加伦") << Id::Volume << "立方米" << "英加伦" << "219.974";
        // clang-format on
    }
    void approximateCells() {
        QFETCH(Id, table);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, output);
        const lht::Conversion c =
            lht::test::convert(lht::tables::entry(table).table, from.toStdString(), to.toStdString(), "1");
        QCOMPARE(c.outcome, lht::Outcome::Written);
        QCOMPARE(QString::fromStdString(c.text), output);
    }

    // The reading rule of every cell, seen through an input with trailing
    // junk: only 千米 to 千米 copies the text and only 米 to 米 reads strictly;
    // every other cell reads the leading number, so "1abc" converts as "1".
    void readingRules_data() { addPanelRows(); }
    void readingRules() {
        QFETCH(int, panel);
        const CatalogueTable& p = kCatalogue[panel];
        const lht::UnitTable& t = p.table();
        const bool length = p.id == lht::tables::Id::Length;
        QStringList wrong;
        for (std::size_t i = 0; i < p.units.size(); ++i) {
            for (std::size_t j = 0; j < p.units.size(); ++j) {
                const std::string_view from = p.units[i].name, to = p.units[j].name;
                const lht::Conversion junk = lht::test::convert(t, from, to, "1abc");
                bool ok;
                if (length && from == "千米" && to == "千米")
                    ok = junk.outcome == lht::Outcome::Written && junk.text == "1abc";
                else if (length && from == "米" && to == "米")
                    ok = junk.outcome == lht::Outcome::Failed && junk.why == lht::ReadError::NotANumber;
                else
                    ok =
                        junk.outcome == lht::Outcome::Written && junk.text == lht::test::convert(t, from, to, "1").text;
                if (!ok) wrong << QString::fromStdString(cellName(p, i, j) + ": " + junk.text);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("; "))));
    }
};

QTEST_GUILESS_MAIN(TstUnitTables)
#include "tst_unit_tables.moc"
