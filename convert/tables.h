// Every unit panel's catalogue and conversion matrix, and the registry that
// lists them all by their key, tables::Id: the fuzz targets and the tests
// walk all(), and a window panel names the table it shows by its Id.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "convert/area.h"
#include "convert/length.h"
#include "convert/mass.h"
#include "convert/pressure.h"
#include "convert/row_check.h"
#include "convert/rule.h"
#include "convert/small.h"
#include "convert/temperature.h"
#include "convert/volume.h"

namespace lht::tables {

// The tables by the quantity they convert, in the order of kRegistry; Count
// is the number of tables.
enum class Id {
    Length,
    Mass,
    Area,
    Volume,
    Pressure,
    Illuminance,
    Luminance,
    AbsorbedDose,
    DoseEquivalent,
    MagneticFieldStrength,
    LinearDensity,
    MagneticInduction,
    Temperature,
    Count
};
inline constexpr std::size_t kCount = static_cast<std::size_t>(Id::Count);
inline constexpr std::size_t indexOf(Id id) { return static_cast<std::size_t>(id); }

// A table by its key, with the name of the quantity, which its panel shows
// as its caption, and its units bound to its matrix.
struct Entry {
    Id id;
    std::string_view name;
    UnitTable table;
};

// One row per Id enumerator, in its order: each names its table's units
// and matrix (convert/length.h, …) directly. A matrix of the wrong size
// does not compile ("a matrix holds one rule per ordered pair of units").
// clang-format off
inline constexpr std::array kRegistry = std::to_array<Entry>({
    {Id::Length,                "长度单位",         makeTable(length::kUnits, length::kMatrix)},
    {Id::Mass,                  "质量单位",         makeTable(mass::kUnits, mass::kMatrix)},
    {Id::Area,                  "面积单位",         makeTable(area::kUnits, area::kMatrix)},
    {Id::Volume,                "体积（容积）单位", makeTable(volume::kUnits, volume::kMatrix)},
    {Id::Pressure,              "压强",             makeTable(pressure::kUnits, pressure::kMatrix)},
    {Id::Illuminance,           "光照度",           makeTable(small::kIlluminanceUnits, small::kIlluminance)},
    {Id::Luminance,             "光亮度",           makeTable(small::kLuminanceUnits, small::kLuminance)},
    {Id::AbsorbedDose,          "吸收剂量",         makeTable(small::kAbsorbedDoseUnits, small::kAbsorbedDose)},
    {Id::DoseEquivalent,        "剂量当量",         makeTable(small::kDoseEquivalentUnits, small::kDoseEquivalent)},
    {Id::MagneticFieldStrength, "磁场强度",         makeTable(small::kFieldStrengthUnits, small::kFieldStrength)},
    {Id::LinearDensity,         "线密度",           makeTable(small::kLinearDensityUnits, small::kLinearDensity)},
    {Id::MagneticInduction,     "磁感应强度",       makeTable(small::kInductionUnits, small::kInduction)},
    {Id::Temperature,           "温度单位",         makeTable(temperature::kUnits, temperature::kMatrix)},
});
// clang-format on
static_assert(kRegistry.size() == kCount,
              "tables::kRegistry (convert/tables.h) needs one row per tables::Id enumerator, and Id one "
              "enumerator per row");

static_assert(FirstWrongRow<firstRowOutOfPlace(kRegistry, &Entry::id)>::index == kNoWrongRow,
              "tables::kRegistry (convert/tables.h): the row at the index shown is not in the order of tables::Id");
static_assert(FirstWrongRow<firstRowWithEarlierKey(kRegistry, &Entry::name)>::index == kNoWrongRow,
              "tables::kRegistry (convert/tables.h): the row at the index shown has the name of an earlier row");

constexpr std::span<const Entry> all() { return kRegistry; }
constexpr const Entry& entry(Id id) { return kRegistry[indexOf(id)]; }

}  // namespace lht::tables
