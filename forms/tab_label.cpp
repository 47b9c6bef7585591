#include "forms/tab_label.h"

#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

#include "forms/device_pixels.h"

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

}  // namespace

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

}  // namespace lht
