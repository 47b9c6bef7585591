// A main window driven as a user drives it: typed text, clicks, and what the
// widgets show. Messages are recorded; today's date is fixed.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string_view>

#include "convert/row_check.h"
#include "forms/conversion_panels.h"
#include "forms/form1.h"
#include "forms/tab_label.h"
#include "forms/text_box.h"
#include "recording_sink.h"

namespace lht::test {

class FixedClock final : public Clock {
public:
    explicit FixedClock(Date d) : date(d) {}
    Date today() const override { return date; }
    Date date;
};

struct Ui {
    RecordingSink sink;
    FixedClock clock{Date{2024, 3, 5}};
    Form1 form{sink, clock};

    Ui() { form.show(); }

    // A widget by name. A page gets its panels when first shown, so a
    // widget not found yet is looked for again once every page has been.
    template <class W>
    W* get(const char* name) {
        if (W* w = form.findChild<W*>(QString::fromLatin1(name))) return w;
        openEveryPage();
        return existing<W>(name);
    }
    // A widget that is there from the start: the pages and their tabs.
    template <class W>
    W* existing(const char* name) {
        W* w = form.findChild<W*>(QString::fromLatin1(name));
        if (!w) qFatal("no widget %s", name);
        return w;
    }
    TextBox* edit(const char* name) { return get<TextBox>(name); }
    QComboBox* combo(const char* name) { return get<QComboBox>(name); }

    // The page shown, checked against the tabs' borders: -1 unless exactly
    // one page is visible and its tab alone is selected.
    int shownPage();
    // Shows the page that holds a widget, as a click on its tab would.
    void showPageOf(QWidget* w);
    // Clicks every tab in turn, then the one that was shown.
    void openEveryPage();

