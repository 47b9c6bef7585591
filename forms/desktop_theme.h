// The platform theme the program starts with, and its colours.
//
// On a GTK-based desktop (GNOME and its kin) Qt loads its GTK platform
// theme, which starts GTK before the first window: that doubles the time
// to the window and adds some 13 MB. What it gives this window is its
// colours and Qt's own button texts; the window has no file dialogs and no
// menus, its font size is fixed, and its buttons say "确定" themselves. So
// where the user has not chosen a theme (QT_QPA_PLATFORMTHEME), the program
// starts with Qt's own theme, and takes the desktop's dark colours itself.
#pragma once

#include <QPalette>

namespace lht {

// Call before the application object is made. Returns true when it has
// turned Qt's GTK theme off: the desktop is GTK-based and
// QT_QPA_PLATFORMTHEME is not set (a theme the user sets always wins).
bool preferQtTheme();

// Whether a GTK-based desktop asks for dark colours: GTK_THEME, or else the
// desktop's settings portal (color-scheme "prefer-dark", or a GTK theme
// whose name ends in "-dark"). Only read when preferQtTheme() returned
// true; needs the application object.
bool desktopPrefersDark();

// The dark palette used then (and for the dark pictures in docs/).
QPalette darkPalette();

}  // namespace lht
