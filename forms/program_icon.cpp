#include "forms/program_icon.h"

#include <QPixmap>
#include <QResource>

namespace lht {

QImage programIconImage() {
    constexpr int kSize = 32;
    const QByteArray rgba = QResource(QStringLiteral(":/icons/lianghengtong-32.rgba")).uncompressedData();
    if (rgba.size() != kSize * kSize * 4) return {};
    return QImage(reinterpret_cast<const uchar*>(rgba.constData()), kSize, kSize, kSize * 4,
                  QImage::Format_RGBA8888)
        .copy();  // the bytes go with the local array
}

QIcon programIcon() { return QIcon(QPixmap::fromImage(programIconImage())); }

}  // namespace lht
