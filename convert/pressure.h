// 压强. Every factor is the table's own decimal literal, not
// recomputed from the pascal values (托 is 133.329 帕, 毫米汞柱 133.322 帕).
#pragma once

#include <string_view>

#include "convert/rule.h"

namespace lht::tables::pressure {

using namespace cell;

// clang-format off
inline constexpr std::string_view kUnits[] = {
    "帕", "巴", "毫巴", "托", "标准大气压", "工程大气压", "毫米汞柱",
};

inline constexpr Rule kMatrix[] = {
// to:     帕             巴               毫巴              托                 标准大气压            工程大气压             毫米汞柱
/* 帕 */   eq,            x(0.00001),      x(0.01),          x(0.007500244),    x(0.000009869233),    x(0.000010197162),     x(0.007500637),
/* 巴 */   x(100000),     eq,              x(1000),          x(750.0243757),    x(0.9869232667),      x(1.019716212),        x(750.0637554),
/* 毫巴 */ x(100),        x(0.001),        eq,               x(0.750024376),    x(0.000986923267),    x(0.001019716213),     x(0.750063755),
/* 托 */   x(133.329),    x(0.00133329),   x(1.33329),       eq,                x(0.001315854922),    x(0.00135957743),      x(1.000052504),
/* 标准大气压 */ x(101325), x(1.01325),    x(1013.25),       x(759.962199),     eq,                   x(1.033227453),        x(760.0021),
/* 工程大气压 */ x(98066.5), x(0.980665),  x(980.665),       x(735.522654),     x(0.967841105),       eq,                    x(735.561273),
/* 毫米汞柱 */ x(133.322), x(0.00133322),  x(1.33322),       x(0.999947498),    x(0.001315785838),    x(0.001359506049),     eq,
};
// clang-format on

}  // namespace lht::tables::pressure
