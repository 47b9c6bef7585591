// The window's colours as drawn, in the palette it starts with and in dark
// palettes set while it runs: blue texts readable on every panel, every box,
// list and button standing out from the window, focus frames visible, the
// selected tab's border, and the names of a panel's lists at one size.
//
// Every measurement is taken on pixels as drawn: the palette is set, the
// widgets' palette-change events are delivered, each widget is checked to
// hold the palette's window colour, and only then is it grabbed.
#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QTest>

#include "desktop/dark_palette.h"
#include "forms/caption_frame.h"
#include "forms/contrast.h"
#include "forms/tab_label.h"
#include "window_fixture.h"

using lht::test::kTabs;
using lht::test::Ui;

namespace {

// The colours of KDE's Breeze Dark scheme, as Qt takes them on a KDE
// desktop that runs another style than Breeze.
QPalette kdeDark() {
    QPalette p(QColor(49, 54, 59), QColor(49, 54, 59));
    p.setColor(QPalette::Base, QColor(35, 38, 41));
    p.setColor(QPalette::AlternateBase, QColor(49, 54, 59));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, QColor(239, 240, 241));
    p.setColor(QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(QPalette::HighlightedText, QColor(252, 252, 252));
    return p;
}

// A dark window whose boxes are filled lighter than the window, as some
// dark themes raise their fields: a focus frame that stands out from the
// window can then vanish against the fill inside it (Fusion's frame from
// this selection colour: 3.4:1 against the window, 1.9:1 against the fill).
QPalette liftedFields() {
    QPalette p(QColor(50, 50, 50), QColor(20, 20, 20));
    p.setColor(QPalette::Base, QColor(64, 64, 64));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, QColor(235, 235, 235));
    p.setColor(QPalette::Highlight, QColor(48, 140, 198));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    return p;
}

QPalette namedPalette(const QString& name) {
    if (name == "dark") return lht::darkPalette();
    if (name == "lifted fields") return liftedFields();
    if (name == "KDE dark") return kdeDark();
    if (name == "black") return QPalette(QColor(20, 20, 20), QColor(0, 0, 0));
    if (name == "white") return QPalette(QColor(255, 255, 255), QColor(255, 255, 255));
    return QApplication::style()->standardPalette();
}

// Sets the application's palette and delivers it to every widget.
void setPalette(const QPalette& p) {
    QApplication::setPalette(p);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The widget shows the palette set, not the one before it.
bool hasArrived(const QWidget* w, const QPalette& p) {
    return w->palette().color(QPalette::Window) == p.color(QPalette::Window) &&
           w->window()->palette().color(QPalette::Base) == p.color(QPalette::Base);
}

QString describe(const QWidget* w) { return w->objectName() + QLatin1Char(' ') + w->window()->objectName(); }

// The pixel of an image that stands out most from the background.
QColor strongestPixel(const QImage& image, const QColor& background) {
    QColor best = background;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (lht::contrastRatio(c, background) > lht::contrastRatio(best, background)) best = c;
        }
    return best;
}

// A widget's surroundings as drawn in its window: the widget's rectangle
// and `margin` pixels round it, at the window's own scale.
QImage grabAround(QWidget* w, int margin) {
    const QRect r(w->mapTo(w->window(), QPoint(-margin, -margin)), w->size() + QSize(2 * margin, 2 * margin));
    QImage image = w->window()->grab(r).toImage();
    return image.scaled(r.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// How far the border of a widget stands out from `background`, as drawn:
// on each side, at a quarter, half and three quarters of its length, the
// strongest pixel across the border (one pixel outside the widget and
// `depth` inside); the weakest of those twelve. An outline, or a fill that
// differs, reaches the same figure on every side. `changedFrom`, if given,
// counts only the pixels that differ from it (a focus frame: what focus
// changes).
double borderContrast(const QImage& image, int margin, int depth, const QColor& background,
                      const QImage& changedFrom = {}) {
    const int w = image.width() - 2 * margin;
    const int h = image.height() - 2 * margin;
    double weakest = 21;
    const auto strongest = [&](int x0, int y0, int dx, int dy) {
        double best = 1;
        for (int i = -1; i < depth; ++i) {
            const QPoint p(margin + x0 + i * dx, margin + y0 + i * dy);
            const QColor c = image.pixelColor(p);
            if (!changedFrom.isNull() && changedFrom.pixelColor(p) == c) continue;
            best = std::max(best, lht::contrastRatio(c, background));
        }
        return best;
    };
    for (int k = 1; k <= 3; ++k) {
        const int x = w * k / 4;
        const int y = h * k / 4;
        for (const double c :
             {strongest(x, 0, 0, 1), strongest(x, h - 1, 0, -1), strongest(0, y, 1, 0), strongest(w - 1, y, -1, 0)})
            weakest = std::min(weakest, c);
    }
    return weakest;
}

// The window with every page built and the About window open.
struct Shown {
    Ui ui;
    Shown() {
        ui.openEveryPage();
        QTest::mouseClick(ui.existing<QWidget>("Label3"), Qt::LeftButton);
    }
    QWidget* about() { return ui.form.aboutWindow(); }
};

// The boxes, lists and buttons of the window and the About window.
QList<QWidget*> controls(Shown& s) {
    QList<QWidget*> all;
    for (QWidget* top : {static_cast<QWidget*>(&s.ui.form), s.about()})
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (qobject_cast<QPushButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<lht::TextBox*>(w))
                all << w;
        }
    return all;
}

// Shows the page of a widget (the About window shows all of its own).
void showPageOf(Shown& s, QWidget* w) {
    if (w->window() == &s.ui.form) s.ui.showPageOf(w);
}

void addPaletteRows(const QStringList& names) {
    QTest::addColumn<QString>("palette");
    for (const QString& name : names) QTest::newRow(qPrintable(name)) << name;
}

}  // namespace

