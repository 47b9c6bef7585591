// The month-day-year reader against a second formulation: the text's
// shape checked field by field, and the calendar of <chrono>. A text is
// accepted exactly when it has the shape and names a real date of the
// years 100 to 9999; an accepted date written out again gives the text
// back, up to leading zeros and the two-digit year window.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calendar/date.h"
#include "check.h"

namespace {

using lht::fuzz::shown;

struct Fields {
    std::string_view month, day, year;
};

bool digits(std::string_view s, std::size_t most) {
    if (s.empty() || s.size() > most) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Exactly three fields joined by "-": month and day of one or two digits,
// year of one to four.
std::optional<Fields> shape(std::string_view t) {
    const std::size_t a = t.find('-');
    if (a == std::string_view::npos) return std::nullopt;
    const std::size_t b = t.find('-', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    const Fields f{t.substr(0, a), t.substr(a + 1, b - a - 1), t.substr(b + 1)};
    if (!digits(f.month, 2) || !digits(f.day, 2) || !digits(f.year, 4)) return std::nullopt;
    return f;
}

int number(std::string_view s) {
    int v = 0;
    for (const char c : s) v = v * 10 + (c - '0');
    return v;
}

std::string stripZeros(std::string_view s) {
    const std::size_t first = s.find_first_not_of('0');
    return first == std::string_view::npos ? "0" : std::string(s.substr(first));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    // The text as a Chinese input method types it reads as its ASCII form,
    // which the checks below hold against the second formulation.
    const std::string text = lht::fuzz::asciiForm(typed);
    const std::optional<lht::Date> d = lht::dateFromText(text);
    LHT_CHECK(lht::dateFromText(typed) == d, "dateFromText " + shown(typed) + " against " + shown(text));
    const std::string wide = lht::fuzz::widened(text, static_cast<unsigned>(size));
    LHT_CHECK(lht::dateFromText(wide) == d, "dateFromText " + shown(wide) + " against " + shown(text));
    const std::string detail = "dateFromText " + shown(text);

    const auto f = shape(text);
    if (!f) {
        LHT_CHECK(!d, detail);
        return 0;
    }
    int year = number(f->year);
    if (f->year.size() <= 2) year += year < 30 ? 2000 : 1900;
    const int month = number(f->month);
    const int day = number(f->day);
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
    const bool real = ymd.ok() && year >= 100 && year <= 9999;
    LHT_CHECK(d.has_value() == real, detail);
    if (!d) return 0;

    LHT_CHECK(d->year >= 100 && d->year <= 9999 && d->month >= 1 && d->month <= 12 && d->day >= 1, detail);
    // Written out again without leading zeros, the date is the text's.
    LHT_CHECK(std::to_string(d->month) == stripZeros(f->month), detail);
    LHT_CHECK(std::to_string(d->day) == stripZeros(f->day), detail);
    if (f->year.size() <= 2) {
        LHT_CHECK(d->year >= 1930 && d->year <= 2029, detail);
        LHT_CHECK(std::to_string(d->year % 100) == stripZeros(f->year), detail);
    } else {
        LHT_CHECK(std::to_string(d->year) == stripZeros(f->year), detail);
    }
    // And read again, that text gives the same date.
    const std::string reordered =
        std::to_string(d->month) + "-" + std::to_string(d->day) + "-" + std::to_string(d->year);
    LHT_CHECK(lht::dateFromText(reordered) == d, detail);
    return 0;
}
