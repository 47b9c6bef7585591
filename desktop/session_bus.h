// The session bus, checked before Qt connects to it: a bus that accepts the
// connection and then falls silent would hold the program up (QtDBus and
// Qt's accessibility wait up to 25 s for each answer they block on).
#pragma once

#include <QByteArrayView>
#include <chrono>

namespace lht {

// Whether libdbus, connecting to a D-Bus address as a client does
// ("unix:path=/run/user/1000/bus", "unix:abstract=...", "tcp:host=...,port=...",
// "nonce-tcp:...,noncefile=...", "unixexec:path=...", several joined by ";"),
// reaches a bus that answers within the time given, or fails at once. The
// first entry that connects is talked to as libdbus talks to it: the nonce
// of nonce-tcp, AUTH (EXTERNAL, then ANONYMOUS or DBUS_COOKIE_SHA1 where the
// bus rejects it), NEGOTIATE_UNIX_FD on unix sockets, BEGIN, Hello and one
// more call; each answer has to be what a bus daemon says, in full, before
// the time is up. A unixexec: program is run for the check and ended after
// it. Entries where nothing listens are passed over, as libdbus passes them.
// False on silence, on an answer a bus daemon would not give (libdbus may
// then wait), on an answer that never ends, and for autolaunch: (which
// starts a bus through X11 and cannot be checked without starting one);
// true where every entry fails at once or the bus closes the connection.
bool sessionBusAnswers(QByteArrayView address, std::chrono::milliseconds within);

// Call before the application object is made. Checks, within 100 ms, the
// bus libdbus would connect to: DBUS_SESSION_BUS_ADDRESS, or where that is
// unset or empty what libdbus then takes ($XDG_RUNTIME_DIR/bus, else
// autolaunch:). A bus that does not answer is replaced, for the whole
// process (QtDBus, Qt's accessibility bridge, GLib where it is loaded), by
// an address that fails at once, said in one short line on stderr (nothing
// is said where no bus was named at all). A bus found at $XDG_RUNTIME_DIR/bus
// that answers is named in the variable, so that nothing looks again.
void replaceSilentSessionBus();

// Whether replaceSilentSessionBus() has replaced the bus: nothing in the
// process can reach one.
bool sessionBusReplaced();

}  // namespace lht