Q_DECLARE_METATYPE(const lht::test::PanelNames*)

class TstColours : public QObject {
    Q_OBJECT
private slots:
    void init() { setPalette(QApplication::style()->standardPalette()); }
    void cleanup() { setPalette(QApplication::style()->standardPalette()); }

    // The blue texts: every panel's caption, the two reference texts and the
    // About window's title. As drawn, the strongest pixel of the text (the
    // core of its strokes; antialiased edges lie between it and the window)
    // stands at least 4.5:1 from the window colour and is blue. In the
    // default palette the text is the blue asked for (pure blue, the title
    // dark blue), give or take the strokes' antialiasing.
    void blueTextsReadable_data() { addPaletteRows({"default", "dark", "KDE dark", "black", "white"}); }
    void blueTextsReadable() {
        QFETCH(QString, palette);
        Shown s;
        const QPalette p = namedPalette(palette);
        setPalette(p);
        struct Text {
            QWidget* widget;
            QRect area;
            QColor wanted;
        };
        QList<Text> texts;
        const auto frames = s.ui.form.findChildren<lht::CaptionFrame*>();
        // The unit panels, the number panel, the two date panels.
        QCOMPARE(frames.size(), qsizetype(lht::kUnitPanelCount + 1 + 2));
        for (lht::CaptionFrame* frame : frames) {
            const QFontMetrics fm = frame->fontMetrics();
            texts.append({frame, QRect(8, 0, fm.horizontalAdvance(frame->caption()) + 4, fm.height()), Qt::blue});
        }
        for (const char* name : {"Label1", "Label2"}) texts.append({s.ui.get<QWidget>(name), QRect(), Qt::blue});
        texts.append({s.about()->findChild<QLabel*>("Label2"), QRect(), QColor(0, 0, 192)});

        for (const Text& t : texts) {
            showPageOf(s, t.widget);
            QVERIFY2(hasArrived(t.widget, p), qPrintable(describe(t.widget)));
            const QColor background = p.color(QPalette::Window);
            const QImage image = t.widget->grab(t.area.isNull() ? t.widget->rect() : t.area).toImage();
            const QColor text = strongestPixel(image, background);
            const double contrast = lht::contrastRatio(text, background);
            const QString where =
                describe(t.widget) +
                QStringLiteral(" %1 on %2: %3:1").arg(text.name(), background.name()).arg(contrast, 0, 'f', 2);
            QVERIFY2(contrast >= 4.5, qPrintable(where));
            QVERIFY2(qAbs(text.hsvHue() - 240) <= 8 && text.blue() - std::max(text.red(), text.green()) >= 30,
                     qPrintable(where + " is not blue"));
            if (palette == "default")
                QVERIFY2(qAbs(text.red() - t.wanted.red()) <= 32 && qAbs(text.green() - t.wanted.green()) <= 32 &&
                             qAbs(text.blue() - t.wanted.blue()) <= 32,
                         qPrintable(where + " is not " + t.wanted.name()));
        }
    }

