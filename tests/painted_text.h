// What a text box paints, for the tests of long texts: the characters each
// paint hands to the engine, and how far two drawings of one text differ.
#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

namespace lht::test {

// A device that draws nothing and counts the characters painted on it.
class CountingDevice final : public QPaintDevice {
public:
    explicit CountingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    qsizetype characters() const { return engine_.characters; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 96;
        }
    }

private:
    struct Engine final : QPaintEngine {
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { characters += item.text().size(); }
        Type type() const override { return User; }
        qsizetype characters = 0;
    };
    QSize size_;
    mutable Engine engine_;
};

// The characters a box paints when it is drawn.
inline qsizetype charactersPainted(QWidget* box) {
    CountingDevice device(box->size());
    box->render(&device);
    return device.characters();
}

// The most characters a box may paint: a view holds a few hundred; the
// slack is for zero-width ones.
inline qsizetype paintBound(const QWidget* box) { return qsizetype{64} * box->width(); }

// How far two images of one size differ once each is blurred over three
// pixels of a row, the second moved by up to a pixel either way. A text laid
// out in part stands at another sub-pixel phase than the same text laid out
// whole: its glyphs' edges are shaded differently and the edges of its
// selection may fall a pixel over (under 65 of 255 so compared); a glyph,
// cursor or selection three pixels or more off differs by over 120.
inline int blurredDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 256;
    int best = 256;
    for (int dx = -1; dx <= 1; ++dx) {
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 2; x + 2 < a.width(); ++x) {
                int sa = 0, sb = 0;
                for (int k = -1; k <= 1; ++k) {
                    sa += qGray(a.pixel(x + k, y));
                    sb += qGray(b.pixel(x + k + dx, y));
                }
                worst = std::max(worst, std::abs(sa - sb) / 3);
            }
        best = std::min(best, worst);
    }
    return best;
}
inline constexpr int kPhaseShading = 64;

}  // namespace lht::test
