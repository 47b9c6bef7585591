// One cell of a conversion matrix, and the short constructors the unit
// tables are written with, so that a table row reads like a row of cells:
//
//   eq              "="      leading-number reading, no step
//   x(1000)         "×1000"  leading-number reading, multiply
//   x(1000, 10)     "×1000 ×10", steps left to right
//   dv(100)         "÷100"
//   copy            verbatim copy of the input text
//   strict          strict number reading, no step
//   steps(mul(1.8), add(32))   any sequence of up to three steps
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace lht {

enum class Op : std::uint8_t { Mul, Div, Add, Sub };

struct Step {
    Op op = Op::Mul;
    double c = 1.0;
};

enum class RuleKind : std::uint8_t {
    Leading,   // leading-number reading, then the steps
    Strict,    // strict number reading, then the steps
    Verbatim,  // the input text is copied unchanged
};

struct Rule {
    static constexpr std::size_t kMaxSteps = 3;
    RuleKind kind = RuleKind::Leading;
    std::uint8_t count = 0;
    std::array<Step, kMaxSteps> step{};
};

// A panel's unit catalogue and its matrix, held row by row: the cell for
// (source i, target j) is cells[i * units.size() + j].
struct UnitTable {
    std::span<const std::string_view> units;
    std::span<const Rule> cells;

    const Rule& at(std::size_t from, std::size_t to) const { return cells[from * units.size() + to]; }
};

// Binds a catalogue to its matrix; a matrix of the wrong size does not compile.
template <std::size_t N, std::size_t M>
constexpr UnitTable makeTable(const std::string_view (&units)[N], const Rule (&cells)[M]) {
    static_assert(M == N * N, "a matrix holds one rule per ordered pair of units");
    return UnitTable{units, cells};
}

namespace cell {

constexpr Step mul(double c) { return {Op::Mul, c}; }
constexpr Step div(double c) { return {Op::Div, c}; }
constexpr Step add(double c) { return {Op::Add, c}; }
constexpr Step sub(double c) { return {Op::Sub, c}; }

constexpr Rule steps(Step a) { return {RuleKind::Leading, 1, {a, Step{}, Step{}}}; }
constexpr Rule steps(Step a, Step b) { return {RuleKind::Leading, 2, {a, b, Step{}}}; }
constexpr Rule steps(Step a, Step b, Step c) { return {RuleKind::Leading, 3, {a, b, c}}; }

constexpr Rule x(double a) { return steps(mul(a)); }
constexpr Rule x(double a, double b) { return steps(mul(a), mul(b)); }
constexpr Rule x(double a, double b, double c) { return steps(mul(a), mul(b), mul(c)); }
constexpr Rule dv(double a) { return steps(div(a)); }

inline constexpr Rule eq{};
inline constexpr Rule copy{RuleKind::Verbatim, 0, {}};
inline constexpr Rule strict{RuleKind::Strict, 0, {}};

}  // namespace cell

}  // namespace lht
