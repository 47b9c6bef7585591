// The window drawn with one CJK font alone, as on a system where the
// package's Depends brought just that one (fonts-noto-cjk, fonts-wqy-microhei
// or fonts-wqy-zenhei). CTest runs this once per font, with a fontconfig
// configuration that holds only that font (FONTCONFIG_FILE), LHT_FONT_FAMILY
// naming its family, at screen scale 2: every character of every page and of
// the About window is in the font, and is drawn as itself, not as the box
// of a missing glyph. (A font file may hold several families, such as the
// regional ones of Noto Sans CJK: the family is compared by its start.)
#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSet>

#include "forms/caption_frame.h"
#include "names_in_box.h"
#include "window_fixture.h"

using lht::test::Ui;

namespace {

QString expectedFamily() { return qEnvironmentVariable("LHT_FONT_FAMILY"); }

// Every text a widget shows: captions, box texts and list entries.
QStringList textsOf(const QWidget* w) {
    QStringList texts;
    if (const auto* frame = qobject_cast<const lht::CaptionFrame*>(w)) texts << frame->caption();
    if (const auto* label = qobject_cast<const QLabel*>(w)) texts << label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) texts << button->text();
    if (const auto* list = qobject_cast<const QComboBox*>(w))
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

// The widgets of the main window with every page built, and of the About window.
QList<QWidget*> everyWidget(Ui& ui) {
    ui.openEveryPage();
    QTest::mouseClick(ui.get<QWidget>("Label3"), Qt::LeftButton);
    QList<QWidget*> all = ui.form.findChildren<QWidget*>();
    if (QWidget* about = ui.form.aboutWindow()) all << about << about->findChildren<QWidget*>();
    return all;
}

// One character drawn at scale 2 in a square of 16 device-independent pixels.
QImage drawn(const QFont& font, char32_t ch) {
    QImage image(32, 32, QImage::Format_RGB32);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUcs4(&ch, 1));
    return image;
}

bool blank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

}  // namespace

class TstFonts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(!expectedFamily().isEmpty(), "LHT_FONT_FAMILY is not set");
        const QStringList families = QFontDatabase::families();
        QVERIFY2(std::any_of(families.begin(), families.end(),
                             [](const QString& f) { return f.startsWith(expectedFamily()); }),
                 qPrintable(QStringLiteral("%1 is not installed (scripts/packages/test-desktop.txt); fonts: %2")
                                .arg(expectedFamily(), families.join(QStringLiteral(", ")))));
    }

    void windowUsesTheFont() {
        Ui ui;
        const QString family = QFontInfo(ui.form.font()).family();
        QVERIFY2(family.startsWith(expectedFamily()), qPrintable(family));
        QCOMPARE(ui.form.devicePixelRatio(), 2.0);
    }

    // Each character of each text is in the font its widget draws with.
    void everyCharacterIsInTheFont() {
        Ui ui;
        int checked = 0;
        for (const QWidget* w : everyWidget(ui)) {
            const QFontMetrics fm = w->fontMetrics();
            for (const QString& text : textsOf(w)) {
                QString missing;
                for (const char32_t ch : text.toUcs4()) {
                    if (ch == U' ' || ch == U'\r' || ch == U'\n' || ch == U'&') continue;
                    ++checked;
                    if (!fm.inFontUcs4(ch)) missing += QString::fromUcs4(&ch, 1);
                }
                QVERIFY2(missing.isEmpty(),
                         qPrintable(QStringLiteral("%1 \"%2\": %3 not in %4")
                                        .arg(w->objectName(), text, missing, QFontInfo(w->font()).family())));
            }
        }
        QVERIFY2(checked > 500, qPrintable(QString::number(checked)));  // every page was read
    }

    // The picture: every Chinese character of the window drawn at scale 2
    // shows ink and differs from the box the font draws for a missing glyph
    // (U+10FFFD, a private-use character no font of these has).
    void everyCharacterIsDrawn() {
        Ui ui;
        QSet<char32_t> chinese;
        for (const QWidget* w : everyWidget(ui))
            for (const QString& text : textsOf(w))
                for (const char32_t ch : text.toUcs4())
                    if (ch >= 0x3000) chinese.insert(ch);
        QVERIFY2(chinese.size() > 100, qPrintable(QString::number(chinese.size())));
        const QFont font = ui.form.font();
        const QImage box = drawn(font, U'\U0010FFFD');
        for (const char32_t ch : chinese) {
            const QImage image = drawn(font, ch);
            QVERIFY2(!blank(image) && image != box,
                     qPrintable(QStringLiteral("%1 is drawn as a box or not at all").arg(QString::fromUcs4(&ch, 1))));
        }
    }

    // Every list's names are centred in its box as drawn in this font: as
    // many device pixels above their ink as below, give or take the two
    // device pixels of one step of the text at scale 2.
    void namesAreCentred() {
        Ui ui;
        ui.openEveryPage();
        int lists = 0;
        for (const char* tab : lht::test::kTabs) {
            QTest::mouseClick(ui.existing<QWidget>(tab), Qt::LeftButton);
            for (QComboBox* list : ui.form.findChildren<QComboBox*>()) {
                if (!list->isVisible()) continue;
                ++lists;
                list->clearFocus();
                const lht::test::Gaps gaps = lht::test::namesInBox(list);
                QVERIFY2(gaps.inked() && qAbs(gaps.above - gaps.below) <= 2,
                         qPrintable(QStringLiteral("%1: %2 device pixels above its names, %3 below")
                                        .arg(list->objectName())
                                        .arg(gaps.above)
                                        .arg(gaps.below)));
            }
        }
        QCOMPARE(lists, static_cast<int>(2 * (lht::kUnitPanelCount + 1)));  // unit panels' and the number panel's
    }
};

QTEST_MAIN(TstFonts)
#include "tst_fonts.moc"
