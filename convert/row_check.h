// Compile-time checks over a table's rows that name the first wrong row.
#pragma once

namespace lht {

// What a row check returns when every row is right.
inline constexpr int kNoWrongRow = -1;

// A row check's result carried in a type, so that a failed
//   static_assert(FirstWrongRow<firstMisplaced()>::index == kNoWrongRow, "...");
// shows the index of the row with either compiler: GCC notes "the comparison
// reduces to '(3 == -1)'", Clang "requirement 'FirstWrongRow<3>::index == ...'".
template <int Index>
struct FirstWrongRow {
    static constexpr int index = Index;
};

}  // namespace lht
