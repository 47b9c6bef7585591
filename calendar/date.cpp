#include "calendar/date.h"

#include <cstddef>
#include <string>

#include "convert/textrules.h"

namespace lht {

namespace {

// A field of 1 to maxDigits ASCII digits, read as a number.
std::optional<int> digitField(std::string_view s, std::size_t maxDigits) {
    if (s.empty() || s.size() > maxDigits) return std::nullopt;
    int v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

}  // namespace

std::optional<Date> dateFromText(std::string_view mdy) {
    std::string storage;
    mdy = asciiNumberText(mdy, storage);
    const std::size_t dash1 = mdy.find('-');
    if (dash1 == std::string_view::npos) return std::nullopt;
    const std::size_t dash2 = mdy.find('-', dash1 + 1);
    if (dash2 == std::string_view::npos) return std::nullopt;

    const std::string_view yearText = mdy.substr(dash2 + 1);
    const auto month = digitField(mdy.substr(0, dash1), 2);
    const auto day = digitField(mdy.substr(dash1 + 1, dash2 - dash1 - 1), 2);
    auto year = digitField(yearText, 4);  // a third "-" fails here as a non-digit
    if (!month || !day || !year) return std::nullopt;

    if (yearText.size() <= 2) *year += *year < 30 ? 2000 : 1900;
    if (*year < 100 || *month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;
    return Date{*year, *month, *day};
}

}  // namespace lht
