// Compile-time checks over a table's rows that name the first wrong row.
#pragma once

#include <cstddef>
#include <iterator>

namespace lht {

// What a row check returns when every row is right.
inline constexpr int kNoWrongRow = -1;

// A row check's result carried in a type, so that a failed
//   static_assert(FirstWrongRow<firstRowOutOfPlace(kRows, &Row::id)>::index == kNoWrongRow, "...");
// shows the index of the row with either compiler: GCC notes "the comparison
// reduces to '(3 == -1)'", Clang "requirement 'FirstWrongRow<3>::index == ...'".
template <int Index>
struct FirstWrongRow {
    static constexpr int index = Index;
};

// The first row whose key (an enumerator, the member `key` names) is not
// its own index, or kNoWrongRow: a table held in its enum's order.
template <class Rows, class Row, class Key>
constexpr int firstRowOutOfPlace(const Rows& rows, Key Row::*key) {
    std::size_t i = 0;
    for (const Row& row : rows) {
        if (static_cast<std::size_t>(row.*key) != i) return static_cast<int>(i);
        ++i;
    }
    return kNoWrongRow;
}

// The first row whose key (the member `key` names) an earlier row has, or
// kNoWrongRow.
template <class Rows, class Row, class Key>
constexpr int firstRowWithEarlierKey(const Rows& rows, Key Row::*key) {
    const auto begin = std::begin(rows);
    for (auto row = begin; row != std::end(rows); ++row)
        for (auto earlier = begin; earlier != row; ++earlier)
            if ((*earlier).*key == (*row).*key) return static_cast<int>(row - begin);
    return kNoWrongRow;
}

}  // namespace lht
