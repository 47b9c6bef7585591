// Every unit panel's catalogue and conversion matrix, and the registry that
// lists them all by their key, tables::Id: the fuzz targets and the tests
// walk all(), and a window panel names the table it shows by its Id.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "convert/row_check.h"
#include "convert/rule.h"

namespace lht::tables {

const UnitTable& length();                 // 长度单位
const UnitTable& mass();                   // 质量单位
const UnitTable& area();                   // 面积单位
const UnitTable& volume();                 // 体积（容积）单位
const UnitTable& pressure();               // 压强
const UnitTable& illuminance();            // 光照度
const UnitTable& luminance();              // 光亮度
const UnitTable& absorbedDose();           // 吸收剂量
const UnitTable& doseEquivalent();         // 剂量当量
const UnitTable& magneticFieldStrength();  // 磁场强度
const UnitTable& linearDensity();          // 线密度
const UnitTable& magneticInduction();      // 磁感应强度
const UnitTable& temperature();            // 温度单位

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
// as its caption.
struct Entry {
    Id id;
    std::string_view name;
    const UnitTable& (*table)();
};

// One row per Id enumerator, in its order.
inline constexpr std::array kRegistry = std::to_array<Entry>({
    {Id::Length, "长度单位", length},
    {Id::Mass, "质量单位", mass},
    {Id::Area, "面积单位", area},
    {Id::Volume, "体积（容积）单位", volume},
    {Id::Pressure, "压强", pressure},
    {Id::Illuminance, "光照度", illuminance},
    {Id::Luminance, "光亮度", luminance},
    {Id::AbsorbedDose, "吸收剂量", absorbedDose},
    {Id::DoseEquivalent, "剂量当量", doseEquivalent},
    {Id::MagneticFieldStrength, "磁场强度", magneticFieldStrength},
    {Id::LinearDensity, "线密度", linearDensity},
    {Id::MagneticInduction, "磁感应强度", magneticInduction},
    {Id::Temperature, "温度单位", temperature},
});
static_assert(kRegistry.size() == kCount,
              "tables::kRegistry (convert/tables.h) needs one row per tables::Id enumerator, and Id one "
              "enumerator per row");

// The first row that does not stand at its own enumerator, or kNoWrongRow.
constexpr int firstMisplacedEntry() {
    for (std::size_t i = 0; i < kRegistry.size(); ++i)
        if (indexOf(kRegistry[i].id) != i) return static_cast<int>(i);
    return kNoWrongRow;
}
static_assert(FirstWrongRow<firstMisplacedEntry()>::index == kNoWrongRow,
              "tables::kRegistry (convert/tables.h): the row at the index shown is not in the order of tables::Id");
// The first row whose name an earlier row has, or kNoWrongRow.
constexpr int firstNameTaken() {
    for (std::size_t i = 0; i < kRegistry.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (kRegistry[j].name == kRegistry[i].name) return static_cast<int>(i);
    return kNoWrongRow;
}
static_assert(FirstWrongRow<firstNameTaken()>::index == kNoWrongRow,
              "tables::kRegistry (convert/tables.h): the row at the index shown has the name of an earlier row");

constexpr std::span<const Entry> all() { return kRegistry; }
constexpr const Entry& entry(Id id) { return kRegistry[indexOf(id)]; }

}  // namespace lht::tables
