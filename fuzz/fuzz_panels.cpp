// Random texts through a whole press of every panel: the unit panel of each
// table in tables::all(), the number-system panel, the day count and the
// year name. What a press may do is bounded: it writes a text or shows at
// most one message, what it writes has the form its panel promises, and a
// list text that names nothing does nothing at all.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "calendar/date.h"
#include "calendar/daycount.h"
#include "calendar/sexagenary.h"
#include "check.h"
#include "convert/engine.h"
#include "convert/tables.h"
#include "convert/textrules.h"
#include "numsys/panel.h"
#include "press_result.h"
#include "recording_sink.h"

namespace {

using lht::fuzz::shown;
using lht::test::RecordingSink;

bool allOf(std::string_view t, std::string_view set) { return t.find_first_not_of(set) == std::string_view::npos; }

// The shape of a general number text: "0", or [-] (0 | [1-9] digits)
// [. digits not ending in 0] [E (+|-) two or three digits], never "-0".
bool generalNumberText(std::string_view s) {
    if (s == "0") return true;
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    const std::size_t e = s.find('E');
    const std::string_view mantissa = s.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    if (whole.empty() || !allOf(whole, "0123456789") || (whole[0] == '0' && whole.size() > 1)) return false;
    if (point == std::string_view::npos) {
        if (whole == "0") return false;  // "-0" or "0E+05"
    } else {
        const std::string_view frac = mantissa.substr(point + 1);
        if (frac.empty() || !allOf(frac, "0123456789") || frac.back() == '0') return false;
    }
    if (e == std::string_view::npos) return true;
    const std::string_view exp = s.substr(e + 1);
    return whole.size() == 1 && whole != "0" && (exp.size() == 3 || exp.size() == 4) &&
           (exp[0] == '+' || exp[0] == '-') && allOf(exp.substr(1), "0123456789");
}

const std::string_view kFailureTexts[] = {"不是一个合法的数.", "数值超出范围"};
bool isFailureMessage(const RecordingSink& sink) {
    if (sink.count() != 1) return false;
    const lht::Message& m = sink.messages.front();
    return m.title == lht::kBoxTitle && m.icon == lht::MessageIcon::Error &&
           (m.text == kFailureTexts[0] || m.text == kFailureTexts[1]);
}

// A list text: mostly one of the names, sometimes anything.
std::string listText(FuzzedDataProvider& in, std::span<const std::string_view> names) {
    if (in.ConsumeIntegralInRange<int>(0, 7) != 0)
        return std::string(names[in.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)]);
    return in.ConsumeRandomLengthString(32);
}

// A rule's steps in long double arithmetic, with the largest magnitude
// met on the way (the scale of the rounding a double computation makes).
struct Expected {
    long double value = 0;
    long double scale = 0;
    bool overflow = false;  // some step surely went past the largest double
    bool nearMax = false;   // some step came close enough that a double may have
};
Expected applySteps(const lht::Rule& rule, double reading) {
    Expected e{reading, std::fabs(static_cast<long double>(reading))};
    constexpr long double kMax = DBL_MAX;
    for (std::size_t k = 0; k < rule.count; ++k) {
        const long double c = rule.step[k].c;
        switch (rule.step[k].op) {
        case lht::Op::Mul: e.value *= c; break;
        case lht::Op::Div: e.value /= c; break;
        case lht::Op::Add: e.value += c; break;
        case lht::Op::Sub: e.value -= c; break;
        }
        e.scale = std::max({e.scale, std::fabs(e.value), std::fabs(c)});
        if (std::fabs(e.value) > kMax * (1 + 1e-13L)) e.overflow = true;
        if (std::fabs(e.value) > kMax * (1 - 1e-13L)) e.nearMax = true;
    }
    return e;
}

