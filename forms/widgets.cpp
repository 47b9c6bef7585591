#include "forms/widgets.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QStyleOption>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace lht {
namespace {

// Screen readers see a page tab as a tab with a "Press" action and a
// selected state, although it takes no keyboard focus; "关于..." as a link
// whose "Press" action opens the About window.
class TabAccessible final : public QAccessibleWidget {
public:
    explicit TabAccessible(TabLabel* tab)
        : QAccessibleWidget(tab, tab->kind() == TabLabel::Kind::Link ? QAccessible::Link : QAccessible::PageTab) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return tab()->text();
        if (t == QAccessible::Description && tab()->kind() == TabLabel::Kind::Link)
            return QStringLiteral("打开关于窗口");
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (tab()->kind() == TabLabel::Kind::PageTab) {
            s.selectable = true;
            s.selected = tab()->isSelected();
        }
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) tab()->press();
    }

private:
    TabLabel* tab() const { return static_cast<TabLabel*>(widget()); }
};

QAccessibleInterface* tabAccessibleFactory(const QString&, QObject* object) {
    if (auto* tab = qobject_cast<TabLabel*>(object)) return new TabAccessible(tab);
    return nullptr;
}

double channel(int value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.red()) + 0.7152 * channel(rgb.green()) + 0.0722 * channel(rgb.blue());
}

// The widget's rectangle in device pixels, for lines that must fall on
// whole pixels at any scale; paint through devicePainter().
QRect deviceRect(const QRectF& logical, qreal dpr) {
    const QPoint topLeft(qRound(logical.left() * dpr), qRound(logical.top() * dpr));
    const QPoint bottomRight(qRound((logical.left() + logical.width()) * dpr),
                             qRound((logical.top() + logical.height()) * dpr));
    return {topLeft, bottomRight - QPoint(1, 1)};
}

// Lines one device pixel wide at scale 1 to 1.99, two at 2 and so on.
int deviceLine(qreal dpr) { return std::max(1, static_cast<int>(std::floor(dpr + 0.01))); }

// The outline of r, t device pixels wide, painted with a device-pixel painter.
void outline(QPainter& p, const QRect& r, int t, const QColor& colour) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), t), colour);
    p.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), colour);
    p.fillRect(QRect(r.left(), r.top(), t, r.height()), colour);
    p.fillRect(QRect(r.right() - t + 1, r.top(), t, r.height()), colour);
}

// A painter whose units are the device's pixels.
void toDevicePixels(QPainter& p, qreal dpr) {
    p.resetTransform();
    p.scale(1 / dpr, 1 / dpr);
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

// The colour nearest to `wanted`, towards white or black, with at least
// `minimum` contrast against `background`.
QColor towardsContrast(const QColor& wanted, const QColor& background, double minimum) {
    if (contrastRatio(wanted, background) >= minimum) return wanted;
    // Towards white or black, whichever stands out more from the background;
    // the first step that reaches the contrast keeps most of the colour.
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    const QColor end = contrastRatio(white, background) > contrastRatio(black, background) ? white : black;
    const QColor from = wanted.toRgb();
    for (int step = 1; step < 100; ++step) {
        const double t = step / 100.0;
        const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
        const QColor c(mix(from.red(), end.red()), mix(from.green(), end.green()), mix(from.blue(), end.blue()));
        if (contrastRatio(c, background) >= minimum) return c;
    }
    return end;
}

}  // namespace

QColor readableOn(const QColor& wanted, const QColor& background) {
    constexpr double kAim = 7.0;
    return towardsContrast(wanted, background, kAim);
}

ColouredLabel::ColouredLabel(const QString& text, const QColor& wanted, QWidget* parent)
    : QLabel(text, parent), wanted_(wanted) {
    followPalette();
}

void ColouredLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) followPalette();
    QLabel::changeEvent(event);
}

void ColouredLabel::followPalette() {
    const QColor c = readableOn(wanted_, palette().color(QPalette::Window));
    if (palette().color(QPalette::WindowText) == c) return;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    setPalette(pal);
}

