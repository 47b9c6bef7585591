// The small converters of the other-units and physics pages. The
// approximate constants of 线密度 and 磁场强度 are meant as they stand.
#pragma once

#include <string_view>

#include "convert/rule.h"

namespace lht::tables::small {

using namespace cell;

// clang-format off
inline constexpr std::string_view kIlluminanceUnits[] = {"勒克斯", "福透"};
inline constexpr Rule kIlluminance[] = {
// to:        勒克斯       福透
/* 勒克斯 */  eq,          x(0.0001),
/* 福透 */    x(10000),    eq,
};

inline constexpr std::string_view kLuminanceUnits[] = {"坎/米2", "熙提"};
inline constexpr Rule kLuminance[] = {
// to:        坎/米2       熙提
/* 坎/米2 */  eq,          x(0.0001),
/* 熙提 */    x(10000),    eq,
};

inline constexpr std::string_view kAbsorbedDoseUnits[] = {"戈瑞", "拉德"};
inline constexpr Rule kAbsorbedDose[] = {
// to:        戈瑞         拉德
/* 戈瑞 */    eq,          x(100),
/* 拉德 */    x(0.01),     eq,
};

inline constexpr std::string_view kDoseEquivalentUnits[] = {"希沃特", "雷姆"};
inline constexpr Rule kDoseEquivalent[] = {
// to:        希沃特       雷姆
/* 希沃特 */  eq,          x(100),
/* 雷姆 */    x(0.01),     eq,
};

// 楞次 counts as equal to 安培每米.
inline constexpr std::string_view kFieldStrengthUnits[] = {"安培每米", "楞次", "奥斯特"};
inline constexpr Rule kFieldStrength[] = {
// to:          安培每米          楞次              奥斯特
/* 安培每米 */  eq,               eq,               x(0.012566371),
/* 楞次 */      eq,               eq,               x(0.012566371),
/* 奥斯特 */    x(79.57747163),   x(79.57747163),   eq,
};

inline constexpr std::string_view kLinearDensityUnits[] = {"坦尼尔", "特克斯"};
inline constexpr Rule kLinearDensity[] = {
// to:        坦尼尔            特克斯
/* 坦尼尔 */  eq,               x(0.111112),
/* 特克斯 */  x(8.999928001),   eq,
};

inline constexpr std::string_view kInductionUnits[] = {"特斯拉", "高斯"};
inline constexpr Rule kInduction[] = {
// to:        特斯拉       高斯
/* 特斯拉 */  eq,          x(10000),
/* 高斯 */    x(0.0001),   eq,
};
// clang-format on

}  // namespace lht::tables::small
