// The thirteen unit panels' catalogues and conversion matrices.
#pragma once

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

}  // namespace lht::tables
