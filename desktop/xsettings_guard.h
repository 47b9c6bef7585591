// Qt's X11 platform reads the XSETTINGS manager's property of each screen
// with the X server grabbed, asking for the rest until none is left, and
// asks for it by its own type: a property published under another type
// (by a broken manager, or by any client, since any client may write it)
// gives nothing and never ends, so the program would hang before its
// window opens, or at the property's next change, with every other program
// on the display standing still behind the grab.
#pragma once

namespace lht {

// Call before the application object, where Qt starts on X11. Returns
// false, having said so on stderr in Chinese (the type found, and what to
// do), where a screen's XSETTINGS property has another type; the caller
// then exits with status 1. Where Qt starts on Wayland (WAYLAND_DISPLAY
// set, QT_QPA_PLATFORM not naming xcb) it opens no X connection, which on
// some desktops would start Xwayland for nothing.
bool checkXSettings();

// Call once the application object runs on X11 (does nothing elsewhere):
// a change of the property to another type is not passed on to Qt, which
// would hang reading it; a change Qt can read reaches it under the grab
// this check takes, so that the property cannot change in between.
void guardXSettings();

}  // namespace lht
