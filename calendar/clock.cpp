// The core's one platform file: the thread-safe local-time call of each
// platform, with the standard library's own call elsewhere.
#include "calendar/clock.h"

#include <ctime>

namespace lht {
namespace {

// The local calendar date and time of t, or UTC's where the machine has no
// local time zone; false only where neither can be had.
bool brokenDown(std::time_t t, std::tm& out) {
#if defined(_WIN32)
    return localtime_s(&out, &t) == 0 || gmtime_s(&out, &t) == 0;
#elif defined(__unix__) || defined(__APPLE__)
    return localtime_r(&t, &out) != nullptr || gmtime_r(&t, &out) != nullptr;
#else
    // The program reads the clock on one thread only.
    // cppcheck-suppress localtimeCalled
    const std::tm* p = std::localtime(&t);
    if (p == nullptr) p = std::gmtime(&t);
    if (p != nullptr) out = *p;
    return p != nullptr;
#endif
}

}  // namespace

Date SystemClock::today() const {
    std::tm local{};
    if (!brokenDown(std::time(nullptr), local)) return Date{1970, 1, 1};
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace lht
