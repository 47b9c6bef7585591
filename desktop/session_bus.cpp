#include "desktop/session_bus.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lht {
namespace {

// Longest wait for a bus that may not answer at all.
constexpr std::chrono::milliseconds kBusAnswerLimit{100};
// A bus daemon's longest line during authentication is some 70 bytes, and
// its answers to Hello and GetId some 100 each.
constexpr qsizetype kLineCap = 4096;
constexpr quint32 kMessageCap = 65536;
// Where a bus that cannot be trusted is replaced: connecting to a file that
// is no socket fails at once (ECONNREFUSED), for libdbus and GLib alike.
constexpr char kNoBus[] = "unix:path=/dev/null";

bool replaced = false;

enum class Verdict { Answers, Untrusted, Unreachable };

// A D-Bus method call to the bus daemon, as libdbus writes it
// (little-endian, no body).
QByteArray busCall(quint32 serial, const char* member) {
    QByteArray m("l\x01\x00\x01", 4);
    const auto u32 = [&m](quint32 v) {
        for (int i = 0; i < 4; ++i) m.append(char((v >> (8 * i)) & 0xff));
    };
    const auto pad = [&m] {
        while (m.size() % 8 != 0) m.append('\0');
    };
    u32(0);  // body length
    u32(serial);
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
    field(3, 's', member);
    const quint32 length = quint32(m.size() - 16);
    for (int i = 0; i < 4; ++i) m[12 + i] = char((length >> (8 * i)) & 0xff);
    pad();
    return m;
}

quint32 readU32(const char* p, bool little) {
    quint32 v = 0;
    for (int i = 0; i < 4; ++i) v |= quint32(uchar(p[little ? i : 3 - i])) << (8 * i);
    return v;
}

// The length of the message at the start of `bytes` once its fixed header
// is there; nothing where the header is not a D-Bus message's.
std::optional<quint32> messageLength(QByteArrayView bytes) {
    const char e = bytes[0];
    if ((e != 'l' && e != 'B') || bytes[3] != 1) return std::nullopt;
    const bool little = e == 'l';
    const quint64 fields = readU32(bytes.data() + 12, little), body = readU32(bytes.data() + 4, little);
    const quint64 total = ((16 + fields + 7) & ~quint64(7)) + body;
    if (total > kMessageCap) return std::nullopt;
    return quint32(total);
}

// The serial a whole method return or error answers; 0 for other messages,
// nothing where its header fields cannot be read.
std::optional<quint32> replySerial(QByteArrayView m) {
    const bool little = m[0] == 'l';
    const uchar type = uchar(m[1]);
    const qsizetype end = 16 + qsizetype(readU32(m.data() + 12, little));
    quint32 serial = 0;
    for (qsizetype at = 16; at < end;) {
        at = (at + 7) & ~qsizetype(7);
        if (at + 3 > end) return std::nullopt;
        const char code = m[at];
        const qsizetype sigLength = uchar(m[at + 1]);
        if (sigLength != 1 || at + 4 > end) return std::nullopt;
        const char sig = m[at + 2];
        at += 4;
        if (sig == 'u' || sig == 's' || sig == 'o') {
            at = (at + 3) & ~qsizetype(3);
            if (at + 4 > end) return std::nullopt;
            const quint32 v = readU32(m.data() + at, little);
            if (code == 5 && sig == 'u') serial = v;
            at += 4 + (sig == 'u' ? 0 : qsizetype(v) + 1);
        } else if (sig == 'g') {
            at += uchar(m[at]) + 2;
        } else {
            return std::nullopt;
        }
        if (at > end) return std::nullopt;
    }
    return type == 2 || type == 3 ? serial : 0;
}

// One conversation with a bus, every step within the deadline.
class Talk {
public:
    enum class Got { Yes, Closed, No };  // No: silence until the deadline, or an answer past the cap

    Talk(int fd, const QDeadlineTimer& deadline) : fd_(fd), deadline_(deadline) {}

    bool send(QByteArrayView bytes) {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n > 0) sent += n;
            else if (n >= 0 || (errno != EINTR && (errno != EAGAIN || !ready(POLLOUT)))) return false;
        }
        return true;
    }

    // One line, without its CRLF.
    Got line(QByteArray& out) {
        for (;;) {
            const qsizetype end = got_.indexOf("\r\n", scanned_);
            if (end >= 0) {
                out = got_.left(end);
                got_.remove(0, end + 2);
                scanned_ = 0;
                return Got::Yes;
            }
            scanned_ = std::max<qsizetype>(0, got_.size() - 1);
            if (got_.size() > kLineCap) return Got::No;
            if (const Got g = more(); g != Got::Yes) return g;
        }
    }

    // One whole message.
    Got message(QByteArray& out) {
        while (got_.size() < 16)
            if (const Got g = more(); g != Got::Yes) return g;
        const std::optional<quint32> length = messageLength(got_);
        if (!length) return Got::No;
        while (got_.size() < qsizetype(*length))
            if (const Got g = more(); g != Got::Yes) return g;
        out = got_.left(*length);
        got_.remove(0, *length);
        return Got::Yes;
    }

