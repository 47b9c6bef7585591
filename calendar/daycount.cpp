#include "calendar/daycount.h"

namespace lht {
std::int32_t DayCount360(const Date&, const Date&) { return 0; }
std::optional<std::string> countDays(const DayCountTexts&, MessageSink&) { return std::nullopt; }
TodayTexts todayTexts(const Clock&) { return {}; }
std::optional<Date> dateFromText(std::string_view) { return std::nullopt; }
Date SystemClock::today() const { return {}; }
}  // namespace lht
