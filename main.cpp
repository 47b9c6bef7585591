// 量衡通: unit, number-system and date calculator.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

#include "calendar/clock.h"
#include "forms/box_sink.h"
#include "forms/form1.h"

namespace {

bool haveDisplay() {
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    if (!haveDisplay()) {
        std::fputs("量衡通: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                   "Start it from a desktop session, or over ssh with X forwarding (ssh -X).\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lianghengtong"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lianghengtong-32.png")));

    // Qt's own Chinese texts, so that every message box's button reads "确定".
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    lht::BoxSink sink;
    lht::SystemClock clock;
    lht::Form1 window(sink, clock);
    sink.setParent(&window);
    window.show();
    return QApplication::exec();
}
