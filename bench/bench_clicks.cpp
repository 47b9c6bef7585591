// Click latency through the real window on the offscreen platform: every
// button pressed with a text of a million characters in each of its
// panel's boxes (the boxes take any paste; the number panel's procedures
// refuse texts over 32,767 characters, so its routes are also pressed at
// that length). A press counts from the mouse click to the
// end of the event processing it causes, repaint included. "max_ms" is the
// slowest single press, "messages" the message boxes a press would show.
// Also the first click on each page's tab, which builds that page.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "calendar/clock.h"
#include "forms/conversion_panels.h"
#include "forms/form1.h"
#include "forms/text_box.h"
#include "numsys/digits.h"

namespace {

using namespace lht;

constexpr qsizetype kLongest = 1000000;
constexpr qsizetype kLongestDigits = static_cast<qsizetype>(kMaxDigitText);

class CountingSink final : public MessageSink {
public:
    void show(const Message&) override { ++count; }
    long long count = 0;
};

// A page gets its panels when first shown: the window shows each once.
struct Window {
    CountingSink sink;
    SystemClock clock;
    Form1 form{sink, clock};
    Window() {
        form.show();
        for (const char* tab : {"lblshu", "Lbldanwei", "lblwuli", "lblqita", "lbltime"})
            QTest::mouseClick(form.findChild<QWidget*>(QString::fromLatin1(tab)), Qt::LeftButton);
    }
};

// What a press finds in its panel: the widget's objectName and its text.
struct Field {
    const char* widget;
    QString text;
};

// The pattern over and over, cut to the length.
QString repeated(const QString& pattern, qsizetype length) {
    return pattern.repeated(length / pattern.size() + 1).left(length);
}

void fill(Form1& form, const Field& f) {
    QWidget* w = form.findChild<QWidget*>(QString::fromLatin1(f.widget));
    // A box that holds the text already is left alone: laying out a million
    // characters anew costs the set-up some 100 ms.
    if (auto* box = qobject_cast<lht::TextBox*>(w)) {
        if (box->text() != f.text) box->setText(f.text);
    } else if (auto* list = qobject_cast<QComboBox*>(w)) {
        if (list->currentText() != f.text) list->setEditText(f.text);
    }
}

// Shows the page that holds the widget, by a click on the page's tab.
void showPageOf(Form1& form, QWidget* w) {
    static constexpr const char* kPages[] = {"FrmA", "Frmb", "frmc", "Frmd", "FrmE"};
    static constexpr const char* kTabs[] = {"lbltime", "lblshu", "Lbldanwei", "lblwuli", "lblqita"};
    for (int i = 0; i < 5; ++i) {
        auto* page = form.findChild<QWidget*>(QString::fromLatin1(kPages[i]));
        if (page->isAncestorOf(w)) {
            QTest::mouseClick(form.findChild<QWidget*>(QString::fromLatin1(kTabs[i])), Qt::LeftButton);
            QCoreApplication::processEvents();
            return;
        }
    }
}

// Times one click and the event processing it causes as the iteration's
// time; returns the seconds.
double timedClick(benchmark::State& state, QWidget* w) {
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(w, Qt::LeftButton);
    QCoreApplication::processEvents();
    const double seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
    state.SetIterationTime(seconds);
    return seconds;
}

template <class Run>
void registerTimed(const std::string& name, Run run) {
    // A fixed count of presses, so that each press's set-up runs once.
    benchmark::RegisterBenchmark(name.c_str(), run)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
}

void press(benchmark::State& state, Window& window, const char* button, const std::vector<Field>& fields) {
    auto* b = window.form.findChild<QPushButton*>(QString::fromLatin1(button));
    if (!b) {
        state.SkipWithError("no such button");
        return;
    }
    showPageOf(window.form, b);
    for (const Field& f : fields) fill(window.form, f);
    // The page drawn with its long texts, and the focus on the button, before
    // the first press, so that the press is not charged with laying out boxes
    // it does not touch (a box that loses the focus lays out its text).
    window.form.grab();
    b->setFocus();
    QCoreApplication::processEvents();
    const long long messagesBefore = window.sink.count;
    double slowest = 0;
    for (auto _ : state) slowest = std::max(slowest, timedClick(state, b));
    state.counters["max_ms"] = slowest * 1e3;
    state.counters["messages"] =
        benchmark::Counter(static_cast<double>(window.sink.count - messagesBefore), benchmark::Counter::kAvgIterations);
}

void add(Window& window, const std::string& name, const char* button, const std::vector<Field>& fields) {
    registerTimed(name, [&window, button, fields](benchmark::State& s) { press(s, window, button, fields); });
}

// The first click on a page's tab: the page gets its panels then. Each
// iteration opens a new window, whose start is not counted.
void firstShow(benchmark::State& state, const char* tab) {
    double slowest = 0;
    for (auto _ : state) {
        CountingSink sink;
        SystemClock clock;
        Form1 form(sink, clock);
        form.show();
        QCoreApplication::processEvents();
        slowest = std::max(slowest, timedClick(state, form.findChild<QWidget*>(QString::fromLatin1(tab))));
    }
    state.counters["max_ms"] = slowest * 1e3;
}

void registerFirstShows() {
    for (const char* tab : {"lblshu", "Lbldanwei", "lblwuli", "lblqita"})
        registerTimed(std::string("first_show/") + tab, [tab](benchmark::State& s) { firstShow(s, tab); });
}

// The texts a user may paste, each a million UTF-16 code units long (the
// emoji half as many characters): plain digits in three shapes, full-width
// digits, characters the readers skip or refuse (zero-width space, the
// ideographic space and full stop, emoji), and all of them mixed.
struct Paste {
    const char* kind;
    QString text;
};
std::vector<Paste> pastes() {
    return {
        {"nines", repeated(QStringLiteral("9"), kLongest)},                                // overflows: a message
        {"fraction", QStringLiteral("0.") + repeated(QStringLiteral("1"), kLongest - 2)},  // reads
        {"spaced", repeated(QStringLiteral("1 "), kLongest)},                              // blanks between digits
        {"full_width", repeated(QStringLiteral("１２．５"), kLongest)},
        {"zero_width_space", repeated(QStringLiteral("\u200B"), kLongest)},
        {"ideographic_space", repeated(QStringLiteral("\u3000"), kLongest)},
        {"emoji", repeated(QStringLiteral("😀"), kLongest)},
        {"full_stop", repeated(QStringLiteral("。"), kLongest)},
        {"mixed", repeated(QStringLiteral("1２\u200B\u3000😀。－a"), kLongest)},
    };
}

void registerPresses(Window& window) {
    const std::vector<Paste> texts = pastes();
    const QString& fraction = texts[1].text;
    const QString old = repeated(QStringLiteral("旧"), kLongest);  // the output box before

    // The unit panels, each from its first unit to its second, and once to
    // itself: the first cell is a verbatim copy in the length panel. Then
    // both lists holding the long text as well.
    for (const ConversionPanel& p : kConversionPanels) {
        const std::string name = std::string(p.button.name) + "/" + p.frame.name;
        auto* to = window.form.findChild<QComboBox*>(QString::fromLatin1(p.to.name));
        for (const Paste& t : texts) {
            add(window, name + "/" + t.kind, p.button.name,
                {{p.input.name, t.text}, {p.output.name, old}, {p.to.name, to->itemText(1)}});
        }
        add(window, name + "/same_unit", p.button.name,
            {{p.input.name, fraction}, {p.output.name, old}, {p.to.name, to->itemText(0)}});
        // The length panel's first cell copies (千米→千米): every kind of text
        // written back as it is, which the output box lays out whole.
        if (p.id == UnitPanel::Frame15) {
            for (const Paste& t : texts)
                add(window, name + "/copy/" + t.kind, p.button.name,
                    {{p.input.name, t.text}, {p.output.name, old}, {p.to.name, to->itemText(0)}});
        }
        for (const Paste& t : texts) {
            add(window, name + "/lists/" + t.kind, p.button.name,
                {{p.input.name, t.text}, {p.output.name, old}, {p.from.name, t.text}, {p.to.name, t.text}});
        }
    }

    // The number-system panel along its longest routes.
    struct Route {
        std::string name;
        const char* from;
        const char* to;
        QString text;
    };
    std::vector<Route> routes = {
        {"bin_to_hex", "二进制数", "十六进制数", repeated(QStringLiteral("10"), kLongestDigits)},
        {"hex_to_bin", "十六进制数", "二进制数", repeated(QStringLiteral("F0a9"), kLongestDigits)},
        {"hex_to_bin_full_width", "十六进制数", "二进制数", repeated(QStringLiteral("Ｆ０ａ９"), kLongestDigits)},
        {"oct_to_bin", "八进制数", "二进制数", repeated(QStringLiteral("7016"), kLongestDigits)},
        {"bin_to_dec", "二进制数", "十进制数", repeated(QStringLiteral("1"), kLongestDigits)},
        {"hex_to_dec", "十六进制数", "十进制数", repeated(QStringLiteral("F"), kLongestDigits)},
        {"bad_digit", "二进制数", "十六进制数", repeated(QStringLiteral("1"), kLongestDigits - 1) + QLatin1Char('2')},
        {"long_hex_to_bin", "十六进制数", "二进制数", repeated(QStringLiteral("F0a9"), kLongest)},
        {"long_bin_to_hex", "二进制数", "十六进制数", repeated(QStringLiteral("10"), kLongest)},
        {"long_hex_copy", "十六进制数", "十六进制数", repeated(QStringLiteral("F0a9"), kLongest)},
    };
    for (const Paste& t : texts) {
        routes.push_back({std::string("copy/") + t.kind, "十六进制数", "十六进制数", t.text});
        routes.push_back({std::string("dec_to_bin/") + t.kind, "十进制数", "二进制数", t.text});
        routes.push_back({std::string("hex_to_dec/") + t.kind, "十六进制数", "十进制数", t.text});
    }
    for (const Route& r : routes)
        add(window, "Command22/" + r.name, "Command22",
            {{"Text74", r.text},
             {"Text75", old},
             {"Combo2", QString::fromUtf8(r.from)},
             {"Combo3", QString::fromUtf8(r.to)}});
    // Both lists holding the long text: no system is named.
    for (const Paste& t : texts)
        add(window, std::string("Command22/lists/") + t.kind, "Command22",
            {{"Text74", t.text}, {"Text75", old}, {"Combo2", t.text}, {"Combo3", t.text}});

    // The date page: every date box full, and the result box; the year box
    // (it keeps 4 characters); today, which writes over date one.
    for (const Paste& t : texts) {
        std::vector<Field> dates;
        for (const char* box : {"Text66", "Text67", "Text68", "Text69", "Text70", "Text71", "Text65"})
            dates.push_back({box, t.text});
        add(window, std::string("Command19/day_count/") + t.kind, "Command19", dates);
        add(window, std::string("Command20/year/") + t.kind, "Command20", {{"Text72", t.text}, {"Text73", old}});
        add(window, std::string("Command21/today/") + t.kind, "Command21", dates);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    // The offscreen platform, chosen here rather than by the environment.
    static char platformOption[] = "-platform";
    static char platformName[] = "offscreen";
    char* qtArgv[] = {argv[0], platformOption, platformName, nullptr};
    int qtArgc = 3;
    QApplication app(qtArgc, qtArgv);

    Window window;
    QCoreApplication::processEvents();
    registerPresses(window);
    registerFirstShows();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
