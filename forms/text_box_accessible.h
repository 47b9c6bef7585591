// What screen readers are told about a text box (TextBox): the answers
// Qt's own interface gives for a QLineEdit showing its text, so that a box
// is heard as a QLineEdit was: an editable text with its name, its text as
// value, its cursor, selection, characters and their places on the screen.
//
// Two answers are worked out differently, with the same results:
// - the character, word or sentence at, before or after an offset is
//   looked for in a window of some thousand units around it, not in the
//   whole text, so that a screen reader asking about the cursor in a box of
//   a million characters is answered at once;
// - an edit through the interface goes through the box's own edit path
//   (validator, maximum length, undo); a read-only box refuses it.
//
// The box itself tells screen readers of each change of its text, cursor
// and selection, as QLineEdit's control does.
#pragma once

#include <QAccessibleWidget>
#include <QString>

namespace lht {

class TextBox;

class TextBoxAccessible final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
    explicit TextBoxAccessible(TextBox* box);

    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    // The UTF-16 units on either side of an offset that a search for the
    // character, word or sentence there starts with; a search whose answer
    // comes near the window's cut edges is done again on a wider one.
    static constexpr int kReach = 1000;

private:
    TextBox* box() const;
};

}  // namespace lht
