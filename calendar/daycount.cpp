#include "calendar/daycount.h"

#include <cstdlib>
#include <string_view>

#include "convert/textrules.h"

namespace lht {

namespace {

constexpr std::string_view kSameDay = "0天！";  // no blank before 天
constexpr std::string_view kDaysSuffix = " 天！";

void showNoDate(MessageSink& sink) {
    sink.show(Message{std::string(kNoDateMessage), std::string(kBoxTitle), MessageIcon::Information});
}

}  // namespace

std::int32_t DayCount360(const Date& first, const Date& second) {
    const std::int32_t d1 = first.day == 31 ? 30 : first.day;
    // The test looks at the first day as typed, before it became the 30th.
    const std::int32_t d2 = second.day == 31 && (first.day == 30 || first.day == 31) ? 30 : second.day;
    const std::int32_t years = second.year - first.year;
    const std::int32_t months = second.month - first.month;
    return years * 360 + months * 30 + (d2 - d1);
}

std::optional<std::string> countDays(const DayCountTexts& t, MessageSink& sink) {
    if (t.day1.empty() || t.year2.empty() || t.month2.empty()) {
        showNoDate(sink);
        return std::nullopt;
    }
    // Both dates must be real before anything is compared, so that the same
    // nonsense in both rows is refused rather than counted as 0 days.
    const auto second = dateFromParts(t.year2, t.month2, t.day2);
    const auto first = second ? dateFromParts(t.year1, t.month1, t.day1) : std::nullopt;
    if (!first) {
        showNoDate(sink);
        return std::nullopt;
    }
    if (t.year1 == t.year2 && t.day1 == t.day2 && t.month1 == t.month2) return std::string(kSameDay);

    const std::int32_t n = DayCount360(*first, *second);
    if (n == 0) return std::string(kSameDay);
    return CStr(static_cast<double>(std::abs(n))) + std::string(kDaysSuffix);
}

TodayTexts todayTexts(const Clock& clock) {
    const Date d = clock.today();
    return TodayTexts{std::to_string(d.year), std::to_string(d.month), std::to_string(d.day)};
}

}  // namespace lht
