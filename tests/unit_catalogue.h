// Every unit table as the tests know it, written apart from convert/ so that
// a table changed there fails a test: under its key, its units in list
// order and the size of each unit in the panel's base unit. The window's
// lists show these units in this order; tst_unit_tables checks that the
// rows stand one per tables::Id, in its order.
#pragma once

#include <string_view>
#include <vector>

#include "convert/tables.h"

namespace lht::test {

struct CatalogueUnit {
    std::string_view name;
    double size;        // one of this unit in the base unit
    double offset = 0;  // the base unit's value at zero of this one (temperature)
};

struct CatalogueTable {
    tables::Id id;
    std::vector<CatalogueUnit> units;

    const UnitTable& table() const { return tables::entry(id).table; }
    std::string_view name() const { return tables::entry(id).name; }
};

// The market units are thirds and the imperial ones are the approximate
// sizes the tables use throughout (海里(英) 1853 m, 英里 1609.3 m, 英吨
// 1016 kg, 英亩 4046.8 m²).
// clang-format off
inline const CatalogueTable kCatalogue[] = {
    {lht::tables::Id::Length,
     {{"千米", 1000},       {"米", 1},           {"分米", 0.1},        {"厘米", 0.01},
      {"毫米", 0.001},      {"丝米", 0.0001},    {"忽米", 0.00001},    {"微米", 0.000001},
      {"里", 500},          {"丈", 3.33333},     {"尺", 0.333333},     {"寸", 0.0333333},
      {"分", 0.00333333},   {"厘", 0.000333333}, {"毫", 0.0000333333}, {"国际海里", 1852},
      {"海里(英)", 1853},   {"英里", 1609.3},    {"码", 0.9144},       {"英尺", 0.3048},
      {"英寸", 0.0254}}},
    {lht::tables::Id::Mass,
     {{"吨", 1000},         {"千克", 1},         {"克", 0.001},        {"毫克", 0.000001},
      {"担", 50},           {"斤", 0.5},         {"两", 0.05},         {"钱", 0.005},
      {"分", 0.0005},       {"厘", 0.00005},     {"毫", 0.000005},     {"丝", 0.0000005},
      {"英吨", 1016},       {"英担", 50.8023},   {"磅", 0.4536},       {"盎司", 0.0283495},
      {"格令", 0.0000648}}},
    {lht::tables::Id::Area,
     {{"平方公里", 1e6},    {"平方米", 1},       {"平方厘米", 1e-4},   {"平方毫米", 1e-6},
      {"平方里", 250000},   {"平方丈", 11.1111}, {"平方尺", 0.111111}, {"平方寸", 0.00111111},
      {"平方分", 1.11111e-05}, {"平方厘", 1.11111e-07}, {"平方毫", 1.11111e-09},
      {"市顷", 66666.7},    {"市亩", 666.667},   {"分", 66.6667},      {"厘", 6.66667},
      {"毫", 0.666667},     {"英亩", 4046.8},    {"平方英里", 2590000}, {"平方英寸", 0.00064514}}},
    {lht::tables::Id::Volume,
     {{"立方米", 1},        {"立方分米(升)", 0.001}, {"立方厘米(毫升)", 1e-6}, {"立方毫米", 1e-9},
      {"石", 0.1},          {"斗", 0.01},        {"升(市制)", 0.001},  {"合", 0.0001},
      {"勺", 0.00001},      {"撮", 0.000001},    {"立方英尺", 0.0283}, {"英加伦", 0.004546},
      {"英蒲式耳", 0.036368}}},
    // 托 and 毫米汞柱 at the sizes the table uses (133.329 and 133.322 帕).
    {lht::tables::Id::Pressure,
     {{"帕", 1},            {"巴", 100000},      {"毫巴", 100},        {"托", 133.329},
      {"标准大气压", 101325}, {"工程大气压", 98066.5}, {"毫米汞柱", 133.322}}},
    {lht::tables::Id::Illuminance, {{"勒克斯", 1}, {"福透", 10000}}},
    {lht::tables::Id::Luminance, {{"坎/米2", 1}, {"熙提", 10000}}},
    {lht::tables::Id::AbsorbedDose, {{"戈瑞", 1}, {"拉德", 0.01}}},
    {lht::tables::Id::DoseEquivalent, {{"希沃特", 1}, {"雷姆", 0.01}}},
    // 楞次 counts as 1 安培每米; 1 奥斯特 is 1000/4π 安培每米.
    {lht::tables::Id::MagneticFieldStrength, {{"安培每米", 1}, {"楞次", 1}, {"奥斯特", 79.5775}}},
    // In grams per 9000 m: a 特克斯 (per 1000 m) is 9 坦尼尔.
    {lht::tables::Id::LinearDensity, {{"坦尼尔", 1}, {"特克斯", 9}}},
    {lht::tables::Id::MagneticInduction, {{"特斯拉", 1}, {"高斯", 0.0001}}},
    // In degrees Celsius: t °F is (t − 32) × 5/9 °C, t K is t − 273.15 °C.
    {lht::tables::Id::Temperature,
     {{"摄氏度", 1}, {"华氏度", 5.0 / 9, -160.0 / 9}, {"开尔文", 1, -273.15}}},
};
// clang-format on

// A table's row, or nullptr.
inline const CatalogueTable* catalogueRow(tables::Id id) {
    for (const CatalogueTable& t : kCatalogue)
        if (t.id == id) return &t;
    return nullptr;
}

}  // namespace lht::test
