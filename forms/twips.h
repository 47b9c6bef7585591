// Form coordinates: twips, 15 to a pixel at 96 dots per inch.
#pragma once

#include <QRect>

namespace lht {

// Twips (15 to a pixel at 96 dots per inch) to device-independent pixels.
constexpr int px(int twips) { return (twips + 7) / 15; }
inline QRect twips(int left, int top, int width, int height) { return {px(left), px(top), px(width), px(height)}; }

}  // namespace lht
