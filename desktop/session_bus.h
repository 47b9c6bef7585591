// The session bus, checked before Qt connects to it: a bus that accepts the
// connection and never answers would hold the program up.
#pragma once

#include <QByteArrayView>
#include <chrono>

namespace lht {

// Whether the session bus at a D-Bus address ("unix:path=/run/user/1000/bus",
// "unix:abstract=...", several joined by ";") answers within the time given:
// it is connected to, asked to authenticate and sent Hello, without ever
// blocking past the time. Anything that answers counts, an error or a
// closed connection too (libdbus then fails at once by itself), and so
// does an address where nothing listens (libdbus tries the next one, as
// this does); only silence until the time is up is false. Addresses of other transports
// (tcp:, unixexec:, ...) are taken as answering: they are not checked.
bool sessionBusAnswers(QByteArrayView address, std::chrono::milliseconds within);

// Call before the application object is made. Where DBUS_SESSION_BUS_ADDRESS
// names a bus that does not answer within 100 ms (one that accepts the
// connection and never answers would keep QtDBus, and with it Qt's
// accessibility on the first widget made, waiting for ever), says so on
// stderr and empties the variable for this process, so that nothing in it
// waits on that bus.
void dropSilentSessionBus();

}  // namespace lht
