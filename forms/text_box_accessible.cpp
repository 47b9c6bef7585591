#include "forms/text_box_accessible.h"

#include <QFontMetrics>
#include <QTextBoundaryFinder>
#include <QValidator>
#include <algorithm>

#include "forms/text_box.h"

namespace lht {
namespace {

// An answer's place: start and end offsets, -1 and -1 for none.
struct Span {
    int start = -1;
    int end = -1;
};

QTextBoundaryFinder::BoundaryType finderType(QAccessible::TextBoundaryType type) {
    switch (type) {
    case QAccessible::WordBoundary: return QTextBoundaryFinder::Word;
    case QAccessible::SentenceBoundary: return QTextBoundaryFinder::Sentence;
    default: return QTextBoundaryFinder::Grapheme;
    }
}

bool isItemEdge(const QTextBoundaryFinder& finder) {
    return (finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)) != 0;
}

// The searches of Qt's default text interface, on `text` (a window of the
// box's text or all of it), offsets relative to it. `offset` is in range.
Span itemBefore(QTextBoundaryFinder& finder, int offset) {
    finder.setPosition(offset);
    do {
        if (isItemEdge(finder)) break;
    } while (finder.toPreviousBoundary() > 0);
    Span s;
    s.end = int(finder.position());
    while (finder.toPreviousBoundary() > 0) {
        if (isItemEdge(finder)) break;
    }
    s.start = int(finder.position());
    return s;
}

Span itemAfter(QTextBoundaryFinder& finder, int offset, int length) {
    finder.setPosition(offset);
    const auto next = [&] {
        while (true) {
            const qsizetype toNext = finder.toNextBoundary();
            if (isItemEdge(finder)) break;
            if (toNext < 0 || toNext >= length) break;
        }
        return int(finder.position());
    };
    Span s;
    s.start = next();
    s.end = next();
    if (s.start == -1 || s.end == -1 || s.start == s.end) s = Span{};
    return s;
}

Span itemAt(QTextBoundaryFinder& finder, int offset, int length) {
    finder.setPosition(offset);
    do {
        if (isItemEdge(finder)) break;
    } while (finder.toPreviousBoundary() > 0);
    Span s;
    s.start = int(finder.position());
    // Qt's own loop runs on past the end, for ever, where the item found
    // starts at the end (a word or sentence asked for at the end of a text
    // that ends with one): the end is where it stops.
    s.end = length;
    while (s.start < length) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0 || next >= length) break;
        if (isItemEdge(finder)) {
            s.end = int(next);
            break;
        }
    }
    return s;
}

enum class Where { Before, At, After };

// The character, word or sentence before, at or after `offset` in `text`,
// as Qt's default interface finds it in the whole text. The search runs on
// a window around the offset; an answer within kMargin units of a cut edge
// (where the window's own start or end stands in for the text's) is looked
// for again on a window four times as wide, up to the whole text. A window
// never starts or ends inside a surrogate pair.
Span findItem(const QString& text, int offset, QAccessible::TextBoundaryType type, Where where) {
    constexpr int kMargin = 128;
    const int length = int(text.size());
    for (qsizetype reach = TextBoxAccessible::kReach;; reach *= 4) {
        int from = int(std::max<qsizetype>(0, offset - reach));
        int to = int(std::min<qsizetype>(length, offset + reach));
        if (from > 0 && text.at(from).isLowSurrogate()) --from;
        if (to < length && text.at(to).isLowSurrogate()) ++to;
        const int size = to - from;
        QTextBoundaryFinder finder(finderType(type), QStringView(text).mid(from, size));
        Span s;
        switch (where) {
        case Where::Before: s = itemBefore(finder, offset - from); break;
        case Where::At: s = itemAt(finder, offset - from, size); break;
        case Where::After: s = itemAfter(finder, offset - from, size); break;
        }
        const auto clear = [&](int p) {
            return p < 0 || ((from == 0 || p >= kMargin) && (to == length || p <= size - kMargin));
        };
        if ((from == 0 && to == length) || (clear(s.start) && clear(s.end))) {
            if (s.start >= 0) s.start += from;
            if (s.end >= 0) s.end += from;
            return s;
        }
    }
}

// Qt's line search of its default interface: lines end after a line feed
// (-1 before, 0 at, 1 after the line of `offset`). A box's line is
// normally its whole text.
Span findLine(int beforeAtAfter, const QString& text, int offset) {
    const int length = int(text.size());
    if (beforeAtAfter == 1) {
        offset = int(text.indexOf(QChar::LineFeed, std::min(offset, length - 1)));
        if (offset < 0) return {};
        ++offset;
    } else if (beforeAtAfter == -1) {
        offset = int(text.lastIndexOf(QChar::LineFeed, std::max(offset - 1, 0)));
        if (offset < 0) return {};
    }
    Span s;
    if (offset > 0) s.start = int(text.lastIndexOf(QChar::LineFeed, offset - 1));
    ++s.start;
    s.end = int(text.indexOf(QChar::LineFeed, std::min(offset, length - 1))) + 1;
    if (s.end <= 0 || s.end > length) s.end = length;
    return s;
}

