// 量衡通: unit, number-system and date calculator.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "calendar/clock.h"
#include "desktop/desktop_theme.h"
#include "desktop/session_bus.h"
#include "desktop/font_config.h"
#include "forms/box_sink.h"
#include "forms/form1.h"
#include "resources/program_icon.h"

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
        std::fputs(
            "量衡通：没有可以打开窗口的图形界面（DISPLAY 和 WAYLAND_DISPLAY 都没有设置）。\n"
            "请在桌面会话中启动，或通过带 X 转发的 ssh（ssh -X）启动。\n",
            stderr);
        return 1;
    }
    lht::FontConfigLoader fonts;  // while the application connects to the display
    const bool ownColours = lht::preferQtTheme();
    lht::dropSilentSessionBus();
    QApplication app(argc, argv);
    // Light or dark as the desktop says, now and whenever it switches.
    lht::DesktopColours colours(ownColours);
    QApplication::setApplicationName(QStringLiteral("lianghengtong"));
    QApplication::setWindowIcon(lht::programIcon());

    // The Wayland app id: the desktop shows the menu entry's icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.lianghengtong.LiangHengTong"));
    lht::installQtChineseTexts();

    fonts.wait();
    lht::BoxSink sink;
    lht::SystemClock clock;
    lht::Form1 window(sink, clock);
    sink.setParent(&window);
    colours.settle();
    window.show();
    return QApplication::exec();
}
