// Windows of fixed size kept at their size whatever state the desktop puts
// them in: maximised or full screen by the title bar, by the compositor's or
// window manager's own keys or menus, or tiled.
//
// Native Wayland: a maximised window must take the size the compositor's
// configure gives it, which a window of fixed size cannot, and weston ends
// a program whose geometry then differs ("xdg_surface geometry (458 x 317)
// does not match the configured maximized state"). So the window follows
// the configure for as long as the state lasts, with its content centred,
// and asks at once to be unmaximised (xdg_toplevel.unset_maximized); the
// compositor's next configure gives it its own size back. The maximise
// button of the title bar Qt draws (where the compositor draws none) is
// withdrawn the same way, in the same breath as Qt's request, so the
// compositor never changes state at all. Full screen and tiled, the
// protocol lets a window be smaller than the size offered: the window
// keeps its own, which the compositor centres (weston, sway) or places
// (KWin: at the top-left).
//
// Qt before 6.7 bounds every configure by the window's limits, so that it
// would answer a maximised configure with the fixed size: there the
// window's own limits are lifted and the compositor is given the fixed
// size as xdg_toplevel's minimum and maximum directly.
//
// X11 (Xwayland too): a window manager that ignores the size hints
// stretches the window when it maximises it, puts it full screen or tiles
// it. The window asks for its normal state (_NET_WM_STATE, through Qt) and
// its size back; where the manager refuses (a tiled window), the content
// stands centred in the larger window.
#pragma once

namespace lht {

// Keeps every top-level widget of fixed size (its minimum size equal to its
// maximum) at its size from the moment it is first shown. Called once, after
// the QApplication is made and before the first window is shown; the watch
// lasts as long as the application.
void keepFixedWindowsAtTheirSize();

}  // namespace lht
