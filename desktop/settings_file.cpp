#include "desktop/settings_file.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lht {

std::optional<QByteArray> readSettingsFile(const QString& path, qsizetype cap) {
    const QByteArray name = QFile::encodeName(path);
    // A FIFO or a device is never opened: opening a FIFO waits for a writer.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // Non-blocking all the same, should it have been replaced since.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    QByteArray data;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        data.resize(cap + 1);
        qsizetype got = 0;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, size_t(data.size() - got));
            if (n > 0) got += n;
            else if (n == 0 || errno != EINTR) break;
        }
        data.truncate(got);
        if (got > cap) data.truncate(data.lastIndexOf('\n', cap - 1) + 1);
    } else {
        ::close(fd);
        return std::nullopt;
    }
    ::close(fd);
    return data;
}

}  // namespace lht
