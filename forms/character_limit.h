// Keeps a box to at most `limit` characters, counted as code points: a
// character outside the Basic Multilingual Plane (two UTF-16 units, as an
// emoji) is kept whole or not at all, where QLineEdit's own maximum length
// counts units and keeps half of it. What is typed or pasted beyond the
// limit is cut from the end of the insertion, as that maximum length does.
//   "202" and "😀" typed    -> "202😀"
//   "2024" and "😀" typed   -> "2024"
//   "20😀24" pasted         -> "20😀2"
#pragma once

#include <QValidator>

namespace lht {

class CharacterLimit final : public QValidator {
public:
    CharacterLimit(qsizetype limit, QObject* parent) : QValidator(parent), limit_(limit) {}

    State validate(QString& text, int& pos) const override;

private:
    qsizetype limit_;
};

}  // namespace lht
