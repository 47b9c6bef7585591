// Renders every page of the main window and the About window to PNG
// files, for the pictures in docs/. Usage: render_pages [--dark] OUTDIR [SCALE]
// Run it on the offscreen platform; a few panels are filled in first so
// that the pictures show results. --dark renders them in the dark palette
// the program takes on a dark desktop (files named …-dark.png).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <string_view>

#include "desktop/dark_palette.h"
#include "forms/form1.h"
#include "forms/text_box.h"

namespace {

class NoMessages final : public lht::MessageSink {
public:
    void show(const lht::Message&) override {}
};

class ExampleDay final : public lht::Clock {
public:
    lht::Date today() const override { return {2026, 12, 22}; }
};

void typeInto(lht::Form1& w, const char* name, const QString& text) {
    if (auto* box = w.findChild<lht::TextBox*>(QString::fromLatin1(name))) box->setText(text);
}
void chooseIn(lht::Form1& w, const char* name, const QString& text) {
    if (auto* list = w.findChild<QComboBox*>(QString::fromLatin1(name))) list->setCurrentText(text);
}
void press(lht::Form1& w, const char* name) {
    if (auto* b = w.findChild<QPushButton*>(QString::fromLatin1(name))) b->click();
}
void clickTab(lht::Form1& w, const char* name) {
    if (auto* t = w.findChild<QWidget*>(QString::fromLatin1(name))) QTest::mouseClick(t, Qt::LeftButton);
}

// One example press on a panel: a value typed, a target unit picked, the
// button pressed.
struct Example {
    const char* input;
    const char* value;
    const char* target;
    const char* unit;
    const char* button;
};

constexpr Example kExamples[] = {
    {"Text74", "255", "Combo3", "十六进制数", "Command22"}, {"Text88", "37", "Comwd2", "华氏度", "Command29"},
    {"Text80", "3", "Comcd2", "米", "Command25"},           {"Text85", "1", "Commj2", "市亩", "Command27"},
    {"Text82", "1", "Comzl2", "斤", "Command26"},           {"Text87", "1", "Comtj2", "立方分米(升)", "Command28"},
    {"Text1", "1", "Combo1", "标准大气压", "Command1"},     {"Text3", "3", "Combo5", "福透", "Command2"},
};

void fillExamples(lht::Form1& w) {
    typeInto(w, "Text69", QStringLiteral("2026"));
    typeInto(w, "Text70", QStringLiteral("10"));
    typeInto(w, "Text71", QStringLiteral("1"));
    press(w, "Command21");
    press(w, "Command19");
    typeInto(w, "Text72", QStringLiteral("2026"));
    press(w, "Command20");

    for (const Example& e : kExamples) {
        typeInto(w, e.input, QString::fromUtf8(e.value));
        chooseIn(w, e.target, QString::fromUtf8(e.unit));
        press(w, e.button);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool dark = argc > 1 && std::string_view(argv[1]) == "--dark";
    const int first = dark ? 2 : 1;  // OUTDIR
    if (argc <= first) {
        std::fputs("usage: render_pages [--dark] OUTDIR [SCALE]\n", stderr);
        return 2;
    }
    const char* scale = argc > first + 1 ? argv[first + 1] : nullptr;
    if (scale) qputenv("QT_SCALE_FACTOR", scale);
    QApplication app(argc, argv);
    if (dark) QApplication::setPalette(lht::darkPalette());
    const QDir out(QString::fromLocal8Bit(argv[first]));
    if (!out.exists() && !QDir().mkpath(out.path())) return 1;
    const QString suffix = (dark ? QStringLiteral("-dark") : QString()) +
                           (scale ? QStringLiteral("@") + QString::fromLatin1(scale) : QString());

    NoMessages sink;
    ExampleDay clock;
    lht::Form1 window(sink, clock);
    window.show();

    const std::pair<const char*, const char*> pages[] = {
        {"lbltime", "page-date"},    {"lblshu", "page-numbers"},      {"Lbldanwei", "page-common-units"},
        {"lblwuli", "page-physics"}, {"lblqita", "page-other-units"},
    };
    // A page gets its panels when first shown: show each once, then fill them in.
    for (const auto& page : pages) clickTab(window, page.first);
    fillExamples(window);
    bool ok = true;
    for (const auto& [tab, file] : pages) {
        clickTab(window, tab);
        ok &= window.grab().save(out.filePath(QString::fromLatin1(file) + suffix + QStringLiteral(".png")));
    }
    clickTab(window, "Label3");
    if (QWidget* about = window.aboutWindow())
        ok &= about->grab().save(out.filePath(QStringLiteral("about") + suffix + QStringLiteral(".png")));
    return ok ? 0 : 1;
}