private:
    // Waits for the socket to be ready for `events`; false when the time is up.
    bool ready(short events) {
        for (;;) {
            if (deadline_.hasExpired()) return false;
            pollfd p{fd_, events, 0};
            const int n = ::poll(&p, 1, int(std::max<qint64>(1, deadline_.remainingTime())));
            if (n > 0) return true;
            if (n == 0 || errno != EINTR) return false;
        }
    }
    Got more() {
        for (;;) {
            if (!ready(POLLIN)) return Got::No;
            char buffer[512];
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n > 0) {
                got_.append(buffer, n);
                return Got::Yes;
            }
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) return Got::Closed;
        }
    }

    int fd_;
    const QDeadlineTimer& deadline_;
    QByteArray got_;
    qsizetype scanned_ = 0;
};

// DBUS_COOKIE_SHA1's answer to the bus's challenge ("context id challenge",
// hex-encoded), from the user's keyring as libdbus reads it; nothing where
// the keyring holds no such cookie (libdbus then says ERROR).
std::optional<QByteArray> cookieAnswer(const QByteArray& data) {
    const QByteArrayList words = QByteArray::fromHex(data).split(' ');
    if (words.size() != 3 || words[0].isEmpty() || words[0].contains('/') || words[0].startsWith('.'))
        return std::nullopt;
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr) return std::nullopt;
    QFile keyring(QFile::decodeName(found->pw_dir) + QStringLiteral("/.dbus-keyrings/") + QFile::decodeName(words[0]));
    if (!keyring.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArrayList lines = keyring.read(1 << 16).split('\n');
    for (const QByteArray& line : lines) {
        const QByteArrayList fields = line.split(' ');
        if (fields.size() != 3 || fields[0] != words[1]) continue;
        quint32 random[4];
        QRandomGenerator::system()->fillRange(random);
        const QByteArray challenge = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex();
        const QByteArray hash =
            QCryptographicHash::hash(words[2] + ':' + challenge + ':' + fields[2], QCryptographicHash::Sha1).toHex();
        return (challenge + ' ' + hash).toHex();
    }
    return std::nullopt;
}

// Authenticates as libdbus does, says Hello and asks the bus's id: the bus
// answers when each answer comes whole and as a bus daemon gives it.
Verdict askBus(int fd, bool unixFds, const QByteArray& nonce, const QDeadlineTimer& deadline) {
    Talk talk(fd, deadline);
    const QByteArray uid = QByteArray::number(::getuid()).toHex();
    const auto sent = [&](QByteArrayView bytes) { return talk.send(bytes); };
    // A connection the bus closes fails at once in libdbus too.
    if (!nonce.isEmpty() && !sent(nonce)) return Verdict::Answers;
    if (!sent(QByteArray("\0AUTH EXTERNAL ", 15) + uid + "\r\n")) return Verdict::Answers;
    QByteArrayList tried{"EXTERNAL"};
    QByteArray line;
    for (bool cookie = false;;) {
        const Talk::Got got = talk.line(line);
        if (got != Talk::Got::Yes) return got == Talk::Got::Closed ? Verdict::Answers : Verdict::Untrusted;
        if (line.startsWith("OK ") && line.size() == 35 &&
            std::all_of(line.begin() + 3, line.end(), [](char c) { return std::isxdigit(uchar(c)) != 0; }))
            break;
        if (cookie && line.startsWith("DATA ")) {
            const std::optional<QByteArray> answer = cookieAnswer(line.mid(5));
            if (!sent(answer ? "DATA " + *answer + "\r\n" : QByteArray("ERROR\r\n"))) return Verdict::Answers;
            cookie = false;
            continue;
        }
        if (!line.startsWith("REJECTED")) return Verdict::Untrusted;
        // libdbus goes on with the mechanisms the bus names, in its order,
        // and gives up (at once) where none is left that it knows.
        QByteArray next;
        for (const QByteArray& m : line.mid(8).split(' '))
            if ((m == "ANONYMOUS" || m == "DBUS_COOKIE_SHA1") && !tried.contains(m)) {
                next = m;
                break;
            }
        if (next.isEmpty()) return Verdict::Answers;
        tried.append(next);
        cookie = next == "DBUS_COOKIE_SHA1";
        const QByteArray data = cookie ? uid : QByteArray("lianghengtong").toHex();
        if (!sent("AUTH " + next + ' ' + data + "\r\n")) return Verdict::Answers;
    }
    if (unixFds) {
        if (!sent("NEGOTIATE_UNIX_FD\r\n")) return Verdict::Answers;
        const Talk::Got got = talk.line(line);
        if (got != Talk::Got::Yes) return got == Talk::Got::Closed ? Verdict::Answers : Verdict::Untrusted;
        if (line != "AGREE_UNIX_FD" && !line.startsWith("ERROR")) return Verdict::Untrusted;
    }
    // Hello, and one call after it: a bus that answers Hello and then
    // nothing would hold every call after it.
    if (!sent("BEGIN\r\n" + busCall(1, "Hello") + busCall(2, "GetId"))) return Verdict::Answers;
    bool hello = false, id = false;
    while (!hello || !id) {
        QByteArray message;
        const Talk::Got got = talk.message(message);
        if (got != Talk::Got::Yes) return got == Talk::Got::Closed ? Verdict::Answers : Verdict::Untrusted;
        const std::optional<quint32> serial = replySerial(message);
        if (!serial) return Verdict::Untrusted;
        hello = hello || *serial == 1;
        id = id || *serial == 2;
    }
    return Verdict::Answers;
}

