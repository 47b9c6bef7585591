// The text fields of the window's lists.
#pragma once

#include <QLineEdit>

namespace lht {

// A line edit that holds any text a user pastes, a million characters
// included, and still answers at once. QLineEdit draws its whole line at
// every paint, a cursor blink included (some 90 ms for a million digits,
// 800 ms for mixed scripts); this box draws only the characters that lie in
// its view. Its text, selection, cursor, clipboard and accessibility are
// QLineEdit's own and cover the whole text. Texts up to kDrawnWhole UTF-16
// units, and texts with right-to-left characters (whose visual order needs
// the whole line), are drawn by QLineEdit itself.
class ListField final : public QLineEdit {
    Q_OBJECT
public:
    explicit ListField(QWidget* parent = nullptr);

    static constexpr qsizetype kDrawnWhole = 4096;
    // Whether a long text is drawn in part at all (not on Windows).
#ifdef Q_OS_WIN
    static constexpr bool kDrawsInPart = false;
#else
    static constexpr bool kDrawsInPart = true;
#endif

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintVisiblePart();
    bool rightToLeft_ = false;
};

}  // namespace lht
