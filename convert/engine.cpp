/*
 * Turns one convert press into a change of the output box: the two unit texts select a rule, the
 * input is read and run through its steps, and the result is written as text. An unknown unit ends
 * the press silently, before the input is read. No state is kept between presses.
 */
#include "convert/engine.h"

#include <cmath>

namespace lht {

std::optional<std::size_t> findUnit(const UnitTable& table, std::string_view text) {
    for (std::size_t i = 0; i < table.units.size(); ++i)
        if (table.units[i] == text) return i;
    return std::nullopt;
}

Conversion applyRule(const Rule& rule, std::string_view input) {
    if (rule.kind == RuleKind::Verbatim) return {Outcome::Written, ReadError::None, std::string(input)};

    const Reading r = rule.kind == RuleKind::Strict ? CDbl(input) : Val(input);
    if (!r.ok()) return {Outcome::Failed, r.error, {}};

    // Steps run left to right, each on the last result: 100 through mul(1.8), add(32) gives 180,
    // then 212.
    double v = r.value;
    for (std::size_t k = 0; k < rule.count; ++k) {
        const Step& s = rule.step[k];
        switch (s.op) {
        case Op::Mul: v *= s.c; break;
        case Op::Div: v /= s.c; break;
        case Op::Add: v += s.c; break;
        case Op::Sub: v -= s.c; break;
        }
        // Checked after every step, so 1e308 times 1000 fails even if a later division would bring
        // it back into range.
        if (!std::isfinite(v)) return {Outcome::Failed, ReadError::OutOfRange, {}};
    }
    return {Outcome::Written, ReadError::None, CStr(v)};
}

namespace {

// The rule of the pair the two list texts name, or nullptr when either names
// no unit.
const Rule* ruleFor(const UnitTable& table, std::string_view from, std::string_view to) {
    const auto i = findUnit(table, from);
    if (!i) return nullptr;
    const auto j = findUnit(table, to);
    if (!j) return nullptr;
    // at() checks no bounds; both indexes come from findUnit on this same table.
    return &table.at(*i, *j);
}

}  // namespace

Message failureMessage(ReadError why) {
    // Any reason but NotANumber gets the range message.
    return {std::string(why == ReadError::NotANumber ? kNotANumberMessage : kOutOfRangeMessage), std::string(kBoxTitle),
            MessageIcon::Error};
}

BoxUpdate convertClick(const UnitTable& table, std::string_view from, std::string_view to, std::string_view input,
                       MessageSink& sink) {
    const Rule* rule = ruleFor(table, from, to);
    if (!rule) return BoxUpdate::keep();
    if (rule->kind == RuleKind::Verbatim) return BoxUpdate::copyInput();

    Conversion c = applyRule(*rule, input);
    if (c.outcome == Outcome::Failed) {
        sink.show(failureMessage(c.why));
        return BoxUpdate::keep();
    }
    return BoxUpdate::write(std::move(c.text));
}

}  // namespace lht
