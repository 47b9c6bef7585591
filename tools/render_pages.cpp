// Renders the five pages of the main window and the About window to PNG
// files, for the pictures in docs/. Usage: render_pages OUTDIR [SCALE]
// Run it on the offscreen platform; a few panels are filled in first so
// that the pictures show results.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "forms/form1.h"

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
    if (auto* box = w.findChild<QLineEdit*>(QString::fromLatin1(name))) box->setText(text);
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

void fillExamples(lht::Form1& w) {
    typeInto(w, "Text69", QStringLiteral("2026"));
    typeInto(w, "Text70", QStringLiteral("10"));
    typeInto(w, "Text71", QStringLiteral("1"));
    press(w, "Command21");
    press(w, "Command19");
    typeInto(w, "Text72", QStringLiteral("2026"));
    press(w, "Command20");

    typeInto(w, "Text74", QStringLiteral("255"));
    chooseIn(w, "Combo3", QStringLiteral("十六进制数"));
    press(w, "Command22");
    typeInto(w, "Text88", QStringLiteral("37"));
    chooseIn(w, "Comwd2", QStringLiteral("华氏度"));
    press(w, "Command29");

    typeInto(w, "Text80", QStringLiteral("3"));
    chooseIn(w, "Comcd2", QStringLiteral("米"));
    press(w, "Command25");
    typeInto(w, "Text85", QStringLiteral("1"));
    chooseIn(w, "Commj2", QStringLiteral("市亩"));
    press(w, "Command27");
    typeInto(w, "Text82", QStringLiteral("1"));
    chooseIn(w, "Comzl2", QStringLiteral("斤"));
    press(w, "Command26");
    typeInto(w, "Text87", QStringLiteral("1"));
    chooseIn(w, "Comtj2", QStringLiteral("立方分米(升)"));
    press(w, "Command28");

    typeInto(w, "Text1", QStringLiteral("1"));
    chooseIn(w, "Combo1", QStringLiteral("标准大气压"));
    press(w, "Command1");
    typeInto(w, "Text3", QStringLiteral("3"));
    chooseIn(w, "Combo5", QStringLiteral("福透"));
    press(w, "Command2");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: render_pages OUTDIR [SCALE]\n", stderr);
        return 2;
    }
    if (argc > 2) qputenv("QT_SCALE_FACTOR", argv[2]);
    QApplication app(argc, argv);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.exists() && !QDir().mkpath(out.path())) return 1;
    const QString suffix = argc > 2 ? QStringLiteral("@") + QString::fromLatin1(argv[2]) : QString();

    NoMessages sink;
    ExampleDay clock;
    lht::Form1 window(sink, clock);
    window.show();

    const std::pair<const char*, const char*> pages[] = {
        {"lbltime", "page-date"}, {"lblshu", "page-numbers"}, {"Lbldanwei", "page-common-units"},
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