QString spanText(const QString& text, Span s, int* startOffset, int* endOffset) {
    *startOffset = s.start;
    *endOffset = s.end;
    if (s.start < 0) return QString();
    return text.mid(s.start, s.end - s.start);
}

}  // namespace

TextBoxAccessible::TextBoxAccessible(TextBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {
    addControllingSignal(QStringLiteral("textChanged(QString)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

TextBox* TextBoxAccessible::box() const { return static_cast<TextBox*>(widget()); }

QString TextBoxAccessible::text(QAccessible::Text t) const {
    QString s;
    if (t == QAccessible::Value) s = box()->text();
    if (s.isEmpty()) s = QAccessibleWidget::text(t);
    return s;
}

void TextBoxAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    QString value = text;
    if (const QValidator* v = box()->validator()) {
        int pos = 0;
        if (v->validate(value, pos) != QValidator::Acceptable) return;
    }
    box()->setText(value);
}

// As Qt's line edit: editable whether read-only or not.
QAccessible::State TextBoxAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.editable = true;
    s.readOnly = box()->isReadOnly();
    s.selectableText = true;
    return s;
}

void* TextBoxAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void TextBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0) return;
    *startOffset = box()->selectionStart();
    *endOffset = *startOffset + box()->selectionLength();
}

int TextBoxAccessible::selectionCount() const { return box()->hasSelectedText() ? 1 : 0; }

void TextBoxAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void TextBoxAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) box()->deselect();
}

void TextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0) box()->setSelection(startOffset, endOffset - startOffset);
}

int TextBoxAccessible::cursorPosition() const { return box()->cursorPosition(); }

void TextBoxAccessible::setCursorPosition(int position) { box()->setCursorPosition(position); }

QString TextBoxAccessible::text(int startOffset, int endOffset) const {
    if (startOffset > endOffset) return QString();
    return box()->text().mid(startOffset, endOffset - startOffset);
}

QString TextBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const {
    const QString& text = box()->text();
    if (offset == -2) offset = cursorPosition();
    if (offset == -1) offset = int(text.size());
    *startOffset = *endOffset = -1;
    if (text.isEmpty() || offset <= 0 || offset > text.size()) return QString();
    switch (boundaryType) {
    case QAccessible::NoBoundary: return QString();
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: return spanText(text, findLine(-1, text, offset), startOffset, endOffset);
    default: return spanText(text, findItem(text, offset, boundaryType, Where::Before), startOffset, endOffset);
    }
}

QString TextBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                           int* endOffset) const {
    const QString& text = box()->text();
    if (offset == -2) offset = cursorPosition();
    if (offset == -1) offset = int(text.size());
    *startOffset = *endOffset = -1;
    if (text.isEmpty() || offset < 0 || offset >= text.size()) return QString();
    switch (boundaryType) {
    case QAccessible::NoBoundary: return QString();
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: return spanText(text, findLine(1, text, offset), startOffset, endOffset);
    default: return spanText(text, findItem(text, offset, boundaryType, Where::After), startOffset, endOffset);
    }
}

QString TextBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                        int* endOffset) const {
    const QString& text = box()->text();
    if (offset == -2) offset = cursorPosition();
    if (offset == -1) offset = int(text.size());
    *startOffset = *endOffset = -1;
    if (text.isEmpty() || offset < 0 || offset > text.size()) return QString();
    if (offset == text.size() && boundaryType == QAccessible::CharBoundary) return QString();
    switch (boundaryType) {
    case QAccessible::NoBoundary: return spanText(text, Span{0, int(text.size())}, startOffset, endOffset);
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary: return spanText(text, findLine(0, text, offset), startOffset, endOffset);
    default: return spanText(text, findItem(text, offset, boundaryType, Where::At), startOffset, endOffset);
    }
}

int TextBoxAccessible::characterCount() const { return int(box()->text().size()); }

// Where the box draws the character, on the screen: the box lays out only
// the characters around its cursor, and has no place for the others.
QRect TextBoxAccessible::characterRect(int offset) const {
    if (offset < 0 || offset >= box()->text().size()) return QRect();
    const QRect r = box()->characterRect(offset);
    if (r.isEmpty()) return QRect();
    return QRect(box()->mapToGlobal(r.topLeft()), r.size());
}

int TextBoxAccessible::offsetAtPoint(const QPoint& point) const {
    return box()->positionAt(box()->mapFromGlobal(point));
}

void TextBoxAccessible::scrollToSubstring(int startIndex, int endIndex) {
    box()->setCursorPosition(endIndex);
    box()->setCursorPosition(startIndex);
}

QString TextBoxAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = offset;
    return QString();
}

// The edits select the range and insert as typing does: one undo step, the
// validator and the maximum length applied.
void TextBoxAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, QString()); }

void TextBoxAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void TextBoxAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    TextBox* b = box();
    if (b->isReadOnly()) return;
    const int length = int(b->text().size());
    const int from = std::clamp(std::min(startOffset, endOffset), 0, length);
    const int to = std::clamp(std::max(startOffset, endOffset), 0, length);
    if (from == to && text.isEmpty()) return;
    b->setSelection(from, to - from);
    b->insert(text);
}

}  // namespace lht
