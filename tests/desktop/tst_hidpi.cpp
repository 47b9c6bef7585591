// The main window at the screen scale given by QT_SCALE_FACTOR (CTest runs
// this at 1, 1.25, 1.5 and 2): it keeps its 452 × 284 device-independent
// pixels and is drawn on that many times more device pixels; on every page
// each widget lies inside its parent, each panel's controls inside their
// frame below its caption, and every caption fits its widget.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include "forms/caption_frame.h"
#include "forms/reference_label.h"
#include "names_in_box.h"
#include "window_fixture.h"

using lht::test::Ui;

namespace {

qreal scaleFactor() { return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(); }

// "FrmE/Frame2/Text3", for failure messages.
QString pathOf(const QWidget* w) {
    QString path = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        path = (p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName()) +
               QLatin1Char('/') + path;
    return path;
}

// Every widget of a window that is on the screen now: hidden pages and
// drop-down popups (windows of their own) are left out.
QList<QWidget*> shownWidgets(QWidget* window) {
    QList<QWidget*> shown;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->isWindow() && w->isVisible()) shown << w;
    return shown;
}

// Each widget inside its parent's rectangle: nothing is cut off at an edge.
void expectInsideParents(QWidget* window) {
    for (QWidget* w : shownWidgets(window))
        QVERIFY2(w->parentWidget()->rect().contains(w->geometry()),
                 qPrintable(QStringLiteral("%1 %2 reaches outside its parent (%3 × %4)")
                                .arg(pathOf(w))
                                .arg(QDebug::toString(w->geometry()))
                                .arg(w->parentWidget()->width())
                                .arg(w->parentWidget()->height())));
}

// A panel's controls sit inside its border, below the line its caption is
// drawn on, and the caption itself fits between the frame's edges.
void expectPanelWhole(const lht::CaptionFrame* frame) {
    const QFontMetrics fm = frame->fontMetrics();
    const QRect inner = frame->rect().adjusted(1, fm.height() / 2 + 1, -1, -1);
    QVERIFY2(8 + fm.horizontalAdvance(frame->caption()) + 4 <= frame->width(), qPrintable(pathOf(frame)));
    for (const QWidget* w : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(inner.contains(w->geometry()),
                 qPrintable(QStringLiteral("%1 %2 is not inside the border %3 of its panel")
                                .arg(pathOf(w), QDebug::toString(w->geometry()), QDebug::toString(inner))));
}

// The caption of a label or button is not cut: it fits the room the style
// gives it. Reference texts are checked line by line.
void expectCaptionFits(const QWidget* w) {
    const QFontMetrics fm = w->fontMetrics();
    if (const auto* ref = qobject_cast<const lht::ReferenceLabel*>(w)) {
        for (const QString& line : ref->text().split(QStringLiteral("\r\n")))
            QVERIFY2(fm.horizontalAdvance(line) <= ref->width(), qPrintable(pathOf(w) + QLatin1Char(' ') + line));
    } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->text().isEmpty()) return;
        QVERIFY2(fm.horizontalAdvance(label->text()) <= label->contentsRect().width(),
                 qPrintable(pathOf(w) + QLatin1Char(' ') + label->text()));
    } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        QVERIFY2(fm.horizontalAdvance(button->text()) <= room.width(),
                 qPrintable(pathOf(w) + QLatin1Char(' ') + button->text()));
    }
}

// A list's names are centred in its box, as drawn: between the box's
// outline and the ink of its names, taken together, as many device pixels
// above as below, give or take the step by which the text can be moved
// (a whole device-independent pixel: at scale 1, one device pixel, else
// two). The list uses the boxes' 12-pixel text unless the longest name of
// its panel's lists would not fit that way, and every name fits its field
// (condensed if it is wider at the list's size; such a name is also given
// whole in the tooltip and accessible description).
void expectListReadable(QComboBox* list) {
    QLineEdit* field = list->lineEdit();
    const qreal s = scaleFactor();
    list->clearFocus();  // no text cursor in the picture
    const lht::test::Gaps gaps = lht::test::namesInBox(list);
    QVERIFY2(gaps.inked(), qPrintable(pathOf(list) + " shows no text"));
    QVERIFY2(qAbs(gaps.above - gaps.below) <= qCeil(s),
             qPrintable(QStringLiteral("%1: %2 device pixels above its names, %3 below")
                            .arg(pathOf(list))
                            .arg(gaps.above)
                            .arg(gaps.below)));
    const QString name = list->currentText();

    // QLineEdit's text margins and the cursor after the last character.
    const auto room = [](const QComboBox* l) { return l->lineEdit()->contentsRect().width() - 5; };
    bool fit12 = true;
    QFont twelve = list->font();
    twelve.setPixelSize(12);
    for (const QComboBox* l : list->parentWidget()->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly)) {
        QCOMPARE(l->font().pixelSize(), list->font().pixelSize());
        for (int i = 0; i < l->count(); ++i) fit12 &= QFontMetrics(twelve).horizontalAdvance(l->itemText(i)) <= room(l);
    }
    if (fit12) QVERIFY2(list->font().pixelSize() == 12, qPrintable(pathOf(list)));

    for (int i = 0; i < list->count(); ++i) {
        list->setCurrentIndex(i);
        const QString entry = list->currentText();
        QVERIFY2(field->fontMetrics().horizontalAdvance(entry) <= room(list), qPrintable(pathOf(list) + ' ' + entry));
        const bool cut = list->fontMetrics().horizontalAdvance(entry) > room(list);
        QCOMPARE(list->toolTip(), cut ? entry : QString());
        QCOMPARE(list->accessibleDescription(), cut ? entry : QString());
    }
    list->setCurrentIndex(list->findText(name));
}

