// A window of fixed size kept out of the maximised state under Wayland.
//
// Where the compositor draws no title bars (weston), Qt draws its own, and
// its maximise button is there whatever the window's hints or size limits.
// A click on it asks the compositor at once to maximise the window; a
// maximised window must then take the size the compositor gives it, which a
// window of fixed size cannot, and weston ends the program with a protocol
// error ("xdg_surface geometry (458 x 317) does not match the configured
// maximized state"). So the request is withdrawn in the same breath, before
// it reaches the compositor: the window never becomes maximised, and the
// button does nothing, as a window manager's does for such a window on X11.
// Full screen and tiled, the protocol lets a window be smaller than the
// size the compositor offers, which then centres it or places it in the
// tile. Qt 6.4 keeps the window's size there; Qt 6.8 takes the offered
// one, and the window takes its own back before it is drawn.
#pragma once

class QWidget;

namespace lht {

// Keeps the top-level `window` out of the maximised state under Wayland;
// on any other platform, or built without Wayland's client library and
// Qt's platform headers, it does nothing.
void keepUnmaximised(QWidget& window);

}  // namespace lht
