#include "forms/accessibility.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <algorithm>

#include "forms/caption_frame.h"
#include "forms/name_list.h"
#include "forms/reference_label.h"
#include "forms/tab_label.h"
#include "forms/text_box.h"
#include "forms/text_box_accessible.h"
#include "forms/utf8_text.h"

namespace lht {
namespace {

class WindowAccessible final : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
};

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
            return QStringLiteral("打开“关于”窗口");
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

class GroupAccessible final : public QAccessibleWidget {
public:
    explicit GroupAccessible(QWidget* group) : QAccessibleWidget(group, QAccessible::Grouping) {}
};

// An editable list as Qt's own combo box interface shows it (the drop-down
// list and the text field as children, the text as value, the drop-down as
// action), except that its name is its accessible name. Qt names an
// editable combo box after its text on Linux, so both lists of a panel
// would be called by a unit name.
class NameListAccessible final : public QAccessibleWidget {
public:
    explicit NameListAccessible(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1) return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child->object() == list()->view()) return 0;
        if (child->object() == list()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QLineEdit* edit = list()->lineEdit();
        return QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y) ? child(1) : nullptr;
    }
    // The combo box is the focus proxy of its text field: the field is the
    // focused child.
    QAccessibleInterface* focusChild() const override { return child(1); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return list()->lineEdit()->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        s.editable = true;
        return s;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return;
        if (list()->view()->isVisible()) list()->hidePopup();
        else list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
};

// A fixed text offered as a paragraph, not as a label. Screen readers speak
// every label of many words inside a group that the focus enters (Orca: a
// page, a panel, a dialog) and every label of a message box; a paragraph
// they read when the user reviews the window. So:
// - the date page's reference texts (some 300 characters) are not read out
//   at each switch to the page;
// - a message box's text, which the box's description says (BoxSink), is
//   not said twice by a screen reader that reads both (Orca 43).
class ParagraphAccessible final : public QAccessibleWidget {
public:
    explicit ParagraphAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Paragraph) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// The label that shows a message box's text (Qt names it qt_msgbox_label).
bool isMessageText(const QObject* object) {
    return qobject_cast<const QMessageBox*>(object->parent()) != nullptr &&
           object->objectName() == QLatin1String("qt_msgbox_label") && qobject_cast<const QLabel*>(object) != nullptr;
}

// Speaks a result: a notification, which screen readers read out when it
// shows (they read a changed name or description only for a few roles, and
// Qt does not pass the new text with such a change). Never drawn.
class ResultNotice final : public QWidget {
public:
    explicit ResultNotice(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("ResultNotice"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
    }
    void say(const QString& text) {
        hide();
        setAccessibleName(text);
        show();
    }
};

class NoticeAccessible final : public QAccessibleWidget {
public:
    explicit NoticeAccessible(QWidget* notice) : QAccessibleWidget(notice, QAccessible::Notification) {}
};

// The class of the main window, as given to installAccessibility.
const QMetaObject* mainWindowClass = nullptr;

QAccessibleInterface* accessibleFactory(const QString&, QObject* object) {
    if (object == nullptr) return nullptr;
    if (mainWindowClass != nullptr && mainWindowClass->cast(object) != nullptr)
        return new WindowAccessible(static_cast<QWidget*>(object));
    if (auto* tab = qobject_cast<TabLabel*>(object)) return new TabAccessible(tab);
    if (auto* box = qobject_cast<TextBox*>(object)) return new TextBoxAccessible(box);
    if (auto* list = qobject_cast<NameList*>(object); list != nullptr && list->lineEdit() != nullptr)
        return new NameListAccessible(list);
    if (auto* panel = qobject_cast<CaptionFrame*>(object)) return new GroupAccessible(panel);
    if (auto* reference = qobject_cast<ReferenceLabel*>(object)) return new ParagraphAccessible(reference);
    if (isMessageText(object)) return new ParagraphAccessible(static_cast<QLabel*>(object));
    if (auto* notice = dynamic_cast<ResultNotice*>(object)) return new NoticeAccessible(notice);
    // A page: the QFrame class itself (not a label or another frame-drawing
    // widget), named.
    if (object->metaObject() == &QFrame::staticMetaObject) {
        auto* page = static_cast<QFrame*>(object);
        if (!page->accessibleName().isEmpty()) return new GroupAccessible(page);
    }
    return nullptr;
}

}  // namespace

void installAccessibility(const QMetaObject& mainWindow) {
    if (mainWindowClass != nullptr) return;
    mainWindowClass = &mainWindow;
    QAccessible::installFactory(accessibleFactory);
}

void announce(QWidget* window, const QString& what, const QString& result) {
    if (!QAccessible::isActive()) return;
    static QPointer<ResultNotice> notice;
    if (notice == nullptr || notice->parentWidget() != window) notice = new ResultNotice(window);
    QString spoken = what;
    if (!spoken.isEmpty()) spoken += QLatin1Char(' ');
    spoken += wholeCharactersHead(result, kSpokenLength);
    notice->say(spoken);
}

}  // namespace lht
