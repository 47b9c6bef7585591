#include "forms/form1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <limits>

#include "calendar/daycount.h"
#include "calendar/sexagenary.h"
#include "convert/engine.h"
#include "forms/accessibility.h"
#include "forms/reference_texts.h"
#include "forms/caption_frame.h"
#include "forms/character_limit.h"
#include "forms/name_list.h"
#include "forms/page_keys.h"
#include "forms/panel_style.h"
#include "forms/push_button.h"
#include "forms/reference_label.h"
#include "forms/tab_label.h"
#include "forms/list_field.h"
#include "forms/text_box.h"
#include "forms/twips.h"
#include "forms/utf8_text.h"
#include "numsys/panel.h"

namespace lht {
namespace {

template <class W>
W* place(W* w, const char* name, QRect geometry) {
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(geometry);
    return w;
}
template <class W>
W* place(W* w, const WidgetRect& p) {
    return place(w, p.name, twips(p.left, p.top, p.width, p.height));
}

// Boxes and list fields hold whatever the user pastes, so the procedures'
// own limits decide what a long text gives (QLineEdit cuts at 32,767
// characters by default). Output boxes hold any result, a copy included.
constexpr int kBoxCapacity = std::numeric_limits<int>::max();

// Writes a text into a box and shows it from its first character, so that
// a long result never hides its start. The same text again is left as it
// is: laying out and painting a result of 100,000 characters anew costs
// some 15 ms.
void writeBox(TextBox* box, const QString& text) {
    if (box->text() != text) box->setText(text);
    box->setCursorPosition(0);
}

TextBox* makeBox(QWidget* parent, const WidgetRect& p, const QString& accessibleName) {
    auto* box = place(new TextBox(parent), p);
    box->setMaxLength(kBoxCapacity);
    box->setAccessibleName(accessibleName);
    return box;
}

// Tells a screen reader the box's name and its new text.
void announceBox(const TextBox* box) { announce(box->window(), box->accessibleName(), box->text()); }

// Writes a press's result into its output box; a copy takes the input box's
// text as it stands, character for character.
void writeOutput(TextBox* output, const BoxUpdate& u, const TextBox* input) {
    switch (u.kind) {
    case BoxUpdate::Kind::Write: writeBox(output, toQString(u.text)); break;
    case BoxUpdate::Kind::CopyInput: writeBox(output, input->text()); break;
    case BoxUpdate::Kind::Keep: return;
    }
    announceBox(output);
}

// An editable list: the user may pick an entry or type any text; typing
// never completes or inserts entries, so the text stays what was typed. A
// picked name shows from its start.
NameList* makeList(QWidget* parent, const WidgetRect& p, const QStringList& entries, const QString& accessibleName,
                   QStyle* style) {
    auto* list = place(new NameList(parent), p);
    list->setStyle(style);
    list->setEditable(true);
    auto* field = new ListField(list);  // a text of any length pasted into the list
    field->setPalette(list->palette());
    list->setLineEdit(field);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->setCompleter(nullptr);
    list->lineEdit()->setMaxLength(kBoxCapacity);
    list->addItems(entries);
    list->setCurrentIndex(0);
    list->lineEdit()->setCursorPosition(0);
    list->setAccessibleName(accessibleName);
    list->lineEdit()->setAccessibleName(accessibleName);
    QObject::connect(list, &QComboBox::activated, list, [list] { list->lineEdit()->setCursorPosition(0); });
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // A name picked with the arrow keys in the closed list: Orca 48 follows
    // the list itself there, whose name stays what the list is for, and
    // says nothing of its new text; the name is announced instead.
    QObject::connect(list, &QComboBox::currentIndexChanged, list, [list] {
        if (list->hasFocus() && !list->view()->isVisible()) announce(list->window(), QString(), list->currentText());
    });
#endif
    return list;
}

QPushButton* makeButton(QWidget* parent, const WidgetRect& p, const QString& caption, const QString& accessibleName) {
    auto* button = place(new PushButton(caption, parent), p);
    button->setAutoDefault(false);
    button->setAccessibleName(accessibleName);
    return button;
}

// A label that sizes itself to its text, placed at a twip position.
QLabel* makeMark(QWidget* parent, const WidgetCorner& at, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(at.name));
    label->move(px(at.left), px(at.top));
    label->adjustSize();
    return label;
}

}  // namespace

