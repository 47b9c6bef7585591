// Writes the pixels of a PNG image as raw RGBA bytes (8 bits a channel,
// not premultiplied, rows top to bottom), the form the program's window
// icon is embedded in. Usage: icon_pixels IN.png SIZE OUT.rgba; fails when
// the image is not SIZE x SIZE pixels.
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fputs("usage: icon_pixels IN.png SIZE OUT.rgba\n", stderr);
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const int size = QString::fromLatin1(argv[2]).toInt();
    const QImage image = QImage(in, "PNG").convertToFormat(QImage::Format_RGBA8888);
    if (image.isNull() || image.width() != size || image.height() != size) {
        std::fprintf(stderr, "icon_pixels: %s is not a %d x %d PNG image\n", argv[1], size, size);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[3]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[3]);
        return 1;
    }
    for (int y = 0; y < size; ++y) {
        const auto* row = reinterpret_cast<const char*>(image.constScanLine(y));
        if (out.write(row, qint64{size} * 4) != qint64{size} * 4) return 1;
    }
    return out.flush() ? 0 : 1;
}
