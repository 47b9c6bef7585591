// The program's icon, for the window and the About window: 32 pixels, and
// 64 for screens scaled by more than 1.
#pragma once

#include <QIcon>
#include <QImage>

namespace lht {

// The icon's pixels at `size` (32 or 64), read straight from raw RGBA
// bytes: no image reader, so opening the window does not scan Qt's
// image-format plugins. The build makes lianghengtong-N.rgba, the pixels of
// resources/lianghengtong-N.png, and compiles it in. A null image for any
// other size.
QImage programIconImage(int size = 32);
QIcon programIcon();

// The 32-pixel icon as the About window shows it, drawn from the 64-pixel
// image on a screen whose scale is above 1.
QPixmap programIconPixmap(qreal devicePixelRatio);

}  // namespace lht