Form1::Form1(MessageSink& sink, const Clock& clock, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      sink_(sink),
      clock_(clock),
      style_(new PanelStyle) {
    style_->setParent(this);
    installAccessibility(staticMetaObject);
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("量衡通"));
    setFixedSize(px(6780), px(4260));
    // The desktop's font family at 9 points (12 pixels), the size the
    // window's geometry is laid out for.
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);
    buildTopStrip();
    buildPages();
    buildPageKeys();
    Form_Load();
    QAccessible::installActivationObserver(this);
    if (QAccessible::isActive()) buildEveryPage();
}

Form1::~Form1() {
    QAccessible::removeActivationObserver(this);
    delete about_;
}

// The handler a click on each page's tab runs, in Page order.
constexpr void (Form1::*const Form1::kTabHandlers[])() = {
    &Form1::lbltime_Click, &Form1::lblshu_Click, &Form1::Lbldanwei_Click, &Form1::lblwuli_Click, &Form1::lblqita_Click,
};

// The click handler of each unit panel's button, in UnitPanel order.
// clang-format off
constexpr void (Form1::*const Form1::kUnitPanelHandlers[])() = {
    &Form1::Command2_Click,  &Form1::Command3_Click,  &Form1::Command7_Click,  &Form1::Command8_Click,
    &Form1::Command6_Click,  &Form1::Command1_Click,  &Form1::Command4_Click,  &Form1::Command5_Click,
    &Form1::Command25_Click, &Form1::Command27_Click, &Form1::Command26_Click, &Form1::Command28_Click,
    &Form1::Command29_Click,
};
// clang-format on

void Form1::buildTopStrip() {
    static_assert(std::size(kTabHandlers) == kPageCount, "Form1::kTabHandlers needs one handler per Page enumerator");
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        auto* tab = new TabLabel(QString::fromUtf8(kPages[i].caption), this);
        tab->setObjectName(QString::fromLatin1(kPages[i].tab));
        tab->move(px(kPages[i].tabLeft), 0);
        connect(tab, &TabLabel::clicked, this, kTabHandlers[i]);
        tabs_[i] = tab;
    }
    auto* about = place(new TabLabel(QStringLiteral("关于..."), this, TabLabel::Kind::Link), kAboutLink);
    about->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    about->setFixedSize(px(kAboutLink.width), px(kAboutLink.height));
    connect(about, &TabLabel::clicked, this, &Form1::Label3_Click);
}

// The keys that stand for clicks on the top strip (forms/page_keys.h).
void Form1::buildPageKeys() {
    new PageKeys(this, [this](PageKey key) {
        switch (key) {
        case PageKey::Next: clickTab(shownPage() + 1); break;
        case PageKey::Previous: clickTab(shownPage() + kPageCount - 1); break;
        case PageKey::About: Label3_Click(); break;
        case PageKey::None: break;
        }
    });
}

std::size_t Form1::shownPage() const {
    for (std::size_t i = 0; i < pages_.size(); ++i)
        if (!pages_[i]->isHidden()) return i;
    return 0;
}

// Runs the click handler of tab `index` modulo the number of tabs.
void Form1::clickTab(std::size_t index) { (this->*kTabHandlers[index % tabs_.size()])(); }