void unitPanel(FuzzedDataProvider& in) {
    const auto tables = lht::tables::all();
    const lht::UnitTable& table = tables[in.ConsumeIntegralInRange<std::size_t>(0, tables.size() - 1)].table;
    const std::string from = listText(in, table.units);
    const std::string to = listText(in, table.units);
    const std::string input = in.ConsumeRandomLengthString(64);
    RecordingSink sink;
    const lht::BoxUpdate update = lht::convertClick(table, from, to, input, sink);
    const auto out = lht::test::boxText(update, input);
    const std::string detail = "unit panel " + shown(from) + " to " + shown(to) + " of " + shown(input);

    LHT_CHECK(!(out && sink.count() != 0), detail);  // a text or a message, never both
    const auto i = lht::findUnit(table, from);
    const auto j = lht::findUnit(table, to);
    if (!i || !j) {
        LHT_CHECK(!out && sink.count() == 0, detail);
        return;
    }
    const lht::Rule& rule = table.at(*i, *j);
    if (rule.kind == lht::RuleKind::Verbatim) {
        LHT_CHECK(update.kind == lht::BoxUpdate::Kind::CopyInput && sink.count() == 0, detail);
        return;
    }
    if (!out) {
        LHT_CHECK(isFailureMessage(sink), detail + " gave " + sink.only());
        // The leading-number reading reads anything: it fails only by range.
        const bool strictFailure = sink.messages.front().text == kFailureTexts[0];
        LHT_CHECK(!strictFailure || (rule.kind == lht::RuleKind::Strict && !lht::IsNumeric(input)), detail);
        // Out of range: the reading, or one of the steps, went past the largest double.
        if (!strictFailure) {
            const lht::Reading r = rule.kind == lht::RuleKind::Strict ? lht::CDbl(input) : lht::Val(input);
            LHT_CHECK(!r.ok() || applySteps(rule, r.value).nearMax, detail);
        }
        return;
    }
    LHT_CHECK(generalNumberText(*out), detail + " gave " + shown(*out));
    if (rule.kind == lht::RuleKind::Strict) LHT_CHECK(lht::IsNumeric(input), detail);
    const lht::Reading r = rule.kind == lht::RuleKind::Strict ? lht::CDbl(input) : lht::Val(input);
    LHT_CHECK(r.ok(), detail);
    // A rule without steps writes the reading back in general number text.
    if (rule.count == 0) LHT_CHECK(*out == lht::CStr(r.value), detail);
    // The written value is the steps' result at 15 significant digits.
    const Expected e = applySteps(rule, r.value);
    LHT_CHECK(!e.overflow, detail + " gave " + *out);
    const lht::Reading back = lht::CDbl(*out);
    if (back.ok()) LHT_CHECK(std::fabs(back.value - e.value) <= 1e-13L * e.scale + 1e-300L, detail + " gave " + *out);
}

// The value a number-system text stands for, while a double holds it
// exactly: decimal by the strict reading, the others digit by digit.
std::optional<double> exactValue(std::size_t system, std::string_view text) {
    if (system == 0) {
        const lht::Reading r = lht::CDbl(text);
        return r.ok() ? std::optional<double>(r.value) : std::nullopt;
    }
    static constexpr int kBits[] = {0, 4, 1, 3};
    const std::size_t first = text.find_first_not_of('0');
    if (first == std::string_view::npos) return 0.0;
    if ((text.size() - first) * static_cast<std::size_t>(kBits[system]) > 53) return std::nullopt;
    std::uint64_t v = 0;
    for (const char c : text.substr(first))
        v = (v << kBits[system]) | static_cast<std::uint64_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    return static_cast<double>(v);
}

// A press that wrote a text without a message: the text has the value of
// the input. Hex and Oct round to the nearest integer, ties to even (the
// default rounding of nearbyint), and write a 32-bit pattern.
void checkNumberValue(std::size_t from, std::size_t to, std::string_view input, const std::string& out,
                      const std::string& detail) {
    const auto v = exactValue(from, input);
    if (!v) return;
    if (to == 0) {
        LHT_CHECK(out == lht::CStr(*v), detail + " wrote " + out);
        return;
    }
    const bool viaInteger = to == 3 || (to == 1 && from != 2);
    if (!viaInteger) return;  // the digit groups: checked by their own target
    const double r = std::nearbyint(*v);
    LHT_CHECK(r >= -2147483648.0 && r <= 2147483647.0, detail + " wrote " + out);
    const auto pattern = static_cast<std::uint32_t>(static_cast<std::int64_t>(r));
    std::array<char, 16> buf{};
    const auto end = std::to_chars(buf.data(), buf.data() + buf.size(), pattern, to == 1 ? 16 : 8).ptr;
    std::string expected(buf.data(), end);
    for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    LHT_CHECK(out == expected, detail + " wrote " + out + ", not " + expected);
}

