// The window's text boxes: an edit control of the program's own.
#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>
#include <memory>

class QMenu;
class QStyleOptionFrame;
class QValidator;

namespace lht {

// A one-line text box that holds any text a user pastes, a million
// characters included, and answers every key, click, paste and blink at
// once. QLineEdit lays out and shapes its whole line at each change of its
// text (some 80 ms for a million digits, 330 ms for mixed scripts); this box
// lays out only the characters around its cursor, enough to fill the view
// on either side, and keeps its scroll as the screen position of a
// character boundary rather than as a distance from the text's start. A
// text that fits in that reach is laid out whole and drawn, scrolled and
// edited as QLineEdit draws, scrolls and edits it, pixel for pixel.
//
// Its interface is the part of QLineEdit's that the window uses, with the
// same meanings; positions are UTF-16 indexes into the whole text.
class TextBox final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
public:
    explicit TextBox(QWidget* parent = nullptr);
    ~TextBox() override;

    // The UTF-16 units laid out on either side of the cursor, for each
    // pixel of the view's width: the narrowest characters drawn take more
    // than a quarter of a pixel. A text within that reach is laid out whole.
    static constexpr int kUnitsPerPixel = 4;

    const QString& text() const;
    // Replaces the whole text, the cursor at its end, the undo history
    // cleared (as QLineEdit::setText).
    void setText(const QString& text);
    void clear();
    // Inserts as typing does: the selection replaced, the validator and the
    // maximum length applied, one undo step.
    void insert(const QString& text);

    int cursorPosition() const;
    void setCursorPosition(int position);
    void setSelection(int start, int length);
    bool hasSelectedText() const;
    QString selectedText() const;
    int selectionStart() const;  // -1 without a selection
    int selectionEnd() const;    // -1 without a selection
    int selectionLength() const;
    void selectAll();
    void deselect();

    int maxLength() const;
    void setMaxLength(int length);
    const QValidator* validator() const;
    void setValidator(const QValidator* validator);
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    Qt::Alignment alignment() const;
    void setAlignment(Qt::Alignment alignment);
    QMargins textMargins() const;
    void setTextMargins(const QMargins& margins);
    void setTextMargins(int left, int top, int right, int bottom);

    bool isUndoAvailable() const;
    bool isRedoAvailable() const;
    void undo();
    void redo();
    void copy() const;
    void cut();
    void paste();

    // Where the character at `position` is drawn, in the box's coordinates
    // (empty where it lies outside what is laid out), and the position
    // nearest a point; for screen readers and input methods. Only the
    // characters around the cursor are laid out for either.
    QRect characterRect(int position) const;
    int positionAt(const QPoint& point) const;
    QRect cursorRect() const;

    // QLineEdit's context menu (its entries translated as Qt translates
    // them), for this box.
    QMenu* createStandardContextMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    void textChanged(const QString& text);
    void textEdited(const QString& text);
    void cursorPositionChanged(int oldPosition, int newPosition);
    void selectionChanged();
    void returnPressed();
    void editingFinished();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void initStyleOption(QStyleOptionFrame* option) const;
    struct Private;
    std::unique_ptr<Private> d_;
};

}  // namespace lht
