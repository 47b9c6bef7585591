// A desktop's settings file, read without ever waiting on it.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace lht {

// The first `cap` bytes of a settings file, without blocking: nothing where
// the path is not a regular file (a FIFO, a device, a folder), is missing
// or cannot be read. A longer file's last line, cut by the cap, is dropped.
std::optional<QByteArray> readSettingsFile(const QString& path, qsizetype cap);
// GTK's own settings.ini is a few hundred bytes.
constexpr qsizetype kSettingsFileCap = qsizetype(64) * 1024;

}  // namespace lht
