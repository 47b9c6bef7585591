// 量衡通: unit, number-system and date calculator.
#include <QApplication>

#include "calendar/clock.h"
#ifdef _WIN32
#include "desktop/windows_theme.h"
#else
#include "desktop/desktop_theme.h"
#include "desktop/display_check.h"
#include "desktop/session_bus.h"
#include "desktop/window_states.h"
#include "desktop/xsettings_guard.h"
#endif
#include "desktop/font_config.h"
#include "forms/box_sink.h"
#include "forms/form1.h"
#include "resources/program_icon.h"

int main(int argc, char** argv) {
#ifndef _WIN32  // Windows always has its desktop
    if (!lht::checkDisplay() || !lht::checkXSettings()) return 1;
#endif
    lht::FontConfigLoader fonts;  // while the application connects to the display
#ifdef _WIN32
    QApplication app(argc, argv);
    // Light or dark as Windows' app setting says, now and whenever it switches.
    lht::WindowsColours colours;
    lht::useWindowsChineseFont();
#else
    const bool ownColours = lht::preferQtTheme();
    lht::replaceSilentSessionBus();
    QApplication app(argc, argv);
    lht::keepFixedWindowsAtTheirSize();  // maximised, full screen or tiled by the desktop
    lht::guardXSettings();               // a settings property Qt would hang reading
    // Light or dark as the desktop says, now and whenever it switches.
    lht::DesktopColours colours(ownColours);
#endif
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
