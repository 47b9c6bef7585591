#include "forms/character_limit.h"

namespace lht {
namespace {

// UTF-16 units less one for each whole surrogate pair.
qsizetype characters(const QString& text) {
    qsizetype n = text.size();
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) --n;
    return n;
}

}  // namespace

QValidator::State CharacterLimit::validate(QString& text, int& pos) const {
    qsizetype excess = characters(text) - limit_;
    if (excess <= 0) return Acceptable;
    // The insertion ends at the cursor: back from there by `excess`
    // characters (never into a pair), else from the end of the text.
    qsizetype end = pos > 0 ? pos : text.size();
    qsizetype start = end;
    for (; excess > 0 && start > 0; --excess)
        start -= start >= 2 && text[start - 1].isLowSurrogate() && text[start - 2].isHighSurrogate() ? 2 : 1;
    text.remove(start, end - start);
    pos = static_cast<int>(start);
    return Acceptable;
}

}  // namespace lht
