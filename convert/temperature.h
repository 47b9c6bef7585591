// 温度单位. The constants are the approximate ones the panel has always
// used (0.55555, not 5/9; 17.77775, not 160/9), and the steps run in order.
#pragma once

#include <string_view>

#include "convert/rule.h"

namespace lht::tables::temperature {

using namespace cell;

// clang-format off
inline constexpr std::string_view kUnits[] = {"摄氏度", "华氏度", "开尔文"};

inline constexpr Rule kMatrix[] = {
// to:        摄氏度                                 华氏度                                      开尔文
/* 摄氏度 */  eq,                                    steps(mul(1.8), add(32)),                   steps(add(273.15)),
/* 华氏度 */  steps(mul(0.55555), sub(17.77775)),    eq,                                         steps(sub(32), mul(0.55555), add(273.15)),
/* 开尔文 */  steps(sub(273.15)),                    steps(sub(273.15), mul(1.8), add(32)),      eq,
};
// clang-format on

}  // namespace lht::tables::temperature