TabLabel::TabLabel(const QString& caption, QWidget* parent, Kind kind) : QLabel(caption, parent), kind_(kind) {
    static const bool factoryInstalled = (QAccessible::installFactory(tabAccessibleFactory), true);
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::NoFocus);
    setCursor(kind == Kind::PageTab ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setAlignment(Qt::AlignCenter);
    setSelected(false);
}

// The border takes one pixel on each side, drawn by paintEvent.
void TabLabel::setSelected(bool selected) {
    selected_ = selected;
    const int margin = selected ? 1 : 0;
    setContentsMargins(margin, margin, margin, margin);
    adjustSize();
    update();
}

void TabLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
    QLabel::mouseReleaseEvent(event);
}

void TabLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!selected_) return;
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    toDevicePixels(p, dpr);
    outline(p, deviceRect(rect(), dpr), deviceLine(dpr), palette().color(QPalette::WindowText));
}

namespace {
bool isEnter(const QKeyEvent& e) { return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter; }
bool pressesButton(const QKeyEvent& e) { return isEnter(e) || e.key() == Qt::Key_Space; }
}  // namespace

// X repeats a held key as a release and a press with one time stamp. Qt's
// X11 platform marks the pair as auto-repeated only when the press has
// already arrived as it reads the release; on a busy display it may not
// have, and the press looks new. A press at the very time of the last
// release of the same key is a repeat too. (A time stamp of 0 is no time:
// synthetic events carry it.)
bool PushButton::repeated(const QKeyEvent& event) const {
    return event.isAutoRepeat() ||
           (event.timestamp() != 0 && event.timestamp() == releasedAt_ && event.key() == releasedKey_);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
    if (pressesButton(*event) && repeated(*event)) return;
    if (isEnter(*event) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void PushButton::keyReleaseEvent(QKeyEvent* event) {
    if (pressesButton(*event)) {
        releasedKey_ = event->key();
        releasedAt_ = event->timestamp();
    }
    QPushButton::keyReleaseEvent(event);
}

ReferenceLabel::ReferenceLabel(const QString& text, int lineCount, QWidget* parent)
    : QLabel(text, parent), lineCount_(lineCount) {}

void ReferenceLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(textColour());
    const int step = height() / lineCount_;
    const int ascent = fontMetrics().ascent();
    const QStringList lines = text().split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size() && i < lineCount_; ++i)
        p.drawText(0, static_cast<int>(i) * step + ascent, lines[i]);
}

namespace {

// Non-text contrast wanted of outlines and focus frames: 3:1, aimed a
// little higher so that rounding and antialiasing keep them above it.
constexpr double kOutlineAim = 3.3;

// Fusion's focus frame colour: the selection colour a shade darker, its
// lightness capped.
QColor fusionFocusFrame(const QColor& highlight) {
    QColor c = highlight.darker(125);
    if (c.value() > 160) c.setHsl(c.hslHue(), c.hslSaturation(), 160);
    return c;
}

// The first mix of `from` towards `end` (1 to 100 hundredths) for which
// `good` holds; `end` where none does.
template <class Good>
QColor firstMix(const QColor& from, const QColor& end, Good good) {
    const QColor a = from.toRgb();
    for (int step = 0; step < 100; ++step) {
        const double t = step / 100.0;
        const auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
        const QColor c(mix(a.red(), end.red()), mix(a.green(), end.green()), mix(a.blue(), end.blue()));
        if (good(c)) return c;
    }
    return end;
}

}  // namespace

