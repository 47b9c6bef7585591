// Whether the program has a display to open its window on, said in Chinese
// where it has none, before Qt is started.
#pragma once

#include <string>

namespace lht {

// Call first in main(), before the application object is made. Returns
// false, having said so on stderr, where neither DISPLAY nor
// WAYLAND_DISPLAY names a display (empty counts as unset) and
// QT_QPA_PLATFORM names no platform; the caller then exits with status 1.
// Otherwise a display that Qt then cannot open (a stale DISPLAY after a
// closed ssh -X, an X server that refuses the connection, a Wayland socket
// that is gone, QT_QPA_PLATFORM=xcb with no X server: whatever platform or
// fallback list Qt tries) ends the program the same way, saying which
// display it could not open, where Qt would print its own advice to
// reinstall and abort (Qt's messages while it starts its platform are held
// until it has one, and dropped where it has none). Costs nothing while the
// display opens: Qt's failure to start any platform is taken where Qt
// reports it (the fatal message of the application object's start), not
// foreseen by opening the display twice.
bool checkDisplay();

// A text of the environment or the display as it may be printed in a
// message: printable ASCII (anything else a '?'), cut after 40 characters
// with "..." where longer.
std::string printableCut(std::string text);

}  // namespace lht