// An entry's key=value pairs, %-decoded.
using Pairs = std::vector<std::pair<QByteArray, QByteArray>>;
QByteArray value(const Pairs& pairs, const char* key) {
    for (const auto& [k, v] : pairs)
        if (k == key) return v;
    return {};
}

// Connects without blocking past the deadline; Unreachable where the
// address refuses, Untrusted where the time ran out.
Verdict connectTo(int fd, const sockaddr* address, socklen_t length, const QDeadlineTimer& deadline) {
    while (::connect(fd, address, length) != 0) {
        if (errno == EINTR) continue;
        // A unix listener whose queue is full refuses with EAGAIN for the moment.
        if (errno == EAGAIN) {
            if (deadline.hasExpired()) return Verdict::Untrusted;
            QThread::usleep(1000);
            continue;
        }
        if (errno != EINPROGRESS) return Verdict::Unreachable;
        pollfd p{fd, POLLOUT, 0};
        int n = 0;
        do n = ::poll(&p, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        while (n < 0 && errno == EINTR);
        if (n <= 0) return Verdict::Untrusted;
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
        return error == 0 ? Verdict::Answers : Verdict::Unreachable;
    }
    return Verdict::Answers;
}

Verdict askUnix(const Pairs& pairs, const QDeadlineTimer& deadline) {
    QByteArray path = value(pairs, "path");
    const QByteArray abstract = value(pairs, "abstract");
    if (value(pairs, "runtime") == "yes") path = qgetenv("XDG_RUNTIME_DIR") + "/bus";
    if (path.isEmpty() == abstract.isEmpty()) return Verdict::Unreachable;  // tmpdir=, dir=: a server's only
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    const QByteArray& name = abstract.isEmpty() ? path : abstract;
    const qsizetype at = abstract.isEmpty() ? 0 : 1;  // abstract names start with a nul
    if (at + name.size() >= qsizetype(sizeof a.sun_path)) return Verdict::Unreachable;
    std::memcpy(a.sun_path + at, name.constData(), size_t(name.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(at + name.size()) + (at == 0 ? 1 : 0));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return Verdict::Unreachable;
    Verdict v = connectTo(fd, reinterpret_cast<const sockaddr*>(&a), length, deadline);
    if (v == Verdict::Answers) v = askBus(fd, true, {}, deadline);
    ::close(fd);
    return v;
}

// tcp: and nonce-tcp: each of the host's addresses in turn, as libdbus
// tries them.
Verdict askTcp(const Pairs& pairs, bool withNonce, const QDeadlineTimer& deadline) {
    QByteArray host = value(pairs, "host");
    const QByteArray port = value(pairs, "port"), family = value(pairs, "family");
    if (host.isEmpty()) host = "localhost";
    if (port.isEmpty()) return Verdict::Unreachable;
    QByteArray nonce;
    if (withNonce) {
        QFile file(QFile::decodeName(value(pairs, "noncefile")));
        if (!file.open(QIODevice::ReadOnly)) return Verdict::Unreachable;
        nonce = file.read(16);
        if (nonce.size() != 16) return Verdict::Unreachable;
    }
    addrinfo hints{};
    hints.ai_family = family == "ipv4" ? AF_INET : family == "ipv6" ? AF_INET6 : AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.constData(), port.constData(), &hints, &found) != 0) return Verdict::Unreachable;
    Verdict v = Verdict::Unreachable;
    for (addrinfo* a = found; a != nullptr && v == Verdict::Unreachable; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        v = connectTo(fd, a->ai_addr, a->ai_addrlen, deadline);
        if (v == Verdict::Answers) v = askBus(fd, false, nonce, deadline);
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return v;
}

// unixexec: the program run on one end of a socket pair (its standard
// input and output), as libdbus runs it, and ended after the check.
Verdict askProgram(const Pairs& pairs, const QDeadlineTimer& deadline) {
    const QByteArray path = value(pairs, "path");
    if (path.isEmpty()) return Verdict::Unreachable;
    QByteArrayList args{value(pairs, "argv0").isEmpty() ? path : value(pairs, "argv0")};
    for (int i = 1;; ++i) {
        const QByteArray key = "argv" + QByteArray::number(i);
        const auto it = std::find_if(pairs.begin(), pairs.end(), [&key](const auto& p) { return p.first == key; });
        if (it == pairs.end()) break;
        args.append(it->second);
    }
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return Verdict::Unreachable;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pair[1], 0);
    posix_spawn_file_actions_adddup2(&actions, pair[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // A group of its own, so that what it starts in turn is ended with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t child = -1;
    const int spawned = ::posix_spawnp(&child, path.constData(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    Verdict v = Verdict::Unreachable;
    if (spawned == 0) {
        ::fcntl(pair[0], F_SETFL, ::fcntl(pair[0], F_GETFL) | O_NONBLOCK);
        v = askBus(pair[0], true, {}, deadline);
        ::kill(-child, SIGKILL);
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    }
    ::close(pair[0]);
    return v;
}

// What libdbus connects to where DBUS_SESSION_BUS_ADDRESS is unset or
// empty: the user's bus in the runtime folder, where it is a socket of
// this user's, else autolaunch:.
QByteArray fallbackAddress() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat s {};
    if (!runtime.isEmpty()) {
        const QByteArray path = runtime + "/bus";
        if (::stat(path.constData(), &s) == 0 && S_ISSOCK(s.st_mode) && s.st_uid == ::getuid())
            return "unix:path=" + path.toPercentEncoding("/-_.");
    }
    return "autolaunch:";
}

// The address as one short line: printable ASCII, cut where it is long.
QByteArray shown(const QByteArray& address) {
    QByteArray s = address.left(60);
    for (char& c : s)
        if (uchar(c) < 0x20 || uchar(c) > 0x7e) c = '?';
    return address.size() > s.size() ? s + "..." : s;
}

}  // namespace

bool sessionBusAnswers(QByteArrayView address, std::chrono::milliseconds within) {
    const QDeadlineTimer deadline(within);
    // libdbus tries the entries in turn; the first that connects decides.
    for (const QByteArray& entry : address.toByteArray().split(';')) {
        if (entry.isEmpty()) continue;
        const qsizetype colon = entry.indexOf(':');
        if (colon < 0) return true;  // a malformed address: libdbus fails at once
        const QByteArray method = entry.left(colon);
        Pairs pairs;
        for (const QByteArray& pair : entry.mid(colon + 1).split(',')) {
            const qsizetype eq = pair.indexOf('=');
            if (eq > 0) pairs.emplace_back(pair.left(eq), QByteArray::fromPercentEncoding(pair.mid(eq + 1)));
        }
        Verdict v = Verdict::Unreachable;
        if (method == "unix") v = askUnix(pairs, deadline);
        else if (method == "tcp" || method == "nonce-tcp") v = askTcp(pairs, method == "nonce-tcp", deadline);
        else if (method == "unixexec") v = askProgram(pairs, deadline);
        else if (method == "autolaunch") v = Verdict::Untrusted;
        if (v != Verdict::Unreachable) return v == Verdict::Answers;
    }
    return true;  // none reachable: libdbus fails at once
}

void replaceSilentSessionBus() {
    const QByteArray named = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray address = named.isEmpty() ? fallbackAddress() : named;
    if (sessionBusAnswers(address, kBusAnswerLimit)) {
        if (named.isEmpty() && address.startsWith("unix:")) qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return;
    }
    if (!named.isEmpty() || address.startsWith("unix:"))
        std::fprintf(stderr, "量衡通: the session bus (%s) does not answer; going on without it\n",
                     shown(address).constData());
    qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBus);
    replaced = true;
}

bool sessionBusReplaced() { return replaced; }

}  // namespace lht