QPalette outlinePalette(const QPalette& palette) {
    QPalette p = palette;
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor window = palette.color(group, QPalette::Window);
        const QColor base = palette.color(group, QPalette::Base);
        const QColor end = contrastRatio(white, window) > contrastRatio(black, window) ? white : black;
        // The outline: Fusion draws it in Window darkened by 140 %; the
        // window given to it is the outline's colour lightened as much.
        const QColor outline = window.darker(140);
        if (contrastRatio(outline, window) < kOutlineAim) {
            const QColor wanted = towardsContrast(outline, window, kOutlineAim);
            p.setColor(group, QPalette::Window, wanted.lighter(140));
        }
        // The focus frame, against the window round it and the fill inside.
        const auto stands = [&](const QColor& highlight) {
            const QColor frame = fusionFocusFrame(highlight);
            return contrastRatio(frame, window) >= kOutlineAim && contrastRatio(frame, base) >= kOutlineAim;
        };
        const QColor highlight = palette.color(group, QPalette::Highlight);
        if (!stands(highlight)) p.setColor(group, QPalette::Highlight, firstMix(highlight, end, stands));
    }
    return p;
}

void PanelStyle::applyTo(QWidget* container) {
    for (QWidget* w : container->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QPushButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             (qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()));
        if (control && w->style() != this) w->setStyle(this);
    }
}

bool PanelStyle::fusion() const {
    return baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

QRect PanelStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                 const QWidget* widget) const {
    if (control == CC_ComboBox) {
        const QRect r = option->rect;
        if (sub == SC_ComboBoxArrow)
            return visualRect(option->direction, r,
                              QRect(r.right() - kArrowWidth + 1, r.top(), kArrowWidth, r.height()));
        if (sub == SC_ComboBoxEditField)
            return visualRect(option->direction, r, r.adjusted(2, 2, -kArrowWidth - 1, -2));
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

// Palettes change seldom and every box is painted with the same one: the
// last one adjusted is kept.
const QPalette& PanelStyle::outlines(const QPalette& palette) const {
    if (!given_ || !(palette == *given_)) {
        given_ = palette;
        adjusted_ = outlinePalette(palette);
    }
    return adjusted_;
}

template <class Option, class Draw>
void PanelStyle::withOutlines(const Option* option, Draw draw) const {
    ++depth_;
    auto copy = *option;
    copy.palette = outlines(option->palette);
    draw(&copy);
    --depth_;
}

void PanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    const bool outlined = element == PE_PanelLineEdit || element == PE_FrameLineEdit ||
                          element == PE_PanelButtonCommand || element == PE_FrameFocusRect;
    if (!outlined || depth_ > 0 || !fusion()) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    // The option's exact type matters to Fusion: copy it as that type.
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option))
        return withOutlines(frame,
                            [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(element, o, painter, widget); });
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
        return withOutlines(button,
                            [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(element, o, painter, widget); });
    if (const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option))
        return withOutlines(focus,
                            [&](const QStyleOption* o) { QProxyStyle::drawPrimitive(element, o, painter, widget); });
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void PanelStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || !button || depth_ > 0 || !fusion())
        return QProxyStyle::drawControl(element, option, painter, widget);
    withOutlines(button, [&](const QStyleOption* o) { QProxyStyle::drawControl(element, o, painter, widget); });
}

void PanelStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                    const QWidget* widget) const {
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || !combo || depth_ > 0 || !fusion())
        return QProxyStyle::drawComplexControl(control, option, painter, widget);
    withOutlines(combo, [&](const QStyleOption* o) {
        QProxyStyle::drawComplexControl(control, qstyleoption_cast<const QStyleOptionComplex*>(o), painter, widget);
    });
}

NameList::NameList(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (fitted_) describeName(name);
    });
}

void NameList::showPopup() {
    // The drop-down's frame is made on the first showing; Escape, a click
    // outside and a pick all close it, not all through hidePopup.
    QComboBox::showPopup();
    if (QWidget* popup = view()->window(); popup != window() && !popupWatched_) {
        popup->installEventFilter(this);
        popupWatched_ = true;
    }
}

bool NameList::eventFilter(QObject* watched, QEvent* event) {
    // A pick by click or Enter hides the drop-down first and only then takes
    // the drop-down's current item as the choice: the item is forgotten once
    // that has happened, not while the drop-down hides.
    if (event->type() == QEvent::Hide && watched == view()->window())
        QMetaObject::invokeMethod(this, &NameList::forgetPopupItem, Qt::QueuedConnection);
    return QComboBox::eventFilter(watched, event);
}

