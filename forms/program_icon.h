// The program's 32-pixel icon, for the window and the About window.
#pragma once

#include <QIcon>
#include <QImage>

namespace lht {

// The icon's pixels, read straight from raw RGBA bytes: no image reader, so
// opening the window does not scan Qt's image-format plugins.
// resources/lianghengtong-32.rgba holds the pixels of lianghengtong-32.png.
QImage programIconImage();
QIcon programIcon();

}  // namespace lht