    // Types text into a widget one character at a time; any script, not
    // only Latin-1 (QTest::keyClicks maps characters to Latin-1 keys).
    static void keys(QWidget* w, const QString& text) {
        for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    // Replaces a box's text by typing, as a user would.
    void type(TextBox* box, const QString& text) {
        showPageOf(box);
        box->selectAll();
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Delete);
        else keys(box, text);
    }
    void type(const char* box, const QString& text) { type(edit(box), text); }
    // Replaces the text of a list's text field by typing.
    void pick(const char* list, const QString& text) {
        QComboBox* c = combo(list);
        showPageOf(c);
        c->lineEdit()->selectAll();
        if (text.isEmpty()) QTest::keyClick(c->lineEdit(), Qt::Key_Delete);
        else keys(c->lineEdit(), text);
    }
    void click(const char* button) {
        QPushButton* b = get<QPushButton>(button);
        showPageOf(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QString text(const char* box) { return edit(box)->text(); }

    // Makes the window the active one, as a user's click on it would: keys
    // then reach the focused widget and the window's shortcuts.
    bool activate() {
        form.activateWindow();
        return QTest::qWaitForWindowActive(&form);
    }
    // Presses a key where the keyboard focus is, as a user's key press would.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : QApplication::activeWindow(), key, modifiers);
    }

    // A whole press: input, units, click; returns the output box's text.
    QString convert(const char* input, const char* from, const char* to, const char* button, const char* output,
                    const QString& value, const QString& fromUnit, const QString& toUnit) {
        type(input, value);
        pick(from, fromUnit);
        pick(to, toUnit);
        click(button);
        return text(output);
    }
};

// The pages and, at the same index, their tabs.
inline constexpr const char* kPages[] = {"FrmA", "Frmb", "frmc", "Frmd", "FrmE"};
inline constexpr const char* kTabs[] = {"lbltime", "lblshu", "Lbldanwei", "lblwuli", "lblqita"};
static_assert(std::size(kPages) == kPageCount && std::size(kTabs) == kPageCount,
              "tests/window_fixture.h: kPages and kTabs need one name per Page enumerator");
inline constexpr int kPageTotal = static_cast<int>(kPageCount);  // for int loops and page arithmetic

// A panel's caption, its widgets by objectName and its button's text.
struct PanelNames {
    const char* caption;
    const char *frame, *input, *from, *button, *output, *to;
    const char* buttonText;
};
// A unit panel's names under its key.
struct UnitPanelNames {
    UnitPanel id;
    PanelNames names;
};
// One row per UnitPanel enumerator, in its order (pages last to first, each
// top to bottom), spelled here apart from the window's own table so that a
// name changed there fails a test.
inline constexpr UnitPanelNames kUnitPanels[] = {
    {UnitPanel::Frame2, {"光照度", "Frame2", "Text3", "Combo5", "Command2", "Text4", "Combo6", "转换为"}},
    {UnitPanel::Frame3, {"光亮度", "Frame3", "Text5", "Combo7", "Command3", "Text6", "Combo8", "转换为"}},
    {UnitPanel::Frame7, {"吸收剂量", "Frame7", "Text13", "Combo15", "Command7", "Text14", "Combo16", "转换为"}},
    {UnitPanel::Frame8, {"剂量当量", "Frame8", "Text15", "Combo17", "Command8", "Text16", "Combo18", "转换为"}},
    {UnitPanel::Frame6, {"磁场强度", "Frame6", "Text11", "Combo13", "Command6", "Text12", "Combo14", "转换为"}},
    {UnitPanel::Frame1, {"压强", "Frame1", "Text1", "Combo1", "Command1", "Text2", "Combo4", "转换为"}},
    {UnitPanel::Frame4, {"线密度", "Frame4", "Text7", "Combo9", "Command4", "Text8", "Combo10", "转换为"}},
    {UnitPanel::Frame5, {"磁感应强度", "Frame5", "Text9", "Combo11", "Command5", "Text10", "Combo12", "转换为"}},
    {UnitPanel::Frame15, {"长度单位", "Frame15", "Text80", "Comcd1", "Command25", "Text81", "Comcd2", "转换"}},
    {UnitPanel::Frame17, {"面积单位", "Frame17", "Text85", "Commj1", "Command27", "Text84", "Commj2", "转换"}},
    {UnitPanel::Frame16, {"质量单位", "Frame16", "Text82", "Comzl1", "Command26", "Text83", "Comzl2", "转换"}},
    {UnitPanel::Frame18, {"体积（容积）单位", "Frame18", "Text87", "Comtj1", "Command28", "Text86", "Comtj2", "转换"}},
    {UnitPanel::Frame19, {"温度单位", "Frame19", "Text88", "Comwd1", "Command29", "Text89", "Comwd2", "转换为"}},
};
static_assert(std::size(kUnitPanels) == kUnitPanelCount,
              "tests/window_fixture.h: kUnitPanels needs one row per UnitPanel enumerator");
static_assert(FirstWrongRow<firstRowOutOfPlace(kUnitPanels, &UnitPanelNames::id)>::index == kNoWrongRow,
              "tests/window_fixture.h: the row of kUnitPanels at the index shown is not in the order of UnitPanel");
inline constexpr PanelNames kNumberPanel = {"数制转换",  "Frame14", "Text74", "Combo2",
                                            "Command22", "Text75",  "Combo3", "转换"};

// A unit panel's names.
constexpr const PanelNames& unitPanel(UnitPanel panel) { return kUnitPanels[indexOf(panel)].names; }

inline int Ui::shownPage() {
    int shown = -1;
    for (int i = 0; i < kPageTotal; ++i) {
        const bool visible = existing<QWidget>(kPages[i])->isVisible();
        if (visible != existing<TabLabel>(kTabs[i])->isSelected()) return -1;
        if (visible) {
            if (shown != -1) return -1;
            shown = i;
        }
    }
    return shown;
}

inline void Ui::showPageOf(QWidget* w) {
    for (std::size_t i = 0; i < kPageCount; ++i) {
        QWidget* page = existing<QWidget>(kPages[i]);
        if (page->isAncestorOf(w)) {
            if (!page->isVisible()) QTest::mouseClick(existing<QWidget>(kTabs[i]), Qt::LeftButton);
            return;
        }
    }
}

inline void Ui::openEveryPage() {
    std::size_t shown = 0;
    for (std::size_t i = 0; i < kPageCount; ++i)
        if (existing<QWidget>(kPages[i])->isVisible()) shown = i;
    for (const char* tab : kTabs) QTest::mouseClick(existing<QWidget>(tab), Qt::LeftButton);
    QTest::mouseClick(existing<QWidget>(kTabs[shown]), Qt::LeftButton);
}

}  // namespace lht::test

Q_DECLARE_METATYPE(lht::UnitPanel)
