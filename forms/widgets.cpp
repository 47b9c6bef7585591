#include "forms/widgets.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTextLayout>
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

QColor readableOn(const QColor& wanted, const QColor& background) {
    constexpr double kMinimum = 4.5;
    if (contrastRatio(wanted, background) >= kMinimum) return wanted;
    // Towards white on a dark background, towards black on a light one; the
    // first step that reaches the contrast keeps most of the colour.
    const bool dark = luminance(background) < 0.18;
    const QColor end = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
    QColor c = end;
    for (int step = 1; step <= 100; ++step) {
        const double t = step / 100.0;
        const auto mix = [t](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * t)); };
        c = QColor(mix(wanted.red(), end.red()), mix(wanted.green(), end.green()), mix(wanted.blue(), end.blue()));
        if (contrastRatio(c, background) >= kMinimum) break;
    }
    return c;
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

QRect NarrowComboStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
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

NameList::NameList(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (fitted_) describeName(name);
    });
}

void NameList::showEvent(QShowEvent* event) {
    if (!fitted_) {
        fitted_ = true;
        fitNames();
        describeName(currentText());
    }
    QComboBox::showEvent(event);
}

QRect NameList::editField() const {
    QStyleOptionComboBox opt;
    opt.initFrom(this);
    opt.editable = true;
    return style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
}

// The width the text field gives a name: the edit field less the line
// edit's margins.
int NameList::room() const { return editField().width() - 4; }

// A line edit centres its line by the line's height, which the CJK fallback
// font makes taller than the small field: the names would sit off centre.
// This places the line so that the middle of a CJK character's ink falls
// on the middle of the field, whatever the fonts' metrics.
void NameList::centreNames() {
    const QString sample = QStringLiteral("国");
    QTextLayout layout(sample, font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal inkMiddle = line.ascent() + QFontMetricsF(font()).tightBoundingRect(sample).center().y();
    const int top = qRound(editField().height() / 2.0 - inkMiddle);
    lineEdit()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lineEdit()->setTextMargins(0, top, 0, 0);
}

void NameList::describeName(const QString& name) {
    const bool cut = QFontMetrics(font()).horizontalAdvance(name) > room();
    const QString whole = cut ? name : QString();
    setToolTip(whole);
    setAccessibleDescription(whole);
    if (QLineEdit* edit = lineEdit()) edit->setAccessibleDescription(whole);
}

void NameList::fitNames() {
    const int room = this->room();
    const auto widest = [this](const QFont& f) {
        const QFontMetrics fm(f);
        int w = 0;
        for (int i = 0; i < count(); ++i) w = std::max(w, fm.horizontalAdvance(itemText(i)));
        return w;
    };
    QFont f = font();
    int width = widest(f);
    for (int size = f.pixelSize() - 1; size >= 10 && width > room; --size) {
        f.setPixelSize(size);
        width = widest(f);
    }
    if (f != font()) setFont(f);
    view()->setMinimumWidth(width + 24);
    centreNames();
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
