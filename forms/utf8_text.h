// The window's texts to and from the core's UTF-8 strings, and their heads.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

namespace lht {

inline std::string toUtf8Text(const QString& s) { return s.toStdString(); }

// The first `characters` characters of a text as UTF-8; a surrogate pair is
// one character and is never split. A long paste is not converted whole
// where only its start can matter.
inline std::string utf8Head(const QString& s, std::size_t characters) {
    qsizetype units = 0;
    for (std::size_t c = 0; c < characters && units < s.size(); ++c)
        units += s[units].isHighSurrogate() && units + 1 < s.size() && s[units + 1].isLowSurrogate() ? 2 : 1;
    return s.left(units).toStdString();
}

// At most the first `units` UTF-16 units of a text, a surrogate pair kept
// whole or left out.
inline QString wholeCharactersHead(const QString& s, qsizetype units) {
    if (units >= s.size()) return s;
    if (units > 0 && s[units - 1].isHighSurrogate()) --units;
    return s.left(units);
}

inline QString toQString(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace lht
