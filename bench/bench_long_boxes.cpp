// A million characters in the window's boxes, worked as a user works them:
// a new window, a click into a box, a paste by Ctrl+V, the cursor blinking
// there, the button clicked (the focus leaving the box, the press writing
// the result), clicks into the other boxes. Every action is timed from its
// input event to the end of the event processing it causes, repaint
// included; a blink is the slowest single pass of the event loop while the
// focus stays in a box (1.2 s, two to three blinks). On the offscreen
// platform. Prints one table a kind of text.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "calendar/clock.h"
#include "convert/message_sink.h"
#include "forms/form1.h"

namespace {

using namespace lht;

class CountingSink final : public MessageSink {
public:
    void show(const Message&) override { ++count; }
    int count = 0;
};

QString repeated(const QString& pattern, qsizetype length) {
    return pattern.repeated(length / pattern.size() + 1).left(length);
}

// The action and the event processing it causes, in milliseconds.
template <class Action>
double timed(Action action) {
    QElapsedTimer timer;
    timer.start();
    action();
    QCoreApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) * 1e-6;
}

// The slowest pass of the event loop over `ms` milliseconds: how late the
// window answers input while it blinks the cursor.
double slowestPass(int ms) {
    QElapsedTimer total;
    total.start();
    double slowest = 0;
    while (total.elapsed() < ms) {
        slowest = std::max(slowest, timed([] {}));
        QThread::usleep(200);
    }
    return slowest;
}

struct Row {
    std::string action;
    double ms;
};

class Session {
public:
    Session() {
        form_.show();
        form_.activateWindow();
        if (!QTest::qWaitForWindowActive(&form_)) std::fprintf(stderr, "the window is not active\n");
    }
    QWidget* widget(const char* name) { return form_.findChild<QWidget*>(QString::fromLatin1(name)); }
    // A click in the middle of a widget (a list's click lands in its text field).
    void click(const std::string& what, const char* name) {
        QWidget* w = widget(name);
        if (auto* list = qobject_cast<QComboBox*>(w)) w = list->lineEdit();
        rows.push_back({"click " + what, timed([w] { QTest::mouseClick(w, Qt::LeftButton); })});
    }
    void paste(const std::string& what) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::processEvents();
        rows.push_back(
            {"Ctrl+V into " + what, timed([focus] { QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier); })});
    }
    // A key typed where the cursor is.
    void key(const std::string& what, Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        rows.push_back({"key typed into " + what, timed([focus, key] { QTest::keyClick(focus, key); })});
    }
    void blink(const std::string& what) { rows.push_back({"cursor blinking in " + what, slowestPass(1200)}); }
    void pick(const char* list, int index) { static_cast<QComboBox*>(widget(list))->setCurrentIndex(index); }
    std::vector<Row> rows;

private:
    CountingSink sink_;
    SystemClock clock_;
    Form1 form_{sink_, clock_};
};

void run(const char* kind, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    std::vector<Row> rows;
    {
        // The length panel: 千米 to 千米 (its lists' first names) copies.
        Session s;
        s.click("the tab 常用单位", "Lbldanwei");
        s.click("the length input", "Text80");
        s.paste("the length input");
        s.blink("the length input");
        s.key("the length input", Qt::Key_0);
        s.key("the length input", Qt::Key_Backspace);
        s.click("转换 (a copy)", "Command25");
        s.click("the length output", "Text81");
        s.blink("the length output");
        s.click("the length input again", "Text80");
        s.click("转换 again", "Command25");
        // Both lists as well.
        for (const auto& [what, name] : {std::pair{"原单位", "Comcd1"}, std::pair{"目标单位", "Comcd2"}}) {
            s.click(what, name);
            s.paste(what);
            s.blink(what);
        }
        s.click("转换 (no unit)", "Command25");
        rows.insert(rows.end(), s.rows.begin(), s.rows.end());
    }
    {
        // The number panel: hexadecimal to hexadecimal copies.
        Session s;
        s.click("the tab 数制转换", "lblshu");
        s.pick("Combo2", 1);
        s.pick("Combo3", 1);
        s.click("the number input", "Text74");
        s.paste("the number input");
        s.blink("the number input");
        s.click("转换>> (a copy)", "Command22");
        s.click("the number output", "Text75");
        s.blink("the number output");
        rows.insert(rows.end(), s.rows.begin(), s.rows.end());
    }
    {
        // The date page: the first date box and the result box.
        Session s;
        s.click("the year of date one", "Text66");
        s.paste("the year of date one");
        s.blink("the year of date one");
        s.click("相隔天数", "Command19");
        s.click("the day count's result", "Text65");
        s.paste("the day count's result");
        s.blink("the day count's result");
        s.click("the year of date one again", "Text66");
        rows.insert(rows.end(), s.rows.begin(), s.rows.end());
    }
    double slowest = 0;
    std::printf("\n%s, %lld UTF-16 units\n", kind, static_cast<long long>(text.size()));
    for (const Row& r : rows) {
        std::printf("  %-40s %9.1f ms\n", r.action.c_str(), r.ms);
        if (r.action.rfind("Ctrl+V", 0) != 0 && r.action.rfind("key typed", 0) != 0) slowest = std::max(slowest, r.ms);
    }
    std::printf("  slowest but the pastes and keys: %.1f ms\n", slowest);
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform, chosen here rather than by the environment.
    static char platformOption[] = "-platform";
    static char platformName[] = "offscreen";
    char* qtArgv[] = {argv[0], platformOption, platformName, nullptr};
    int qtArgc = 3;
    QApplication app(qtArgc, qtArgv);
    const std::string only = argc > 1 ? argv[1] : "";
    constexpr qsizetype kMillion = 1000000;
    const std::pair<const char*, QString> kinds[] = {
        {"ascii", repeated(QStringLiteral("9"), kMillion)},
        {"full_width", repeated(QStringLiteral("１２．５"), kMillion)},
        {"mixed", repeated(QStringLiteral("1２\u200B\u3000😀。－a"), kMillion)},
    };
    for (const auto& [kind, text] : kinds)
        if (only.empty() || only == kind) run(kind, text);
    return 0;
}