void NameList::forgetPopupItem() {
    const QModelIndex current = view()->currentIndex();
    if (!current.isValid() || view()->isVisible()) return;
    view()->selectionModel()->clearCurrentIndex();
    // Screen readers keep the states an item last reported (AT-SPI caches
    // them), so the item that was current says that its focus has gone.
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view());
    QAccessibleTableInterface* table = list != nullptr ? list->tableInterface() : nullptr;
    if (QAccessibleInterface* item = table != nullptr ? table->cellAt(current.row(), current.column()) : nullptr) {
        QAccessible::State focus;
        focus.focused = true;
        QAccessibleStateChangeEvent change(item, focus);
        QAccessible::updateAccessibility(&change);
    }
}

void NameList::showEvent(QShowEvent* event) {
    if (!fitted_) {
        // The panel's lists: this one and its siblings, not fitted yet.
        QList<NameList*> lists{this};
        if (QWidget* panel = parentWidget())
            for (NameList* other : panel->findChildren<NameList*>(Qt::FindDirectChildrenOnly))
                if (other != this && !other->fitted_) lists << other;
        fitPanel(lists);
    }
    QComboBox::showEvent(event);
}

QRect NameList::editField() const {
    QStyleOptionComboBox opt;
    opt.initFrom(this);
    opt.editable = true;
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
}

// The width the text field gives a name without scrolling it: the edit
// field less the line edit's margins (two pixels a side) and the cursor's
// pixel after the last character.
int NameList::room() const { return editField().width() - 5; }

namespace {

// The middle of the ink of `characters` drawn in `font` on a device of
// `dpr`, in device pixels below the baseline (negative: above it), the
// baseline lying on a device pixel's edge. It is measured on the pixels as
// drawn: glyphs are hinted at the device's size, so that at scale 2 a
// 12-pixel character is not drawn twice as tall as at scale 1, and the
// fonts' metrics do not say where a CJK character's ink lies.
qreal inkMiddle(const QFont& font, const QString& characters, qreal dpr) {
    const QFontMetrics fm(font);
    const int baseline = qCeil(2 * fm.height() * dpr);
    // Black on white, as text is blended on an opaque box.
    QImage image(qCeil(fm.horizontalAdvance(characters) * dpr) + 2, 2 * baseline, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(0, baseline / dpr), characters);
    }
    // A pixel darker than a sixth of black is ink: the faint edges of
    // antialiased strokes are not.
    const auto inked = [&image](int y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        return std::any_of(row, row + image.width(), [](QRgb c) { return qGray(c) < 213; });
    };
    int top = 0;
    while (top < image.height() && !inked(top)) ++top;
    if (top == image.height()) return (fm.descent() - fm.ascent()) * dpr / 2;  // no ink: the line's middle
    int bottom = image.height() - 1;
    while (!inked(bottom)) --bottom;
    return (top + bottom + 1) / 2.0 - baseline;
}

// Each character of `texts` once, in the order first met: where the ink of
// all of them reaches is where the ink of the texts does.
QString charactersOf(const QStringList& texts) {
    QString all;
    QSet<char32_t> seen;
    for (const QString& t : texts)
        for (const char32_t c : t.toUcs4())
            if (!seen.contains(c)) {
                seen.insert(c);
                all += QString::fromUcs4(&c, 1);
            }
    return all;
}

}  // namespace