// The pages start empty; each gets its panels when it is first shown
// (showPage), so start-up builds only the date page and none of the
// conversion lists.
void Form1::buildPages() {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        auto* page = place(new QFrame(this), kPages[i].page, twips(kPageLeft, kPageTop, kPageWidth, kPageHeight));
        page->setFrameShape(QFrame::NoFrame);
        page->setAccessibleName(QString::fromUtf8(kPages[i].caption));
        // The tabs are taller than the strip above the pages: the pages lie
        // below them, so that all of a tab takes its click and shows the
        // hand pointer.
        page->lower();
        page->hide();
        pages_[i] = page;
    }
}

// While a screen reader listens, every box reports its first text and
// cursor as it is built; built on the way to a page, the reports reach the
// screen reader after the focus has moved there, and it takes them for the
// move and does not say which page and control it reached. So once a screen
// reader listens, the pages not yet built are built at once (and start-up
// without one still builds only the date page).
void Form1::accessibilityActiveChanged(bool active) {
    if (active) QTimer::singleShot(0, this, &Form1::buildEveryPage);
}

void Form1::buildEveryPage() {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (!built_[i]) {
            buildPage(static_cast<Page>(i));
            built_[i] = true;
        }
    }
}

// Fills a page with its panels, in the order the keyboard walks them.
void Form1::buildPage(Page page) {
    if (page == Page::FrmA) {
        // The two reference texts, then the day count and the year name.
        QFrame* frmA = pages_[indexOf(Page::FrmA)];
        for (const auto& [caption, rect] :
             {std::pair{kTimeUnitsText, kReferenceTexts[0]}, std::pair{kAstronomicalText, kReferenceTexts[1]}}) {
            auto* label = place(new ReferenceLabel(QString::fromUtf8(caption), 8, frmA), rect);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        buildDateCountPanel();
        buildYearPanel();
    }
    if (page == Page::Frmb) buildNumberPanel();
    for (const ConversionPanel& p : kConversionPanels)
        if (p.page == page) buildConversionPanel(p.id);
    style_->applyTo(pages_[indexOf(page)]);
}

void Form1::buildConversionPanel(UnitPanel panel) {
    static_assert(std::size(kUnitPanelHandlers) == kUnitPanelCount,
                  "Form1::kUnitPanelHandlers needs one CommandN_Click per UnitPanel enumerator");
    const ConversionPanel& p = conversionPanel(panel);
    auto* frame = place(new CaptionFrame(toQString(p.caption()), pages_[indexOf(p.page)]), p.frame);
    const QString caption = frame->caption();
    const UnitTable& table = p.unitTable();
    QStringList units;
    for (const std::string_view u : table.units) units << toQString(u);

    PanelWidgets& w = unitPanels_[indexOf(panel)];
    w.input = makeBox(frame, p.input, caption + QStringLiteral(" 输入值"));
    auto* from = makeList(frame, p.from, units, caption + QStringLiteral(" 原单位"), style_);
    auto* button = makeButton(frame, p.button, QString::fromUtf8(p.buttonText),
                              caption + QLatin1Char(' ') + QString::fromUtf8(p.buttonText));
    w.output = makeBox(frame, p.output, caption + QStringLiteral(" 转换结果"));
    auto* to = makeList(frame, p.to, units, caption + QStringLiteral(" 目标单位"), style_);
    NameList::fitTogether({from, to});
    w.from = from;
    w.to = to;

    connect(button, &QPushButton::clicked, this, kUnitPanelHandlers[indexOf(panel)]);
}

void Form1::buildNumberPanel() {
    const NumberPlaces& at = kNumberPanel;
    auto* frame = place(new CaptionFrame(QStringLiteral("数制转换"), pages_[indexOf(Page::Frmb)]), at.frame);
    QStringList systems;
    for (const std::string_view s : kNumberSystems) systems << toQString(s);
    PanelWidgets& w = numberPanel_;
    w.input = makeBox(frame, at.input, QStringLiteral("数制转换 输入值"));
    auto* from = makeList(frame, at.from, systems, QStringLiteral("数制转换 原数制"), style_);
    auto* button = makeButton(frame, at.button, QStringLiteral("转换>>"), QStringLiteral("数制转换 转换"));
    auto* to = makeList(frame, at.to, systems, QStringLiteral("数制转换 目标数制"), style_);
    NameList::fitTogether({from, to});
    w.from = from;
    w.to = to;
    w.output = makeBox(frame, at.output, QStringLiteral("数制转换 转换结果"));
    connect(button, &QPushButton::clicked, this, &Form1::Command22_Click);
}

void Form1::buildDateCountPanel() {
    const DateCountPlaces& at = kDateCountPanel;
    auto* frame = place(new CaptionFrame(QStringLiteral("计算天数"), pages_[indexOf(Page::FrmA)]), at.frame);
    static constexpr std::array<const char*, 3> kParts = {"年", "月", "日"};
    auto date = dateCount_.dates.begin();
    for (const DateCountPlaces::Row& row : at.rows) {
        const QString title = QString::fromUtf8(row.title);
        auto* label = place(new QLabel(title, frame), row.titleName,
                            twips(at.titleLeft, row.top, row.titleWidth, at.titleHeight));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        for (std::size_t k = 0; k < 3; ++k) {
            const QString part = QString::fromUtf8(kParts[k]);
            *date++ =
                makeBox(frame, {row.boxes[k], at.boxColumns[k].left, row.top, at.boxColumns[k].width, at.boxHeight},
                        title + QLatin1Char(' ') + part);
            makeMark(frame, {row.marks[k], at.markColumns[k], row.top}, part);
        }
    }
    auto* count = makeButton(frame, at.count, QStringLiteral("相隔天数"), QStringLiteral("相隔天数"));
    dateCount_.result = makeBox(frame, at.result, QStringLiteral("相隔天数 结果"));
    auto* today = makeButton(frame, at.today, QStringLiteral("取当前时间"), QStringLiteral("取当前时间"));
    connect(count, &QPushButton::clicked, this, &Form1::Command19_Click);
    connect(today, &QPushButton::clicked, this, &Form1::Command21_Click);
}

void Form1::buildYearPanel() {
    const YearPlaces& at = kYearPanel;
    auto* frame = place(new CaptionFrame(QStringLiteral("阳历转换为农历"), pages_[indexOf(Page::FrmA)]), at.frame);
    place(new QLabel(QStringLiteral("阳历转换为农历"), frame), at.title);
    place(new QLabel(QStringLiteral("公元"), frame), at.era);
    yearPanel_.year = makeBox(frame, at.year, QStringLiteral("阳历转换为农历 公元年份"));
    yearPanel_.year->setValidator(new CharacterLimit(4, yearPanel_.year));
    makeMark(frame, at.yearMark, QStringLiteral("年"));
    auto* button = makeButton(frame, at.button, QStringLiteral("=>农历"), QStringLiteral("转换为农历"));
    button->setToolTip(QStringLiteral("转换为农历"));
    yearPanel_.result = makeBox(frame, at.result, QStringLiteral("阳历转换为农历 结果"));
    makeMark(frame, at.resultMark, QStringLiteral("年"));
    connect(button, &QPushButton::clicked, this, &Form1::Command20_Click);
}

// Shows one page and selects its tab; no panel text is touched. When the
// page changes (and at the first showing), the keyboard focus goes to the
// page's first control, so typing never lands on a page that is hidden;
// the tab of the page already shown leaves the focus where it is.
void Form1::showPage(Page page) {
    const std::size_t shown = indexOf(page);
    if (!built_[shown]) {
        buildPage(page);
        built_[shown] = true;
    }
    QWidget* shownPage = pages_[shown];
    const bool changed = shownPage->isHidden();
    for (std::size_t i = 0; i < pages_.size(); ++i) pages_[i]->setVisible(i == shown);
    for (std::size_t i = 0; i < tabs_.size(); ++i) tabs_[i]->setSelected(i == shown);
    if (!changed) return;
    for (QWidget* w = shownPage->nextInFocusChain(); w != shownPage; w = w->nextInFocusChain()) {
        if (shownPage->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden() &&
            w->focusProxy() == nullptr) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

void Form1::Form_Load() { showPage(Page::FrmA); }
void Form1::lbltime_Click() { showPage(Page::FrmA); }
void Form1::lblshu_Click() { showPage(Page::Frmb); }
void Form1::Lbldanwei_Click() { showPage(Page::frmc); }
void Form1::lblwuli_Click() { showPage(Page::Frmd); }
void Form1::lblqita_Click() { showPage(Page::FrmE); }

void Form1::Label3_Click() {
    if (!about_) about_ = new FrmAbout();
    about_->show();
    about_->raise();
    about_->activateWindow();
}

void Form1::convertPanel(UnitPanel panel) {
    const PanelWidgets& w = unitPanels_[indexOf(panel)];
    writeOutput(w.output,
                convertClick(conversionPanel(panel).unitTable(), toUtf8Text(w.from->currentText()),
                             toUtf8Text(w.to->currentText()), toUtf8Text(w.input->text()), sink_),
                w.input);
}

void Form1::Command1_Click() { convertPanel(UnitPanel::Frame1); }
void Form1::Command2_Click() { convertPanel(UnitPanel::Frame2); }
void Form1::Command3_Click() { convertPanel(UnitPanel::Frame3); }
void Form1::Command4_Click() { convertPanel(UnitPanel::Frame4); }
void Form1::Command5_Click() { convertPanel(UnitPanel::Frame5); }
void Form1::Command6_Click() { convertPanel(UnitPanel::Frame6); }
void Form1::Command7_Click() { convertPanel(UnitPanel::Frame7); }
void Form1::Command8_Click() { convertPanel(UnitPanel::Frame8); }
void Form1::Command25_Click() { convertPanel(UnitPanel::Frame15); }
void Form1::Command26_Click() { convertPanel(UnitPanel::Frame16); }
void Form1::Command27_Click() { convertPanel(UnitPanel::Frame17); }
void Form1::Command28_Click() { convertPanel(UnitPanel::Frame18); }
void Form1::Command29_Click() { convertPanel(UnitPanel::Frame19); }

void Form1::Command22_Click() {
    const PanelWidgets& w = numberPanel_;
    writeOutput(w.output,
                convertNumber(toUtf8Text(w.from->currentText()), toUtf8Text(w.to->currentText()),
                              toUtf8Text(w.input->text()), sink_),
                w.input);
}

// A box of more characters than a date part has is no date, so the press
// reads one character more than that of each box.
void Form1::Command19_Click() {
    const auto& d = dateCount_.dates;
    const auto part = [](const TextBox* box) { return utf8Head(box->text(), kLongestDatePart + 1); };
    const DayCountTexts t{part(d[0]), part(d[1]), part(d[2]), part(d[3]), part(d[4]), part(d[5])};
    if (const auto result = countDays(t, sink_)) {
        writeBox(dateCount_.result, toQString(*result));
        announceBox(dateCount_.result);
    }
}

void Form1::Command21_Click() {
    const TodayTexts t = todayTexts(clock_);
    writeBox(dateCount_.dates[0], toQString(t.year));
    writeBox(dateCount_.dates[1], toQString(t.month));
    writeBox(dateCount_.dates[2], toQString(t.day));
    announce(this, QStringLiteral("日期一"),
             dateCount_.dates[0]->text() + QStringLiteral("年") + dateCount_.dates[1]->text() + QStringLiteral("月") +
                 dateCount_.dates[2]->text() + QStringLiteral("日"));
}

void Form1::Command20_Click() {
    if (const auto result = yearName(toUtf8Text(yearPanel_.year->text()), sink_)) {
        writeBox(yearPanel_.result, toQString(*result));
        announceBox(yearPanel_.result);
    }
}

}  // namespace lht
