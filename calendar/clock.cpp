#include "calendar/clock.h"

#include <ctime>

namespace lht {

Date SystemClock::today() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Without a local time zone the clock still gives a real date: UTC's.
    if (!localtime_r(&now, &local)) gmtime_r(&now, &local);
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace lht
