// The two fixed reference texts on units of time of the date page. Lines
// end with CR LF; the blanks before the line breaks are part of the text.
#pragma once

namespace lht {

inline constexpr const char* kTimeUnitsText =
    "时间单位换算\r\n"
    "60秒 = 1分钟 \r\n"
    "60分钟 = 1小时 \r\n"
    "24小时 = 1天 \r\n"
    "7天 = 1星期 \r\n"
    "365.25天 = 1年 \r\n"
    "100年 = 1世纪 \r\n"
    "1平太阳日 = 24小时3分56.555秒 \r\n";

// The sidereal month is 27.3217 days, and twelve synodic months make a lunar
// year (太阴年), not a solar one.
inline constexpr const char* kAstronomicalText =
    "1恒星日 = 23小时56分4.091秒 \r\n"
    "1太阳年(回归年) = 365.2422天 \r\n"
    "(= 365天5小时48分46秒) \r\n"
    "1恒星年 = 365.2564天 \r\n"
    "(= 365天6小时9分9.5秒) \r\n"
    "1朔望月 = 29.5306天 \r\n"
    "1恒星月 = 27.3217天 \r\n"
    "1太阴年 = 12个朔望月 = 354.36天 \r\n"
    "\r\n";

}  // namespace lht
