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

    double v = r.value;
    for (std::size_t k = 0; k < rule.count; ++k) {
        const Step& s = rule.step[k];
        switch (s.op) {
        case Op::Mul: v *= s.c; break;
        case Op::Div: v /= s.c; break;
        case Op::Add: v += s.c; break;
        case Op::Sub: v -= s.c; break;
        }
        if (!std::isfinite(v)) return {Outcome::Failed, ReadError::OutOfRange, {}};
    }
    return {Outcome::Written, ReadError::None, CStr(v)};
}

Conversion convert(const UnitTable& table, std::string_view from, std::string_view to,
                   std::string_view input) {
    const auto i = findUnit(table, from);
    if (!i) return {};
    const auto j = findUnit(table, to);
    if (!j) return {};
    return applyRule(table.at(*i, *j), input);
}

Message failureMessage(ReadError why) {
    return {why == ReadError::NotANumber ? "不是一个合法的数." : "数值超出范围", std::string(kBoxTitle),
            MessageIcon::Error};
}

std::optional<std::string> convertClick(const UnitTable& table, std::string_view from,
                                        std::string_view to, std::string_view input,
                                        MessageSink& sink) {
    Conversion c = convert(table, from, to, input);
    switch (c.outcome) {
    case Outcome::Written: return std::move(c.text);
    case Outcome::Failed: sink.show(failureMessage(c.why)); return std::nullopt;
    case Outcome::NoMatch: break;
    }
    return std::nullopt;
}

}  // namespace lht
