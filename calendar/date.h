// A calendar date of the years 100 to 9999, and reading one from text.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lht {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    friend bool operator==(const Date&, const Date&) = default;
};

// Reads month-day-year text such as "3-5-2024" ("03-05-2024" too), read
// through asciiNumberText: full-width "３－５－２０２４" is the same date. Only real
// calendar dates of the years 100 to 9999 are accepted (Gregorian leap years).
// A one- or two-digit year reads 00-29 as 2000-2029 and 30-99 as 1930-1999;
// three or four digits are the year itself ("0984" is 984).
//   "3-5-2024" -> 2024-03-05   "2-29-00" -> 2000-02-29   "1-1-30" -> 1930-01-01
// No date (nullopt) unless the text is exactly three fields of ASCII digits
// joined by "-": month and day of one or two digits, year of one to four.
// So blanks, signs, other separators, empty or extra fields fail, and so do
//   "2-30-2024" (no such day)  "2-29-1900" (no leap year)  "1-1-099" (year 99)
//   "1-1-10000"                "003-5-2024"
std::optional<Date> dateFromText(std::string_view mdy);

// The most characters a part of a date has: the year's four digits.
inline constexpr std::size_t kLongestDatePart = 4;

// Reads a date typed as three parts, each in a box of its own: the same
// date as dateFromText(month + "-" + day + "-" + year), and none where that
// has none. A part of more than kLongestDatePart characters is no date,
// whatever they are, and is refused without reading it through.
//   ("2024", "3", "5") -> 2024-03-05   ("２４", "１", "１") -> 2024-01-01
//   ("2024", "1-1", "1") -> none       ("2024", "1", " 1") -> none
std::optional<Date> dateFromParts(std::string_view year, std::string_view month, std::string_view day);

}  // namespace lht