// A panel's border lines lie on whole device pixels: down a column of the
// frame, clear of the caption, each pixel is the window colour or exactly
// the border's dark or light colour, never a blend; the top line is one
// device pixel thick below scale 2 and two at 2.
void expectSharpBorder(lht::CaptionFrame* frame) {
    // The frame alone, without its controls.
    const qreal s = scaleFactor();
    QPixmap pixmap(qRound(frame->width() * s), qRound(frame->height() * s));
    pixmap.setDevicePixelRatio(s);
    frame->render(&pixmap, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QImage shot = pixmap.toImage();
    const QPalette& pal = frame->palette();
    const QRgb window = pal.color(QPalette::Window).rgb();
    const QRgb dark = pal.color(QPalette::Dark).rgb();
    const QRgb light = pal.color(QPalette::Light).rgb();
    const int x = shot.width() * 3 / 4;
    int darkRows = 0;
    for (int y = 0; y < shot.height(); ++y) {
        const QRgb c = shot.pixel(x, y);
        QVERIFY2(c == window || c == dark || c == light,
                 qPrintable(QStringLiteral("%1: device pixel (%2, %3) is %4, between the border's colours %5 and %6")
                                .arg(pathOf(frame))
                                .arg(x)
                                .arg(y)
                                .arg(QColor(c).name(), QColor(dark).name(), QColor(light).name())));
        if (c == dark && y < shot.height() / 2) ++darkRows;
    }
    QCOMPARE(darkRows, scaleFactor() >= 2 ? 2 : 1);
}

void expectWhole(QWidget* window) {
    expectInsideParents(window);
    if (QTest::currentTestFailed()) return;
    for (QWidget* w : shownWidgets(window)) {
        if (auto* frame = qobject_cast<lht::CaptionFrame*>(w)) {
            expectPanelWhole(frame);
            if (QTest::currentTestFailed()) return;
            expectSharpBorder(frame);
        }
        if (QTest::currentTestFailed()) return;
        expectCaptionFits(w);
        if (QTest::currentTestFailed()) return;
        if (auto* list = qobject_cast<QComboBox*>(w)) expectListReadable(list);
        if (QTest::currentTestFailed()) return;
    }
}

// The rendered window: the device-independent size times the scale.
void expectRendered(QWidget* window) {
    const qreal s = scaleFactor();
    const QPixmap shot = window->grab();
    QCOMPARE(shot.devicePixelRatio(), s);
    QCOMPARE(shot.size(), QSize(qRound(window->width() * s), qRound(window->height() * s)));
}

}  // namespace

class TstHiDpi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(scaleFactor() > 0, "QT_SCALE_FACTOR is not set"); }

    void windowKeepsItsSize() {
        Ui ui;
        QCOMPARE(ui.form.size(), QSize(452, 284));
        QCOMPARE(ui.form.devicePixelRatio(), scaleFactor());
        expectRendered(&ui.form);
    }

    void pageStaysWhole_data() {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("page");
        // clang-format off
        QTest::newRow("日期时间") << "lbltime" << "FrmA";
        QTest::newRow("数制转换") << "lblshu" << "Frmb";
        QTest::newRow("常用单位") << "Lbldanwei" << "frmc";
        QTest::newRow("物理相关") << "lblwuli" << "Frmd";
        QTest::newRow("其他单位") << "lblqita" << "FrmE";
        // clang-format on
    }
    void pageStaysWhole() {
        QFETCH(QString, tab);
        QFETCH(QString, page);
        Ui ui;
        QTest::mouseClick(ui.get<QWidget>(qPrintable(tab)), Qt::LeftButton);
        QVERIFY(ui.get<QWidget>(qPrintable(page))->isVisible());
        QCOMPARE(ui.form.size(), QSize(452, 284));
        expectRendered(&ui.form);
        expectWhole(&ui.form);
    }

    void aboutWindowStaysWhole() {
        Ui ui;
        QTest::mouseClick(ui.get<QWidget>("Label3"), Qt::LeftButton);
        QWidget* about = ui.form.aboutWindow();
        QVERIFY(about);
        QCOMPARE(about->size(), QSize(442, 213));
        expectRendered(about);
        expectWhole(about);
    }
};

QTEST_MAIN(TstHiDpi)
#include "tst_hidpi.moc"
