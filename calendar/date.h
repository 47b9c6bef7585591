// A calendar date of the years 100 to 9999, and reading one from text.
#pragma once

#include <optional>
#include <string_view>

namespace lht {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

// Reads month-day-year text such as "3-5-2024" ("03-05-2024" too). Only real
// calendar dates of the years 100 to 9999 are accepted. A one- or two-digit
// year reads 00-29 as 2000-2029 and 30-99 as 1930-1999; three or four digits
// are the year itself ("0984" is 984).
std::optional<Date> dateFromText(std::string_view mdy);

}  // namespace lht
