#include "calendar/sexagenary.h"

#include "calendar/date.h"

namespace lht {

namespace {

// Heavenly stem by the last decimal digit of the year.
constexpr std::string_view kStems[10] = {
    /* 0 */ "庚",
    /* 1 */ "辛",
    /* 2 */ "壬",
    /* 3 */ "癸",
    /* 4 */ "甲",
    /* 5 */ "乙",
    /* 6 */ "丙",
    /* 7 */ "丁",
    /* 8 */ "戊",
    /* 9 */ "己",
};

// Earthly branch and zodiac animal by (year - 4) mod 12.
struct Branch {
    std::string_view branch;
    std::string_view animal;
};
constexpr Branch kBranches[12] = {
    /*  0 */ {"子", "(鼠年)"},
    /*  1 */ {"丑", "(牛年)"},
    /*  2 */ {"寅", "(虎年)"},
    /*  3 */ {"卯", "(兔年)"},
    /*  4 */ {"辰", "(龙年)"},
    /*  5 */ {"巳", "(蛇年)"},
    /*  6 */ {"午", "(马年)"},
    /*  7 */ {"未", "(羊年)"},
    /*  8 */ {"申", "(猴年)"},
    /*  9 */ {"酉", "(鸡年)"},
    /* 10 */ {"戌", "(狗年)"},  // U+620C, the branch; not the look-alike 戍
    /* 11 */ {"亥", "(猪年)"},
};

// The non-negative remainder, so that the cycle also runs before year 4.
int cycleIndex(int value, int length) { return (value % length + length) % length; }

}  // namespace

std::string sexagenaryName(int year) {
    const Branch& b = kBranches[cycleIndex(year - 4, 12)];
    std::string name(kStems[cycleIndex(year, 10)]);
    name += b.branch;
    name += b.animal;
    return name;
}

std::optional<std::string> yearName(std::string_view yearText, MessageSink& sink) {
    if (yearText.empty()) return std::nullopt;
    // The year is read as the year of 1 January, so it follows the date
    // reading: two digits are windowed, "0984" is 984, letters are refused.
    std::string text = "01-01-";
    text += yearText;
    const auto date = dateFromText(text);
    if (!date) {
        sink.show(Message{std::string(kNoYearMessage), std::string(kBoxTitle), MessageIcon::Information});
        return std::nullopt;
    }
    return sexagenaryName(date->year);
}

}  // namespace lht