void numberPanel(FuzzedDataProvider& in) {
    const std::string from = listText(in, lht::kNumberSystems);
    const std::string to = listText(in, lht::kNumberSystems);
    const std::string input = in.ConsumeRandomLengthString(128);
    RecordingSink sink;
    const lht::BoxUpdate update = lht::convertNumber(from, to, input, sink);
    const auto out = lht::test::boxText(update, input);
    // The value oracles read digits in ASCII, as the procedures do.
    const std::string ascii = lht::fuzz::asciiForm(input);
    const std::string detail = "number panel " + shown(from) + " to " + shown(to) + " of " + shown(input);

    LHT_CHECK(sink.count() <= 1, detail + " gave " + sink.only());
    std::size_t i = 4;
    std::size_t j = 4;
    for (std::size_t k = 0; k < 4; ++k) {
        if (from == lht::kNumberSystems[k]) i = k;
        if (to == lht::kNumberSystems[k]) j = k;
    }
    if (i == 4 || j == 4) {
        LHT_CHECK(!out && sink.count() == 0, detail);
        return;
    }
    if (i == j) {  // the diagonal copies and checks nothing
        LHT_CHECK(update.kind == lht::BoxUpdate::Kind::CopyInput && sink.count() == 0, detail);
        return;
    }
    if (sink.count() == 1) {
        const lht::Message& m = sink.messages.front();
        // Beyond 32 bits: the value, where known exactly, is out of range.
        if (m.text == "数值超出范围" && (j == 3 || (j == 1 && i != 2))) {
            const auto v = exactValue(i, ascii);
            if (v && (i != 0 || lht::IsNumeric(input))) {
                const double r = std::nearbyint(*v);
                LHT_CHECK(r < -2147483648.0 || r > 2147483647.0, detail);
            }
        }
        LHT_CHECK(m.icon == lht::MessageIcon::Error, detail);
        // The one untitled message: decimal input that is no number.
        LHT_CHECK(
            (m.title.empty() == (m.text == "不是一个合法的数.")) && (m.title.empty() || m.title == lht::kBoxTitle),
            detail + " gave " + m.text);
        // After a routine's own rejection the panel writes 0 or empties the box.
        if (out) LHT_CHECK(*out == "0" || out->empty(), detail + " wrote " + shown(*out));
        return;
    }
    if (!out) {  // silent: only decimal to binary with a text that is no number
        LHT_CHECK(i == 0 && j == 2 && !lht::IsNumeric(input), detail);
        return;
    }
    // Digits of the target system only; the decimal target is a general number text.
    static constexpr std::string_view kDigits[] = {"", "0123456789ABCDEF", "01", "01234567"};
    if (j == 0) LHT_CHECK(generalNumberText(*out), detail + " wrote " + shown(*out));
    else  // HexToBin and OctToBin rewrite the empty text as the empty text
        LHT_CHECK(allOf(*out, kDigits[j]) && (!out->empty() || (input.empty() && j == 2)),
                  detail + " wrote " + shown(*out));
    // The 32-bit writers give at most eight or eleven digits.
    if ((j == 1 && i != 2) || j == 3) LHT_CHECK(out->size() <= (j == 1 ? 8U : 11U), detail);
    checkNumberValue(i, j, ascii, *out, detail);
}

// A date field: mostly small numbers, sometimes anything.
std::string dateField(FuzzedDataProvider& in, int most) {
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0: return in.ConsumeRandomLengthString(8);
    case 1: return std::string();
    default: return std::to_string(in.ConsumeIntegralInRange<int>(0, most));
    }
}

