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

// The date of fields already read, the year text of yearDigits digits.
std::optional<Date> calendarDate(std::optional<int> year, std::size_t yearDigits, std::optional<int> month,
                                 std::optional<int> day) {
    if (!month || !day || !year) return std::nullopt;
    if (yearDigits <= 2) *year += *year < 30 ? 2000 : 1900;
    if (*year < 100 || *month < 1 || *month > 12) return std::nullopt;
    if (*day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;
    return Date{*year, *month, *day};
}

// One part of a date in a box of its own, read through asciiNumberText,
// with the number of digits it has.
struct Part {
    std::optional<int> value;
    std::size_t digits = 0;
};
Part readPart(std::string_view text, std::size_t maxDigits) {
    // No character is longer than a full-width digit's three bytes: a
    // longer text has too many characters, and is not looked at further.
    if (text.size() > 3 * maxDigits) return {};
    std::string storage;
    text = asciiNumberText(text, storage);
    return {digitField(text, maxDigits), text.size()};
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
    const auto year = digitField(yearText, 4);  // a third "-" fails here as a non-digit
    return calendarDate(year, yearText.size(), month, day);
}

std::optional<Date> dateFromParts(std::string_view year, std::string_view month, std::string_view day) {
    const Part y = readPart(year, kLongestDatePart);
    const Part m = readPart(month, 2);
    const Part d = readPart(day, 2);
    return calendarDate(y.value, y.digits, m.value, d.value);
}

}  // namespace lht
