// The program's dark palette, which it takes on a dark desktop (and which
// the dark pictures in docs/ show).
#pragma once

#include <QPalette>

namespace lht {

QPalette darkPalette();

}  // namespace lht
