// Every unit panel's catalogue and conversion matrix, and the registry that
// lists them all: the fuzz targets and the tests walk all(), and a window
// panel can show only a table listed there.
#pragma once

#include <array>
#include <span>
#include <string_view>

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

// A table by the quantity it converts, named as its panel's caption.
struct Entry {
    std::string_view name;
    const UnitTable& (*table)();
};

inline constexpr std::array kRegistry = std::to_array<Entry>({
    {"长度单位", length},
    {"质量单位", mass},
    {"面积单位", area},
    {"体积（容积）单位", volume},
    {"压强", pressure},
    {"光照度", illuminance},
    {"光亮度", luminance},
    {"吸收剂量", absorbedDose},
    {"剂量当量", doseEquivalent},
    {"磁场强度", magneticFieldStrength},
    {"线密度", linearDensity},
    {"磁感应强度", magneticInduction},
    {"温度单位", temperature},
});

constexpr std::span<const Entry> all() { return kRegistry; }

// The registry's entry of a table, or nullptr for a table it does not list.
// Not for constant expressions: compilers need not compare the addresses of
// two functions at compile time (GCC's sanitizer builds do not).
constexpr const Entry* entryOf(const UnitTable& (*table)()) {
    for (const Entry& e : kRegistry)
        if (e.table == table) return &e;
    return nullptr;
}

// The registry's entry of that name, or nullptr.
constexpr const Entry* entryNamed(std::string_view name) {
    for (const Entry& e : kRegistry)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace lht::tables
