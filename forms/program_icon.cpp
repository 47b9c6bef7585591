/*
 * Builds the program's icon from uncompressed pixel bytes held in a Qt resource.
 */
#include "forms/program_icon.h"

#include <QPixmap>
#include <QResource>

namespace lht {

QImage programIconImage() {
    constexpr int kSize = 32;
    constexpr qsizetype kRowBytes = qsizetype{kSize} * 4;
    const QByteArray rgba = QResource(QStringLiteral(":/icons/lianghengtong-32.rgba")).uncompressedData();
    // The size must be 32 × 32 × 4 = 4096 bytes; otherwise, as for a missing resource, the image
    // is null.
    if (rgba.size() != kRowBytes * kSize) return {};
    return QImage(reinterpret_cast<const uchar*>(rgba.constData()), kSize, kSize, kRowBytes,
                  QImage::Format_RGBA8888)
        .copy();  // the bytes go with the local array
}

QIcon programIcon() { return QIcon(QPixmap::fromImage(programIconImage())); }

}  // namespace lht
