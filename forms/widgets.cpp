#include "forms/widgets.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>
#include <qdrawutil.h>

namespace lht {
namespace {

// Screen readers see a page tab as a tab with a "Press" action and a
// selected state, although it takes no keyboard focus.
class TabAccessible final : public QAccessibleWidget {
public:
    explicit TabAccessible(TabLabel* tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? tab()->text() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        s.selected = tab()->isSelected();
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

}  // namespace

TabLabel::TabLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    static const bool factoryInstalled = (QAccessible::installFactory(tabAccessibleFactory), true);
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    setLineWidth(1);
    setSelected(false);
}

void TabLabel::setSelected(bool selected) {
    setFrameShape(selected ? QFrame::Box : QFrame::NoFrame);
    adjustSize();
}

void TabLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
    QLabel::mouseReleaseEvent(event);
}

ReferenceLabel::ReferenceLabel(const QString& text, int lineCount, QWidget* parent)
    : QLabel(text, parent), lineCount_(lineCount) {}

void ReferenceLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    const int step = height() / lineCount_;
    const int ascent = fontMetrics().ascent();
    const QStringList lines = text().split(QStringLiteral("\r\n"));
    for (qsizetype i = 0; i < lines.size() && i < lineCount_; ++i)
        p.drawText(0, static_cast<int>(i) * step + ascent, lines[i]);
}

QRect NarrowComboStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl sub, const QWidget* widget) const {
    if (control == CC_ComboBox) {
        const QRect r = option->rect;
        if (sub == SC_ComboBoxArrow) return visualRect(option->direction, r, QRect(r.right() - kArrowWidth + 1, r.top(), kArrowWidth, r.height()));
        if (sub == SC_ComboBoxEditField)
            return visualRect(option->direction, r, r.adjusted(2, 2, -kArrowWidth - 1, -2));
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

void NameList::showEvent(QShowEvent* event) {
    if (!fitted_) {
        fitted_ = true;
        fitNames();
    }
    QComboBox::showEvent(event);
}

void NameList::fitNames() {
    QStyleOptionComboBox opt;
    opt.initFrom(this);
    opt.editable = true;
    const int room = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this).width() - 4;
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
}

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent)
    : QFrame(parent), caption_(caption) {
    setAccessibleName(caption);
}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const int lineY = fm.height() / 2;

    // An etched border whose top line runs through the caption's middle.
    qDrawShadeRect(&p, QRect(0, lineY, width(), height() - lineY), palette(), true, 1, 0);

    const QRect textRect(8, 0, fm.horizontalAdvance(caption_) + 4, fm.height());
    p.fillRect(textRect, palette().window());
    p.setPen(QColor(0, 0, 255));
    p.drawText(textRect, Qt::AlignCenter, caption_);
}

}  // namespace lht
