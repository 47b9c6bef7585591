// The main window: its pages behind their tabs, and every panel on them.
// Handlers only read their panel's widgets, call the core and write the
// panel's output box; nothing is computed here.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <array>

#include "calendar/clock.h"
#include "convert/message_sink.h"
#include "forms/conversion_panels.h"
#include "forms/frmabout.h"

class QComboBox;
class QFrame;

class QPushButton;

namespace lht {

class PanelStyle;
class TabLabel;
class TextBox;

class Form1 final : public QWidget, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    Form1(MessageSink& sink, const Clock& clock, QWidget* parent = nullptr);
    ~Form1() override;

    // The About window while it is open, else nullptr.
    FrmAbout* aboutWindow() const { return about_; }

private:
    // A conversion panel's widgets: each unit panel's and the number panel's.
    struct PanelWidgets {
        TextBox* input = nullptr;
        QComboBox* from = nullptr;
        QComboBox* to = nullptr;
        TextBox* output = nullptr;
    };
    // The day count's two dates (year, month, day each) and its result box.
    struct DateCountWidgets {
        std::array<TextBox*, 6> dates{};
        TextBox* result = nullptr;
    };
    struct YearWidgets {
        TextBox* year = nullptr;
        TextBox* result = nullptr;
    };

    // One row per Page and per UnitPanel: their sizes are checked where
    // they are defined.
    static void (Form1::*const kTabHandlers[])();
    static void (Form1::*const kUnitPanelHandlers[])();

    void buildTopStrip();
    void buildPages();
    void buildPageKeys();
    std::size_t shownPage() const;
    void clickTab(std::size_t index);
    void buildPage(Page page);
    void buildEveryPage();
    void accessibilityActiveChanged(bool active) override;
    void buildConversionPanel(UnitPanel panel);
    void buildNumberPanel();
    void buildDateCountPanel();
    void buildYearPanel();
    void showPage(Page page);
    void convertPanel(UnitPanel panel);

    void Form_Load();
    void lbltime_Click();
    void lblshu_Click();
    void Lbldanwei_Click();
    void lblwuli_Click();
    void lblqita_Click();
    void Label3_Click();

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command25_Click();
    void Command26_Click();
    void Command27_Click();
    void Command28_Click();
    void Command29_Click();
    void Command22_Click();
    void Command19_Click();
    void Command20_Click();
    void Command21_Click();

    MessageSink& sink_;
    const Clock& clock_;
    std::array<QFrame*, kPageCount> pages_{};
    std::array<TabLabel*, kPageCount> tabs_{};
    std::array<bool, kPageCount> built_{};
    std::array<PanelWidgets, kUnitPanelCount> unitPanels_{};
    PanelWidgets numberPanel_;
    DateCountWidgets dateCount_;
    YearWidgets yearPanel_;
    PanelStyle* style_;
    QPointer<FrmAbout> about_;
};

}  // namespace lht
