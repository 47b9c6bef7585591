// Random texts through a whole press of every panel: the thirteen unit
// panels, the number-system panel, the day count and the year name. What a
// press may do is bounded: it writes a text or shows at most one message,
// what it writes has the form its panel promises, and a list text that
// names nothing does nothing at all.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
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
#include "recording_sink.h"

namespace {

using lht::fuzz::shown;
using lht::test::RecordingSink;

constexpr std::array<const lht::UnitTable& (*)(), 13> kTables = {
    lht::tables::length,         lht::tables::mass,
    lht::tables::area,           lht::tables::volume,
    lht::tables::pressure,       lht::tables::illuminance,
    lht::tables::luminance,      lht::tables::absorbedDose,
    lht::tables::doseEquivalent, lht::tables::magneticFieldStrength,
    lht::tables::linearDensity,  lht::tables::magneticInduction,
    lht::tables::temperature,
};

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

void unitPanel(FuzzedDataProvider& in) {
    const lht::UnitTable& table = kTables[in.ConsumeIntegralInRange<std::size_t>(0, kTables.size() - 1)]();
    const std::string from = listText(in, table.units);
    const std::string to = listText(in, table.units);
    const std::string input = in.ConsumeRandomLengthString(64);
    RecordingSink sink;
    const auto out = lht::convertClick(table, from, to, input, sink);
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
        LHT_CHECK(out && *out == input, detail);
        return;
    }
    if (!out) {
        LHT_CHECK(isFailureMessage(sink), detail + " gave " + sink.only());
        // The leading-number reading reads anything: it fails only by range.
        const bool strictFailure = sink.messages.front().text == kFailureTexts[0];
        LHT_CHECK(!strictFailure || (rule.kind == lht::RuleKind::Strict && !lht::IsNumeric(input)), detail);
        return;
    }
    LHT_CHECK(generalNumberText(*out), detail + " gave " + shown(*out));
    if (rule.kind == lht::RuleKind::Strict) LHT_CHECK(lht::IsNumeric(input), detail);
    // A rule without steps writes the reading back in general number text.
    if (rule.count == 0) {
        const lht::Reading r = rule.kind == lht::RuleKind::Strict ? lht::CDbl(input) : lht::Val(input);
        LHT_CHECK(r.ok() && *out == lht::CStr(r.value), detail);
    }
}

void numberPanel(FuzzedDataProvider& in) {
    const std::string from = listText(in, lht::kNumberSystems);
    const std::string to = listText(in, lht::kNumberSystems);
    const std::string input = in.ConsumeRandomLengthString(128);
    RecordingSink sink;
    const auto out = lht::convertNumber(from, to, input, sink);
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
        LHT_CHECK(out && *out == input && sink.count() == 0, detail);
        return;
    }
    if (sink.count() == 1) {
        const lht::Message& m = sink.messages.front();
        LHT_CHECK(m.icon == lht::MessageIcon::Error, detail);
        // The one untitled message: decimal input that is no number.
        LHT_CHECK((m.title.empty() == (m.text == "不是一个合法的数.")) && (m.title.empty() || m.title == lht::kBoxTitle),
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
    if (j == 0)
        LHT_CHECK(generalNumberText(*out), detail + " wrote " + shown(*out));
    else  // HexToBin and OctToBin rewrite the empty text as the empty text
        LHT_CHECK(allOf(*out, kDigits[j]) && (!out->empty() || (input.empty() && j == 2)), detail + " wrote " + shown(*out));
    // The 32-bit writers give at most eight or eleven digits.
    if ((j == 1 && i != 2) || j == 3) LHT_CHECK(out->size() <= (j == 1 ? 8U : 11U), detail);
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
    const std::int32_t n = lht::DayCount360(*first, *second);
    LHT_CHECK(std::abs(n) <= 3564000, detail);
    LHT_CHECK(*out == (n == 0 ? std::string("0天！") : std::to_string(std::abs(n)) + " 天！"), detail + " gave " + *out);
    LHT_CHECK(lht::DayCount360(*second, *first) == -n || first->day >= 30 || second->day >= 30, detail);
}

void yearPanel(FuzzedDataProvider& in) {
    const std::string text = in.ConsumeBool() ? std::to_string(in.ConsumeIntegralInRange<int>(-1, 10000))
                                              : in.ConsumeRandomLengthString(8);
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
    // Sixty years on, the same name (the date range permitting).
    if (date->year + 60 <= 9999) LHT_CHECK(lht::sexagenaryName(date->year + 60) == *out, detail);
    LHT_CHECK(lht::sexagenaryName(date->year + 10) != *out, detail);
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
