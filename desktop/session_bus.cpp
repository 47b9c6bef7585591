#include "desktop/session_bus.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QThread>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace lht {
namespace {

// Longest wait for a bus that may not answer at all.
constexpr std::chrono::milliseconds kBusAnswerLimit{100};

// D-Bus Hello, the first call on a bus connection, as libdbus sends it
// (little-endian, serial 1, no body).
QByteArray helloMessage() {
    QByteArray m("l\x01\x00\x01", 4);
    const auto u32 = [&m](quint32 v) {
        for (int i = 0; i < 4; ++i) m.append(char((v >> (8 * i)) & 0xff));
    };
    const auto pad = [&m] {
        while (m.size() % 8 != 0) m.append('\0');
    };
    u32(0);  // body length
    u32(1);  // serial
    u32(0);  // header fields' length, set below
    const auto field = [&](char code, char type, const char* value) {
        pad();
        m.append(code).append('\x01').append(type).append('\0');
        u32(quint32(std::strlen(value)));
        m.append(value).append('\0');
    };
    field(1, 'o', "/org/freedesktop/DBus");
    field(6, 's', "org.freedesktop.DBus");
    field(2, 's', "org.freedesktop.DBus");
    field(3, 's', "Hello");
    const quint32 length = quint32(m.size() - 16);
    for (int i = 0; i < 4; ++i) m[12 + i] = char((length >> (8 * i)) & 0xff);
    pad();
    return m;
}

// One unix socket address of a D-Bus address list, or nothing where the
// entry is of another transport. Values are %-escaped.
std::optional<sockaddr_un> unixSocket(QByteArrayView entry, socklen_t& length) {
    if (!entry.startsWith("unix:")) return std::nullopt;
    for (const QByteArray& pair : entry.sliced(5).toByteArray().split(',')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = pair.left(eq);
        if (eq < 0 || (key != "path" && key != "abstract")) continue;
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(eq + 1));
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        const qsizetype at = key == "abstract" ? 1 : 0;  // abstract names start with a nul
        if (value.isEmpty() || at + value.size() >= qsizetype(sizeof a.sun_path)) return std::nullopt;
        std::memcpy(a.sun_path + at, value.constData(), size_t(value.size()));
        length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(at + value.size()) + (at == 0 ? 1 : 0));
        return a;
    }
    return std::nullopt;
}

// Unreachable: nothing listens there, and libdbus tries the next address.
enum class BusAnswer { Answers, Silent, Unreachable };

// Authenticates as this user and says Hello; any bytes back are an answer.
BusAnswer askBus(const sockaddr_un& address, socklen_t length, const QDeadlineTimer& deadline) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return BusAnswer::Unreachable;
    const auto done = [fd](BusAnswer a) {
        ::close(fd);
        return a;
    };
    // Waits for the socket to be ready for `events`; false when the time is up.
    const auto ready = [&](short events) {
        for (;;) {
            pollfd p{fd, events, 0};
            const int n = ::poll(&p, 1, int(deadline.remainingTime()));
            if (n > 0) return true;
            if (n == 0 || errno != EINTR) return false;
        }
    };
    // A listener whose queue is full refuses a non-blocking connect with
    // EAGAIN for the moment (a blocking one would wait): tried again.
    while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return done(BusAnswer::Unreachable);
        if (deadline.hasExpired()) return done(BusAnswer::Silent);
        QThread::usleep(1000);
    }
    const auto send = [&](const QByteArray& bytes) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n > 0) sent += n;
            else if (n < 0 && errno == EAGAIN && ready(POLLOUT)) continue;
            else return false;
        }
        return true;
    };
    // Reads until `enough` says the bytes so far suffice; false on silence
    // until the deadline, or when the bus closes the connection.
    QByteArray got;
    const auto receive = [&](const std::function<bool(const QByteArray&)>& enough) {
        while (!enough(got)) {
            if (!ready(POLLIN)) return false;
            char buffer[512];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) got.append(buffer, n);
            else if (n == 0 || (errno != EAGAIN && errno != EINTR)) return false;
        }
        return true;
    };
    const QByteArray uid = QByteArray::number(::getuid()).toHex();
    if (!send(QByteArray("\0AUTH EXTERNAL ", 15) + uid + "\r\n")) return done(BusAnswer::Answers);
    if (!receive([](const QByteArray& b) { return b.contains("\r\n"); }))
        return done(deadline.hasExpired() ? BusAnswer::Silent : BusAnswer::Answers);
    // Another mechanism asked for, or an error: the bus answers, libdbus goes on from there.
    if (!got.startsWith("OK ")) return done(BusAnswer::Answers);
    got.clear();
    if (!send(QByteArray("BEGIN\r\n") + helloMessage())) return done(BusAnswer::Answers);
    // A message's fixed header is 16 bytes.
    if (!receive([](const QByteArray& b) { return b.size() >= 16; }))
        return done(deadline.hasExpired() ? BusAnswer::Silent : BusAnswer::Answers);
    return done(BusAnswer::Answers);
}

}  // namespace

bool sessionBusAnswers(QByteArrayView address, std::chrono::milliseconds within) {
    const QDeadlineTimer deadline(within);
    // libdbus tries the entries in turn; the first it reaches decides.
    for (const QByteArray& entry : address.toByteArray().split(';')) {
        socklen_t length = 0;
        const std::optional<sockaddr_un> local = unixSocket(entry, length);
        if (!local) {
            if (entry.isEmpty()) continue;
            return true;
        }
        const BusAnswer answer = askBus(*local, length, deadline);
        if (answer != BusAnswer::Unreachable) return answer == BusAnswer::Answers;
    }
    return true;  // none reachable: libdbus fails at once
}

void dropSilentSessionBus() {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (address.isEmpty() || sessionBusAnswers(address, kBusAnswerLimit)) return;
    std::fprintf(stderr, "量衡通: the session bus (%s) does not answer; going on without it\n", address.constData());
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray());
}

}  // namespace lht