    // Every box, list and button stands out from the window at least 3:1 on
    // all four sides (its outline or its fill), and with the keyboard focus
    // its focus frame (the border pixels focus changes) stands at least 3:1
    // from the window round it and, in a box or list, from the fill inside.
    void controlsStandOut_data() { addPaletteRows({"default", "dark", "KDE dark", "lifted fields"}); }
    void controlsStandOut() {
        QFETCH(QString, palette);
        Shown s;
        const QPalette p = namedPalette(palette);
        setPalette(p);
        const QList<QWidget*> all = controls(s);
        // Five per unit panel and the number panel, the date page's nine boxes
        // and three buttons, 确定.
        QCOMPARE(all.size(), qsizetype((lht::kUnitPanelCount + 1) * 5 + 9 + 3 + 1));
        const QColor window = p.color(QPalette::Window);
        for (QWidget* w : all) {
            showPageOf(s, w);  // which focuses the page's first box
            if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
            QVERIFY2(hasArrived(w, p), qPrintable(describe(w)));
            const QImage plain = grabAround(w, 1);
            const double outline = borderContrast(plain, 1, 2, window);
            QVERIFY2(outline >= 3,
                     qPrintable(describe(w) + QStringLiteral(" stands out %1:1").arg(outline, 0, 'f', 2)));

            w->window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w->window()));
            // As after Tab: the window then shows where the keyboard focus is.
            w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
            w->setFocus(Qt::TabFocusReason);
            QVERIFY(w->hasFocus());
            const QImage focused = grabAround(w, 1);
            // A default button (确定) wears the focus frame's colour all the
            // time: its border is the indicator.
            const auto* button = qobject_cast<QPushButton*>(w);
            const QImage unfocused = button && button->isDefault() ? QImage() : plain;
            const double focus = borderContrast(focused, 1, 2, window, unfocused);
            QVERIFY2(focus >= 3, qPrintable(describe(w) + QStringLiteral(" focus %1:1").arg(focus, 0, 'f', 2)));
            if (!button) {
                const double onFill = borderContrast(focused, 1, 2, p.color(QPalette::Base), plain);
                QVERIFY2(onFill >= 3,
                         qPrintable(describe(w) + QStringLiteral(" focus on its fill %1:1").arg(onFill, 0, 'f', 2)));
            }
            w->clearFocus();
        }
    }

    // The selected tab's border stands out from the window; the others have
    // none.
    void selectedTabBorder_data() { addPaletteRows({"default", "dark", "KDE dark"}); }
    void selectedTabBorder() {
        QFETCH(QString, palette);
        Ui ui;
        const QPalette p = namedPalette(palette);
        setPalette(p);
        for (int i = 0; i < 5; ++i) {
            auto* tab = ui.existing<lht::TabLabel>(kTabs[i]);
            QTest::mouseClick(tab, Qt::LeftButton);
            QVERIFY2(hasArrived(tab, p), kTabs[i]);
            const double border = borderContrast(grabAround(tab, 1), 1, 1, p.color(QPalette::Window));
            QVERIFY2(border >= 3, qPrintable(QStringLiteral("%1 %2:1").arg(kTabs[i]).arg(border, 0, 'f', 2)));
            auto* other = ui.existing<lht::TabLabel>(kTabs[(i + 1) % 5]);
            QCOMPARE(borderContrast(grabAround(other, 1), 1, 1, p.color(QPalette::Window)), 1.0);
        }
    }

    // Both lists of a panel show their names at one size: the largest of
    // the window's 12 pixels, 11 and 10 at which every name of the panel
    // fits its list's field, else 10. Each drop-down shows every name whole.
    void panelListsShareOneSize_data() {
        QTest::addColumn<const lht::test::PanelNames*>("panel");
        for (const auto& [id, panel] : lht::test::kUnitPanels) QTest::newRow(panel.caption) << &panel;
        QTest::newRow(lht::test::kNumberPanel.caption) << &lht::test::kNumberPanel;
    }
    void panelListsShareOneSize() {
        QFETCH(const lht::test::PanelNames*, panel);
        Ui ui;
        QComboBox* from = ui.combo(panel->from);
        QComboBox* to = ui.combo(panel->to);
        ui.showPageOf(from);
        QCOMPARE(from->font().pixelSize(), to->font().pixelSize());
        const int size = from->font().pixelSize();
        // A line edit keeps two pixels free on either side of its text, and
        // the cursor takes one after it.
        const auto fitsAt = [&](int pixels) {
            QFont f = from->font();
            f.setPixelSize(pixels);
            const QFontMetrics fm(f);
            for (QComboBox* list : {from, to})
                for (int i = 0; i < list->count(); ++i)
                    if (fm.horizontalAdvance(list->itemText(i)) > list->lineEdit()->contentsRect().width() - 5)
                        return false;
            return true;
        };
        const int expected = fitsAt(12) ? 12 : fitsAt(11) ? 11 : 10;
        QCOMPARE(size, expected);
        for (QComboBox* list : {from, to}) {
            const QFontMetrics fm(list->font());
            for (int i = 0; i < list->count(); ++i) {
                const QString name = list->itemText(i);
                QVERIFY2(fm.horizontalAdvance(name) + 8 <= list->view()->minimumWidth(), qPrintable(name));
                QCOMPARE(QFontInfo(list->view()->font()).pixelSize(), size);
            }
        }
        // Every name shown whole in the field: it does not scroll when the
        // cursor goes to its end.
        for (QComboBox* list : {from, to}) {
            QLineEdit* field = list->lineEdit();
            for (int i = 0; i < list->count(); ++i) {
                list->setCurrentIndex(i);
                field->setCursorPosition(0);
                const QImage start = field->grab().toImage();
                field->end(false);
                QVERIFY2(field->grab().toImage() == start, qPrintable("cuts " + list->itemText(i)));
            }
            list->setCurrentIndex(0);
        }
    }

    // The dark palette, as the program takes it on a dark desktop: every
    // text the window draws stands out from what it is drawn on.
    void darkPaletteKeepsTextsReadable() {
        const QPalette dark = lht::darkPalette();
        for (const auto& [text, back] :
             {std::pair{QPalette::WindowText, QPalette::Window}, std::pair{QPalette::Text, QPalette::Base},
              std::pair{QPalette::ButtonText, QPalette::Button},
              std::pair{QPalette::HighlightedText, QPalette::Highlight}})
            QVERIFY2(lht::contrastRatio(dark.color(text), dark.color(back)) >= 4.5,
                     qPrintable(dark.color(text).name()));
    }

    // The colour chosen for a blue text: kept where it has 7:1, else moved
    // towards white or black, its hue kept, just far enough; where nothing
    // reaches 7:1, the one of black and white that stands out more.
    void readableOn_data() {
        QTest::addColumn<QColor>("wanted");
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("expected");  // invalid: a tint of `wanted`
        QTest::newRow("blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << QColor(0, 0, 255);
        QTest::newRow("blue on the light window") << QColor(0, 0, 255) << QColor(239, 239, 239) << QColor(0, 0, 255);
        QTest::newRow("blue on the dark window") << QColor(0, 0, 255) << QColor(50, 50, 50) << QColor();
        QTest::newRow("blue on black") << QColor(0, 0, 255) << QColor(Qt::black) << QColor();
        QTest::newRow("dark blue on KDE dark") << QColor(0, 0, 192) << QColor(49, 54, 59) << QColor();
        QTest::newRow("blue on yellow") << QColor(0, 0, 255) << QColor(255, 255, 160) << QColor(0, 0, 255);
        QTest::newRow("blue on mid grey") << QColor(0, 0, 255) << QColor(120, 120, 120) << QColor(Qt::black);
    }
    void readableOn() {
        QFETCH(QColor, wanted);
        QFETCH(QColor, window);
        QFETCH(QColor, expected);
        const QColor c = lht::readableOn(wanted, window);
        if (expected.isValid()) {
            QCOMPARE(c, expected);
            return;
        }
        const double contrast = lht::contrastRatio(c, window);
        QVERIFY2(contrast >= 7 && contrast < 7.3, qPrintable(c.name() + QStringLiteral(" %1:1").arg(contrast)));
        QCOMPARE(c.hsvHue(), wanted.hsvHue());
    }

    void contrastRatio_data() {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        // Reference values of the WCAG 2 formula.
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(0, 0, 255) << QColor(0, 0, 255) << 1.0;
        QTest::newRow("blue on white") << QColor(0, 0, 255) << QColor(Qt::white) << 8.59;
        QTest::newRow("#777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
        QTest::newRow("blue on #323232") << QColor(0, 0, 255) << QColor(50, 50, 50) << 1.49;
    }
    void contrastRatio() {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(lht::contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(lht::contrastRatio(a, b))));
        QCOMPARE(lht::contrastRatio(b, a), lht::contrastRatio(a, b));
    }
};

QTEST_MAIN(TstColours)
#include "tst_colours.moc"
