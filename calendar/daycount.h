// The 30/360 day count of the date page.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "calendar/clock.h"
#include "calendar/date.h"
#include "convert/message_sink.h"

namespace lht {

// The 30/360 count from first to second (positive when second is later):
// a 31st of the first date counts as the 30th; a 31st of the second date
// counts as the 30th only when the first date is a 30th or 31st. February
// has no rule of its own. For dates of the years 100 to 9999 the count lies
// between -3563999 and 3564000, so the 32-bit arithmetic cannot overflow.
//   1-31 to 3-1: 31   1-1 to 1-31: 30   1-30 to 3-31: 60   2-29 to 3-1: 2
std::int32_t DayCount360(const Date& first, const Date& second);

// The six boxes of the panel: year, month, day of date one and of date two.
struct DayCountTexts {
    std::string year1, month1, day1;
    std::string year2, month2, day2;
};

// One press of "相隔天数": the new text of the result box, or nullopt when it
// keeps its text ("请输入正确的日期" was shown). Each date is read by
// dateFromParts, so a box of more than kLongestDatePart characters is no
// date: a caller may pass a long box's first kLongestDatePart + 1
// characters in its place, and the press gives the same.
std::optional<std::string> countDays(const DayCountTexts& texts, MessageSink& sink);

// What "取当前时间" writes into date one: year, month, day without leading zeros.
struct TodayTexts {
    std::string year, month, day;
};
TodayTexts todayTexts(const Clock& clock);

}  // namespace lht