void dayCount(FuzzedDataProvider& in) {
    lht::DayCountTexts t;
    t.year1 = dateField(in, 10000);
    t.month1 = dateField(in, 13);
    t.day1 = dateField(in, 32);
    t.year2 = in.ConsumeBool() ? t.year1 : dateField(in, 10000);
    t.month2 = in.ConsumeBool() ? t.month1 : dateField(in, 13);
    t.day2 = in.ConsumeBool() ? t.day1 : dateField(in, 32);
    RecordingSink sink;
    const auto out = lht::countDays(t, sink);
    const std::string detail = "day count " + shown(t.month1 + "-" + t.day1 + "-" + t.year1) + " to " +
                               shown(t.month2 + "-" + t.day2 + "-" + t.year2);
    if (!out) {
        LHT_CHECK(sink.count() == 1 && sink.messages.front().text == "请输入正确的日期" &&
                      sink.messages.front().icon == lht::MessageIcon::Information,
                  detail + " gave " + sink.only());
        return;
    }
    LHT_CHECK(sink.count() == 0, detail);
    // Identical texts are the same day, whatever they say; any other pair
    // is counted only as two real dates, by the size of the 30/360 count.
    const bool identical = t.year1 == t.year2 && t.month1 == t.month2 && t.day1 == t.day2;
    const auto first = lht::dateFromText(t.month1 + "-" + t.day1 + "-" + t.year1);
    const auto second = lht::dateFromText(t.month2 + "-" + t.day2 + "-" + t.year2);
    if (identical) LHT_CHECK(*out == "0天！", detail + " gave " + *out);
    if (!(first && second)) {
        LHT_CHECK(identical, detail);
        return;
    }
    // The 30/360 count written as the difference of two day numbers: a 31st
    // counts as the 30th, in the second date only after a 30th or 31st.
    const auto serial = [](const lht::Date& d, bool cap) {
        return d.year * 360 + d.month * 30 + (cap && d.day == 31 ? 30 : d.day);
    };
    const int n = serial(*second, first->day >= 30) - serial(*first, true);
    LHT_CHECK(lht::DayCount360(*first, *second) == n, detail);
    LHT_CHECK(std::abs(n) <= 3564000, detail);
    if (!identical)
        LHT_CHECK(*out == (n == 0 ? std::string("0天！") : std::to_string(std::abs(n)) + " 天！"),
                  detail + " gave " + *out);
}

void yearPanel(FuzzedDataProvider& in) {
    const std::string text =
        in.ConsumeBool() ? std::to_string(in.ConsumeIntegralInRange<int>(-1, 10000)) : in.ConsumeRandomLengthString(8);
    RecordingSink sink;
    const auto out = lht::yearName(text, sink);
    const std::string detail = "year name " + shown(text);
    if (text.empty()) {
        LHT_CHECK(!out && sink.count() == 0, detail);
        return;
    }
    const auto date = lht::dateFromText("01-01-" + text);
    if (!date) {
        LHT_CHECK(!out && sink.count() == 1 && sink.messages.front().text == "请输入正确的年份", detail);
        return;
    }
    LHT_CHECK(out && sink.count() == 0 && *out == lht::sexagenaryName(date->year), detail);
    // The cycle counted from a 甲子 year (1984): stems and branches in the
    // cycle's own order, ten and twelve long.
    static constexpr std::string_view kStems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
    static constexpr std::string_view kBranches[] = {"子(鼠年)", "丑(牛年)", "寅(虎年)", "卯(兔年)",
                                                     "辰(龙年)", "巳(蛇年)", "午(马年)", "未(羊年)",
                                                     "申(猴年)", "酉(鸡年)", "戌(狗年)", "亥(猪年)"};
    const int p = ((date->year - 1984) % 60 + 60) % 60;
    LHT_CHECK(*out == std::string(kStems[p % 10]) + std::string(kBranches[p % 12]), detail + " gave " + *out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: unitPanel(in); break;
    case 1: numberPanel(in); break;
    case 2: dayCount(in); break;
    default: yearPanel(in); break;
    }
    return 0;
}
