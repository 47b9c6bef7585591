/*
 * Turns raw RGBA pixels held as Qt resources into the program's icon. programIcon and
 * programIconPixmap both draw on programIconImage, which checks size and byte count before it
 * builds an image.
 */
#include "resources/program_icon.h"

#include <QPixmap>
#include <QResource>

namespace lht {

QImage programIconImage(int size) {
    if (size != 32 && size != 64) return {};
    const qsizetype rowBytes = qsizetype{size} * 4;
    const QByteArray rgba = QResource(QStringLiteral(":/icons/lianghengtong-%1.rgba").arg(size)).uncompressedData();
    // QImage reads size rows of rowBytes unchecked, so the count must match: 32 * 4 * 32 = 4096
    // bytes at 32.
    if (rgba.size() != rowBytes * size) return {};
    return QImage(reinterpret_cast<const uchar*>(rgba.constData()), size, size, rowBytes, QImage::Format_RGBA8888)
        .copy();  // the bytes go with the local array
}

QIcon programIcon() {
    QIcon icon;
    for (const int size : {32, 64}) icon.addPixmap(QPixmap::fromImage(programIconImage(size)));
    return icon;
}

QPixmap programIconPixmap(qreal devicePixelRatio) {
    if (devicePixelRatio <= 1) return QPixmap::fromImage(programIconImage(32));
    // Scaled from 64 to the screen's pixels, shown 32 device-independent
    // pixels wide.
    const int side = qRound(32 * devicePixelRatio);
    QImage image = programIconImage(64);
    if (side != 64) image = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Taken from the rounded side: at 1.3, side is 42 and the ratio 1.3125, so the width stays
    // exactly 32.
    image.setDevicePixelRatio(static_cast<qreal>(side) / 32);
    return QPixmap::fromImage(image);
}

}  // namespace lht