// A line edit aligned to the top puts its line one pixel below the top of
// its contents, and the baseline its font's ascent below that (give or take
// the fraction of a pixel by which the line's ascent, that of a taller CJK
// fallback font, is rounded). The text margin above moves the line so that
// the middle of the names' ink (from the top of the highest to the bottom
// of the lowest), as drawn on the screen's pixels, falls on the middle of
// the field, which is the middle of the box, to the nearest whole pixel.
void NameList::centreNames(qreal namesInk) {
    constexpr int kLineEditMargin = 1;  // QLineEdit's own, above its line
    QLineEdit* edit = lineEdit();
    const QRect field(QPoint(), editField().size());
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = field;
    opt.lineWidth = 0;  // the list's text field has no frame of its own
    const int contentsTop = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit).top();
    QTextLayout layout(QStringLiteral("国"), font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal ascent = line.ascent();
    const qreal baselineBelowLine = QFontMetrics(font()).ascent() + ascent - qRound(ascent);
    const qreal baseline = field.height() / 2.0 - namesInk / devicePixelRatioF();
    const int top = qRound(baseline - baselineBelowLine - kLineEditMargin - contentsTop);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    edit->setTextMargins(0, top, 0, 0);
}

// A name of the list that is wider than the field even at the panel's
// size is drawn narrower (its glyphs condensed, their height kept), just
// enough to show it whole; typed text keeps its width and scrolls. Either
// is named whole in the tooltip and for screen readers.
void NameList::describeName(const QString& name) {
    const int width = QFontMetrics(font()).horizontalAdvance(name);
    const bool wide = width > room();
    QFont f = font();
    if (wide && findText(name) >= 0) {
        // Fallback fonts condense in steps of their own: measure each try.
        for (int stretch = room() * 100 / width; stretch >= 50; --stretch) {
            f.setStretch(stretch);
            if (QFontMetrics(f).horizontalAdvance(name) <= room()) break;
        }
    }
    if (QLineEdit* edit = lineEdit(); edit && edit->font() != f) edit->setFont(f);
    const QString whole = wide ? name : QString();
    setToolTip(whole);
    setAccessibleDescription(whole);
    if (QLineEdit* edit = lineEdit()) edit->setAccessibleDescription(whole);
}

// The largest size from the lists' own down to 10 pixels at which every
// name fits every list, or 10 pixels; each list's drop-down as wide as its
// widest name.
void NameList::fitPanel(const QList<NameList*>& lists) {
    const auto widest = [](const NameList* list, const QFont& f) {
        const QFontMetrics fm(f);
        int w = 0;
        for (int i = 0; i < list->count(); ++i) w = std::max(w, fm.horizontalAdvance(list->itemText(i)));
        return w;
    };
    const auto fits = [&](const QFont& f) {
        return std::all_of(lists.begin(), lists.end(),
                           [&](const NameList* list) { return widest(list, f) <= list->room(); });
    };
    QFont f = lists.constFirst()->font();
    for (int size = f.pixelSize() - 1; size >= 10 && !fits(f); --size) f.setPixelSize(size);
    QStringList names;
    for (const NameList* list : lists)
        for (int i = 0; i < list->count(); ++i) names << list->itemText(i);
    const qreal namesInk = inkMiddle(f, charactersOf(names), lists.constFirst()->devicePixelRatioF());
    for (NameList* list : lists) {
        list->fitted_ = true;
        if (f != list->font()) list->setFont(f);
        list->view()->setMinimumWidth(widest(list, f) + 24);
        list->centreNames(namesInk);
        list->describeName(list->currentText());
    }
}

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent) : QFrame(parent), caption_(caption) {
    setAccessibleName(caption);
}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const int lineY = fm.height() / 2;
    const QRect textRect(8, 0, fm.horizontalAdvance(caption_) + 4, fm.height());

    // An etched border whose top line runs through the caption's middle: a
    // light outline with a dark one over it, offset up and left,, on whole device pixels.
    p.save();
    const qreal dpr = devicePixelRatioF();
    toDevicePixels(p, dpr);
    const int t = deviceLine(dpr);
    const QRect border = deviceRect(QRectF(0, lineY, width(), height() - lineY), dpr);
    outline(p, border.adjusted(t, t, 0, 0), t, palette().color(QPalette::Light));
    outline(p, border.adjusted(0, 0, -t, -t), t, palette().color(QPalette::Dark));
    p.restore();

    p.fillRect(textRect, palette().window());
    p.setPen(captionColour());
    p.drawText(textRect, Qt::AlignCenter, caption_);
}

}  // namespace lht
