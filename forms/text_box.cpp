/*
 * A one-line text editor that behaves much like QLineEdit but lays out just a part of a long text
 * around the cursor, so that the cost of a key does not grow with a layout of the whole. Events
 * and public calls lead to Private, which holds the text, cursor, selection, undo history and
 * scroll. Edits record commands and set dirty flags; finishChange() then validates, rolls back if
 * need be, and emits the signals. Painting, hit testing and cursor rectangles start from place(),
 * which refreshes the part and settles the scroll. Whoever changes the text must invalidate the
 * part.
 */
#include "forms/text_box.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBasicTimer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QValidator>
#include <QVariant>
#include <algorithm>
#include <initializer_list>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformtheme.h>
#include <vector>

namespace lht {
namespace {

// QLineEdit's own margins around its line, in pixels.
constexpr int kVerticalMargin = 1;
constexpr int kHorizontalMargin = 2;

// The most UTF-16 units handed to an input method as the text around the
// cursor, or as the selection: it reads words near the cursor, and a million
// characters copied at each key would cost more than the key.
constexpr int kInputMethodWindow = 1000;

// The longest selection offered as the X primary selection at each key and
// click. QClipboard cannot offer it only when asked, and past this the copy
// is no longer free.
constexpr int kPrimarySelectionLimit = 4 * 1024 * 1024;

// The kinds of edit kept in the undo history. Their order is QLineEdit's:
// undo and redo step over runs of one kind, and the kinds from
// RemoveSelection on are taken together with their neighbours.
enum class Kind { Separator, Insert, Remove, Delete, RemoveSelection, DeleteSelection, SetSelection };

// Compares by enum order, so where a new kind is inserted in the enum decides how undo and redo
// group it.
bool simple(Kind k) { return k < Kind::RemoveSelection; }

// One edit: `text` inserted or removed at `pos` (a run of characters of one
// kind, in text order), or for SetSelection and Separator the cursor and
// selection to come back to.
struct Command {
    Kind kind;
    int pos;
    QString text;
    int selStart = 0;
    int selEnd = 0;
};

// Tab is left alone. Each character matched is one UTF-16 unit and is replaced by one space, so
// positions in the shown text and in the real text stay equal.
bool isControlShownAsSpace(QChar c) {
    return (c.unicode() < 0x20 && c.unicode() != 0x09) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Whether a key's text is typed into the box, as QLineEdit decides it.
bool isAcceptableInput(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty()) return false;
    const QChar c = text.at(0);
    // Format characters, such as joiners and direction marks, are not printable, and they are
    // tested before the modifiers so that one typed with Ctrl+Shift still goes in.
    if (c.category() == QChar::Other_Format) return true;
    // The modifiers are compared exactly: Ctrl+Alt, as which AltGr can arrive, equals neither
    // combination and goes on to the tests below.
    if (event->modifiers() == Qt::ControlModifier || event->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    if (c.isPrint()) return true;
    if (c.category() == QChar::Other_PrivateUse) return true;
    // A character above U+FFFF comes as two units, and the first half alone is not printable, so
    // the pair is recognised here.
    if (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()) return true;
    return false;
}

QString withShortcut(const QString& label, QKeySequence::StandardKey key) {
    if (!QGuiApplication::styleHints()->showShortcutsInContextMenus()) return label;
    // QMenu shows what follows the tab in its shortcut column, as text; it binds no key.
    return label + u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
}

}  // namespace

// The state and the editing logic behind the widget `q`. Positions are indexes of UTF-16 units in
// `text`, from 0 to size(), and selStart is kept no greater than selEnd. Positions in the layout
// are different: they count from part.from and have the preedit string inserted at the cursor.
struct TextBox::Private {
    explicit Private(TextBox* q) : q(q) {}
    TextBox* q;

    QString text;
    // With a selection the cursor normally stands at one of its ends, and moveCursor() takes the
    // other end as the anchor.
    int cursor = 0;
    int selStart = 0;  // the selection is [selStart, selEnd) when they differ
    int selEnd = 0;
    int lastCursor = -1;  // the cursor last announced (none yet, as QLineEdit)
    int maxLength = 32767;
    // Not owned: the pointer is just stored, so the validator must live as long as it is set here.
    const QValidator* validator = nullptr;
    bool readOnly = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QMargins margins;

    std::vector<Command> history;
    // Commands before this index can be undone, those from it on can be redone. A new command
    // first drops the ones that could be redone.
    int undoState = 0;
    // A request for a Separator, which addCommand() writes with the next command. Asking several
    // times in a row, as repeated cursor moves do, thus leaves one at most.
    bool separator = false;
    // Set by the edits and turned into signals later by finishChange(), so that an edit of several
    // steps, such as typing over a selection, is announced once.
    bool textDirty = false;
    bool selDirty = false;
    bool validInput = true;
    bool edited = false;  // since editingFinished was last emitted

    // The platform's keys: with Windows's, an arrow key steps off a
    // selection by one character rather than to its end.
    bool windowsKeys = [] {
        const QPlatformTheme* theme = QGuiApplicationPrivate::platformTheme();
        return !theme ||
               theme->themeHint(QPlatformTheme::KeyboardScheme).toInt() == QPlatformTheme::WindowsKeyboardScheme;
    }();

    // The string an input method is still composing. It is drawn at the cursor but is not in
    // `text`, so it is neither validated nor undone.
    QString preedit;
    int preeditCursor = 0;
    bool hideCursor = false;
    // Their starts are counted in `text` positions, with the cursor already added; ensurePart()
    // takes off part.from to get layout positions.
    QList<QTextLayout::FormatRange> preeditFormats;

    bool cursorVisible = false;
    bool blinkEnabled = false;
    bool blinkStatus = false;  // on from the first focus or key
    int blinkTimer = 0;
    QBasicTimer tripleClickTimer;
    QPoint tripleClick;

    // The part laid out: text [from, to) around the cursor.
    struct Part {
        bool valid = false;
        int reach = 0;
        int wantFrom = 0;  // [from, to) before widening to whole characters
        int wantTo = 0;
        int from = 0;
        int to = 0;
        QString shown;  // with control characters as spaces
        QTextLayout layout;
        int lineHeight = 0;  // of the line drawn (QLineEdit's fmHeight)
    };
    mutable Part part;

    // The scroll: the boundary `ref` stands `refX` pixels right of the line's
    // left edge. `refValid` false: the next placement is a jump.
    mutable int ref = 0;
    mutable int refX = 0;
    mutable bool refValid = true;

    struct Placement {
        QRect contents;
        QPoint topLeft;  // where the part's layout is drawn
        int hscroll = 0;
    };

    bool hasSelectedText() const { return !text.isEmpty() && selEnd > selStart; }
    int size() const { return int(text.size()); }

    // --- layout ---------------------------------------------------------
    int graphemeBefore(int p) const {
        if (p <= 0) return 0;
        if (p >= size()) return size();
        // The search looks at 64 units on either side, so it costs the same in a text of any
        // length. For p = 1000 the finder sees units 936 to 1063, and the edge of that stretch is
        // the answer when no boundary turns up.
        const int lo = std::max(0, p - 64), hi = std::min(size(), p + 64);
        QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text.constData() + lo, hi - lo);
        f.setPosition(p - lo);
        if (f.isAtBoundary()) return p;
        const qsizetype b = f.toPreviousBoundary();
        return b < 0 ? lo : lo + int(b);
    }
    int graphemeAfter(int p) const {
        if (p >= size()) return size();
        if (p <= 0) return 0;
        // The same search as in graphemeBefore(), but a position inside a character moves forward
        // to its end, so that the two together widen a range.
        const int lo = std::max(0, p - 64), hi = std::min(size(), p + 64);
        QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text.constData() + lo, hi - lo);
        f.setPosition(p - lo);
        if (f.isAtBoundary()) return p;
        const qsizetype b = f.toNextBoundary();
        return b < 0 ? hi : lo + int(b);
    }

    // The style decides where the text may go inside the frame, and the text margins are taken off
    // after that. The width found here sets how much text is laid out.
    QRect contentsRect() const {
        QStyleOptionFrame panel;
        q->initStyleOption(&panel);
        return q->style()->subElementRect(QStyle::SE_LineEditContents, &panel, q).marginsRemoved(margins);
    }

    void invalidate() const { part.valid = false; }

    // The part: the whole text when it is within reach of both ends of the
    // view; else from a multiple of half the reach, at least the reach
    // before the cursor, to at least the reach after it. Its start moves in
    // steps, so that small moves and edits keep its layout and its glyphs'
    // sub-pixel places.
    const Part& ensurePart() const {
        const int n = size();
        const int reach = std::max(1, contentsRect().width()) * kUnitsPerPixel;
        int wantFrom = 0, wantTo = n;
        // With a reach of 400, a text of 10000 units and the cursor at 5000, the step is 200 and
        // the part runs from 4600 to 5600. It stays the same for cursors from 5000 to 5199, and
        // moves to 4800 at 5200.
        if (n > 2 * reach) {
            const int step = std::max(1, reach / 2);
            wantFrom = std::max(0, (cursor - reach) / step * step);
            wantTo = std::min(n, wantFrom + 2 * reach + step);
        }
        // The key holds the width and the range wanted, not the text, font or preedit string. A
        // change of one of those has to call invalidate(), or the old layout goes on being used.
        if (part.valid && part.reach == reach && part.wantFrom == wantFrom && part.wantTo == wantTo) return part;
        part.reach = reach;
        part.wantFrom = wantFrom;
        part.wantTo = wantTo;
        // Widening to whole characters keeps an accent or the half of a surrogate pair from being
        // shaped without the rest of its character at the edges.
        part.from = graphemeBefore(wantFrom);
        part.to = graphemeAfter(wantTo);
        part.shown = text.mid(part.from, part.to - part.from);
        QChar* c = part.shown.data();
        for (qsizetype i = 0; i < part.shown.size(); ++i)
            if (isControlShownAsSpace(c[i])) c[i] = QChar(0x20);
        QTextLayout& l = part.layout;
        // Without the cache QTextLayout may drop its shaping data after endLayout() and shape the
        // text again for each measurement or paint.
        l.setCacheEnabled(true);
        l.setFont(q->font());
        l.setText(part.shown);
        QTextOption option = l.textOption();
        option.setTextDirection(Qt::LayoutDirectionAuto);
        // Trailing spaces must count in the line's natural width, which place() uses to decide
        // whether the text fits and where it ends.
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        l.setTextOption(option);
        if (!preedit.isEmpty()) {
            l.setPreeditArea(cursor - part.from, preedit);
            QList<QTextLayout::FormatRange> formats = preeditFormats;
            for (auto& f : formats) f.start -= part.from;
            l.setFormats(formats);
        } else {
            // The layout object is reused, so a preedit string and formats left from an earlier
            // composition have to be taken out explicitly.
            l.setPreeditArea(-1, QString());
            l.clearFormats();
        }
        l.clearLayout();
        l.beginLayout();
        // The line is given no width, so it is not wrapped and holds the whole part. The code
        // below relies on lineAt(0) being there even for an empty text.
        l.createLine();
        l.endLayout();
        const QFontMetrics fm = q->fontMetrics();
        // Glyphs from a fallback font can be taller than the widget's own font, so the height of
        // the actual text is measured as well; the preedit string counts too.
        part.lineHeight = std::max(fm.boundingRect(part.shown + preedit).height(), fm.height());
        part.valid = true;
        return part;
    }

    // The direction is that of the part laid out, so in a long text of mixed scripts it can differ
    // from one place to another.
    Qt::LayoutDirection direction() const {
        const Part& p = ensurePart();
        return p.shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    }

    // Gives pixels from the start of the layout, without the scroll. `pos` must lie within the
    // part.
    int xOf(int pos) const {
        const Part& p = ensurePart();
        return qRound(p.layout.lineAt(0).cursorToX(pos - p.from));
    }

    // Where the line stands, as QLineEdit's paint places it; the scroll kept
    // as the cursor's place on the screen.
    Placement place() const {
        // Although const, this updates the scroll (ref, refX, refValid) and may rebuild the part.
        // Callers therefore read `part` after calling it, and calling it again with nothing
        // changed gives the same placement.
        const Part& p = ensurePart();
        Placement pl;
        pl.contents = contentsRect();
        const QRect& r = pl.contents;
        const QFontMetrics fm = q->fontMetrics();
        const Qt::Alignment va = QStyle::visualAlignment(direction(), QFlag(alignment));
        int vscroll;
        switch (va & Qt::AlignVertical_Mask) {
        case Qt::AlignBottom: vscroll = r.y() + r.height() - p.lineHeight - kVerticalMargin; break;
        case Qt::AlignTop: vscroll = r.y() + kVerticalMargin; break;
        default: vscroll = r.y() + (r.height() - p.lineHeight + 1) / 2; break;
        }
        const QRect lineRect(r.x() + kHorizontalMargin, vscroll, r.width() - 2 * kHorizontalMargin, p.lineHeight);
        const QTextLine line = p.layout.lineAt(0);
        const int cix = qRound(line.cursorToX(cursor - p.from + preeditCursor));
        const int widthUsed = qRound(line.naturalTextWidth()) + 1;
        const bool atStart = p.from == 0;
        const bool atEnd = p.to == size();
        const int w = lineRect.width();

        int hscroll;
        // The scroll is kept as a boundary and its place on screen because layout x values shift
        // when the part starts elsewhere. If `ref` stood at x 500 with refX 80, the scroll was
        // 420; if a new part has it at x 300, the scroll becomes 220 and the text does not jump.
        if (refValid && ref >= p.from && ref <= p.to) hscroll = qRound(line.cursorToX(ref - p.from)) - refX;
        else hscroll = cursor >= ref ? cix - w + 1 : cix;

        // A text that is laid out whole and fits is not scrolled but aligned, and a negative
        // scroll moves it right. With 41 pixels used of 100, right alignment gives 41 - 100 + 1 =
        // -58 and centring gives -29.
        if (atStart && atEnd && widthUsed <= w) {
            switch (va & ~(Qt::AlignAbsolute | Qt::AlignVertical_Mask)) {
            case Qt::AlignRight: hscroll = widthUsed - w + 1; break;
            case Qt::AlignHCenter: hscroll = (widthUsed - w) / 2; break;
            default: hscroll = 0; break;
            }
        } else if (cix - hscroll >= w) {
            // The cursor has left the view on the right, so it is put in the last pixel column: at
            // x 250 in a view 100 wide the scroll is 151 and the cursor appears at 99.
            hscroll = cix - w + 1;
        } else if (cix - hscroll < 0 && (!atEnd || hscroll < widthUsed)) {
            // The cursor has left the view on the left and becomes its first column. The extra
            // condition leaves out a view scrolled past the end of the text, which the next branch
            // pulls back.
            hscroll = cix;
        } else if (atEnd && widthUsed - hscroll < w) {
            // After text was removed, an overlong text may end before the right edge; it is pulled
            // right so that no room is wasted. That is possible only if the part reaches the end
            // of the text.
            hscroll = widthUsed - w + 1;
        } else if (atStart) {
            hscroll = std::max(0, hscroll);
        }
        // The cursor becomes the new reference: it lies within the next part too as long as it is
        // not moved far, so its x can be measured there.
        ref = cursor;
        refX = cix - hscroll;
        refValid = true;
        pl.hscroll = hscroll;
        // The line is shifted by the difference of the ascents, so the baseline stays where the
        // widget's own font puts it even if a fallback font makes the line taller.
        pl.topLeft = lineRect.topLeft() - QPoint(hscroll, qRound(line.ascent()) - fm.ascent());
        return pl;
    }

    // An edit at `pos` is about to change the text: a boundary of the
    // scroll that lies after it moves to `pos`, keeping the text before the
    // edit where it stands.
    void anchorScrollBefore(int pos) {
        // Has to run before the text is replaced, since it measures in the old layout. With ref 10
        // at refX 90 and an edit at 4 that lies 40 pixels further left, the reference becomes 4 at
        // refX 50. An edit at or after ref leaves it as it is.
        if (!refValid || pos >= ref) return;
        const Part& p = ensurePart();
        if (ref <= p.to && pos >= p.from) {
            refX -= xOf(ref) - xOf(pos);
            ref = pos;
        } else {
            // One of the two boundaries is not laid out, so their distance is unknown; the next
            // place() chooses the scroll afresh from the cursor.
            refValid = false;
            ref = pos;
        }
    }

    // The drawing origin already contains the scroll, so subtracting it turns a widget x into a
    // layout x. The result is limited to the part, which reaches beyond both edges of the view.
    int positionAtX(int x) const {
        const Placement pl = place();
        const Part& p = part;
        return p.from + p.layout.lineAt(0).xToCursor(x - pl.topLeft.x());
    }

    QRect rectForPos(int pos) const {
        const Placement pl = place();
        const Part& p = part;
        const QTextLine l = p.layout.lineAt(0);
        // The far end of a long selection may lie outside the part; it is clamped to the part's
        // edge, which is off the view.
        const int at = std::clamp(pos, p.from, p.to) - p.from + preeditCursor;
        const int cix = qRound(l.cursorToX(at));
        const int width = q->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, q);
        // Wider than the cursor itself, 5 pixels to its left and 4 to its right, so that updating
        // this rectangle also covers the cursor's surroundings.
        return QRect(cix - 5, 0, width + 9, qRound(l.height()) + 1).translated(pl.topLeft);
    }

    // --- accessibility -----------------------------------------------------
    void announceInsert(int pos, const QString& s) const {
        // With no assistive client listening, the event is not built at all; large pastes then
        // cost nothing here.
        if (!QAccessible::isActive()) return;
        QAccessibleTextInsertEvent e(q, pos, s);
        QAccessible::updateAccessibility(&e);
    }
    void announceRemove(int pos, const QString& s) const {
        if (!QAccessible::isActive()) return;
        QAccessibleTextRemoveEvent e(q, pos, s);
        QAccessible::updateAccessibility(&e);
    }

    // --- editing, as QLineEdit's control edits --------------------------------
    // `cursorNow`: the cursor a separator put before the command keeps, as
    // QLineEdit's control has it at that moment (past the first character
    // of an insertion, before the first of a backspace).
    void addCommand(Command cmd, int cursorNow = -1) {
        // A new edit makes the undone commands meaningless, as their positions refer to a text
        // that no longer comes back. They go before the separator is tested, so that
        // history[undoState - 1] is the last command.
        history.erase(history.begin() + undoState, history.end());
        if (separator && undoState && history[undoState - 1].kind != Kind::Separator)
            history.push_back({Kind::Separator, cursorNow >= 0 ? cursorNow : cursor, {}, selStart, selEnd});
        separator = false;
        history.push_back(std::move(cmd));
        undoState = int(history.size());
    }

    void separate() { separator = true; }

    // Leaves the signal to finishChange() or moveCursor(): the flag is raised if there was a
    // selection and is not lowered if there was none, so an earlier change is not lost.
    void internalDeselect() {
        selDirty |= (selEnd > selStart);
        selStart = selEnd = 0;
    }

    // Edits, undo and redo change the text through here. The scroll is anchored while the old
    // layout is valid, then the text changes, then the layout is dropped. Recording the command
    // and placing the cursor are left to the caller.
    void changeText(int pos, int removed, const QString& inserted) {
        anchorScrollBefore(pos);
        text.replace(pos, removed, inserted);
        textDirty = true;
        invalidate();
    }

    void removeSelectedText() {
        if (!(selStart < selEnd && selEnd <= size())) return;
        separate();
        // The selection is recorded before its text, so that undo, going backwards, first puts the
        // text back and then selects it again with the cursor where it was.
        addCommand({Kind::SetSelection, cursor, {}, selStart, selEnd});
        const QString removed = text.mid(selStart, selEnd - selStart);
        const bool inside = selStart <= cursor && cursor < selEnd;
        addCommand({inside ? Kind::DeleteSelection : Kind::RemoveSelection, selStart, removed});
        announceRemove(selStart, removed);
        const int s = selStart, e = selEnd;
        changeText(s, e - s, QString());
        // With [2, 4) removed, a cursor at 4 goes to 2, one at 6 goes to 4, and one at or before 2
        // stays.
        if (cursor > s) cursor -= std::min(cursor, e) - s;
        internalDeselect();
    }

    void internalInsert(const QString& s) {
        if (hasSelectedText()) addCommand({Kind::SetSelection, cursor, {}, selStart, selEnd});
        // What exceeds maxLength is cut off at the end: with a limit of 5 and 4 units present,
        // inserting "abc" adds just "a". With no room left, neither the text nor the history
        // changes.
        const int remaining = maxLength - size();
        if (remaining > 0 && !s.isEmpty()) {
            const QString kept = s.left(remaining);
            announceInsert(cursor, s);
            addCommand({Kind::Insert, cursor, kept}, cursor + 1);
            changeText(cursor, 0, kept);
            cursor += int(kept.size());
        }
    }

    // Removes `n` units after the cursor (Delete) or before it (Backspace).
    void internalDelete(int n, bool backspace) {
        if (n <= 0) return;
        // A range reaching past either end of the text removes nothing, rather than being
        // shortened.
        const int at = backspace ? cursor - n : cursor;
        if (at < 0 || at + n > size()) return;
        const QString removed = text.mid(at, n);
        // The kind records the side the cursor was on: undoing a Backspace puts the cursor after
        // the restored text, undoing a Delete before it.
        addCommand({backspace ? Kind::Remove : Kind::Delete, at, removed}, backspace ? cursor - 1 : cursor);
        announceRemove(at, removed);
        changeText(at, n, QString());
        if (backspace) cursor = at;
    }

    // With `until` at -1 this takes back one user step, a run of like commands. With 0 or more it
    // goes back to exactly that undoState, whatever the kinds, which is how finishChange() rejects
    // an edit. It marks the text dirty, so a caller must finish the change.
    void internalUndo(int until = -1) {
        if (!isUndoAvailable()) return;
        internalDeselect();
        while (undoState && undoState > until) {
            // The reference stays valid through the loop body because changeText() does not touch
            // the history.
            const Command& cmd = history[--undoState];
            switch (cmd.kind) {
            case Kind::Insert:
                changeText(cmd.pos, int(cmd.text.size()), QString());
                cursor = cmd.pos;
                break;
            case Kind::SetSelection:
                selStart = cmd.selStart;
                selEnd = cmd.selEnd;
                cursor = cmd.pos;
                break;
            case Kind::Remove:
            case Kind::RemoveSelection:
                changeText(cmd.pos, 0, cmd.text);
                cursor = cmd.pos + int(cmd.text.size());
                break;
            case Kind::Delete:
            case Kind::DeleteSelection:
                changeText(cmd.pos, 0, cmd.text);
                cursor = cmd.pos;
                break;
            // A separator is no step of its own: `continue` skips the stopping test, and the
            // command before it is undone as well.
            case Kind::Separator: continue;
            }
            if (until < 0 && undoState) {
                const Kind next = history[undoState - 1].kind;
                // After typing "a", "b" and one Backspace, the first undo restores "b" and stops,
                // as Remove meets Insert; the second takes back both letters. Typing over a
                // selection leaves Separator, SetSelection, RemoveSelection, Insert: the kinds
                // that are not simple do not stop the loop, so one undo runs back to the
                // Separator.
                if (next != cmd.kind && simple(next) && (simple(cmd.kind) || next == Kind::Separator)) break;
            }
        }
        textDirty = true;
        emitCursorPositionChanged();
    }

    void internalRedo() {
        if (!isRedoAvailable()) return;
        internalDeselect();
        while (undoState < int(history.size())) {
            const Command& cmd = history[undoState++];
            switch (cmd.kind) {
            case Kind::Insert:
                changeText(cmd.pos, 0, cmd.text);
                cursor = cmd.pos + int(cmd.text.size());
                break;
            // Going forward, a separator does have an effect: it brings back the cursor and
            // selection that were current when it was written.
            case Kind::SetSelection:
            case Kind::Separator:
                selStart = cmd.selStart;
                selEnd = cmd.selEnd;
                cursor = cmd.pos;
                break;
            case Kind::Remove:
            case Kind::Delete:
            case Kind::RemoveSelection:
            case Kind::DeleteSelection:
                changeText(cmd.pos, int(cmd.text.size()), QString());
                selStart = selEnd = 0;
                cursor = cmd.pos;
                break;
            }
            if (undoState < int(history.size())) {
                const Kind next = history[undoState].kind;
                // For Insert, Separator, Insert with both insertions undone, the first redo
                // replays the first Insert and the Separator and stops before the second Insert.
                // Undo stops at the same place coming from the other side.
                if (next != cmd.kind && simple(cmd.kind) && next != Kind::Separator &&
                    (simple(next) || cmd.kind == Kind::Separator))
                    break;
            }
        }
        textDirty = true;
        emitCursorPositionChanged();
    }

    bool isUndoAvailable() const { return !readOnly && undoState > 0; }
    bool isRedoAvailable() const { return !readOnly && undoState < int(history.size()); }

    void emitCursorPositionChanged() {
        // Compared with the cursor last announced, not with the one before the call, so callers
        // can use this after any step and a cursor that came back to its place raises no signal.
        if (cursor == lastCursor) return;
        const int old = lastCursor;
        // Stored before the signal goes out, so that a slot which moves the cursor again starts
        // from the right old position.
        lastCursor = cursor;
        q->update();
        emit q->cursorPositionChanged(old, cursor);
        q->updateMicroFocus();
        // With a selection the event sent by emitSelectionChanged() carries the cursor already.
        if (!hasSelectedText() && QAccessible::isActive()) {
            QAccessibleTextCursorEvent e(q, cursor);
            QAccessible::updateAccessibility(&e);
        }
    }

    bool cursorShownWithSelection() const {
        QStyleOptionFrame opt;
        q->initStyleOption(&opt);
        return q->style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &opt, q);
    }

    void emitSelectionChanged() {
        // QLineEdit shows the cursor with a selection where the style blinks
        // it there, focused or not, and else only while focused.
        if (preedit.isEmpty()) setCursorVisible(hasSelectedText() ? cursorShownWithSelection() : q->hasFocus());
        q->update();
        emit q->selectionChanged();
        // Without a selection both ends are the cursor, which tells a screen reader that the
        // selection has collapsed.
        if (QAccessible::isActive()) {
            QAccessibleTextSelectionEvent e(q, hasSelectedText() ? selStart : cursor,
                                            hasSelectedText() ? selEnd : cursor);
            e.setCursorPosition(cursor);
            QAccessible::updateAccessibility(&e);
        }
    }

    // Ends an edit. `validateFromState` is the undoState from before the edit, to go back to if
    // the validator rejects the result; -1 keeps the text even then. `edit` false marks a change
    // made by the program: textChanged is emitted, but textEdited is not, and editingFinished is
    // not made due.
    bool finishChange(int validateFromState = -1, bool edit = true) {
        if (textDirty) {
            const bool wasValid = validInput;
            validInput = true;
            if (validator) {
                // The validator may change both arguments, so it works on copies. A changed text
                // replaces the box's own; otherwise just the cursor is taken over.
                QString copy = text;
                int cursorCopy = cursor;
                validInput = validator->validate(copy, cursorCopy) != QValidator::Invalid;
                if (validInput) {
                    if (copy != text) takeValidatedText(copy, cursorCopy);
                    else cursor = cursorCopy;
                }
            }
            // An edit is refused only if it turns a valid text into an invalid one. A text that
            // was set invalid can still be edited, or the user could not correct it step by step.
            if (validateFromState >= 0 && wasValid && !validInput) {
                internalUndo(validateFromState);
                // The rejected commands are dropped, or redo would bring the refused text back.
                // Clearing textDirty keeps the text signals from reporting a change that did not
                // last.
                history.erase(history.begin() + undoState, history.end());
                validInput = true;
                textDirty = false;
            }
            if (textDirty) {
                // Cleared before the signals, so that a slot that edits this box again starts with
                // a clean flag. The order is textEdited, textChanged, selectionChanged,
                // cursorPositionChanged.
                textDirty = false;
                invalidate();
                q->update();
                if (edit) {
                    edited = true;
                    emit q->textEdited(text);
                }
                emit q->textChanged(text);
            }
        }
        if (selDirty) {
            selDirty = false;
            emitSelectionChanged();
        }
        // The text around an unmoved cursor may have changed, so the input method is told here; if
        // the cursor moved, the next call does it.
        if (cursor == lastCursor) q->updateMicroFocus();
        emitCursorPositionChanged();
        return true;
    }

    // The validator's own version of the text replaces it whole, as a text
    // set anew: the selection and the undo history go.
    void takeValidatedText(const QString& validated, int pos) {
        const QString oldText = text;
        internalDeselect();
        resetInputMethod();
        text = validated.left(maxLength);
        // The recorded positions belong to the old text and would cut or insert at wrong places in
        // the new one.
        history.clear();
        undoState = 0;
        separator = false;
        cursor = std::clamp(pos, 0, size());
        refValid = false;
        invalidate();
        if (QAccessible::isActive()) {
            QAccessibleTextUpdateEvent e(q, 0, oldText, text);
            e.setCursorPosition(cursor);
            QAccessible::updateAccessibility(&e);
        }
    }

    void internalSetText(const QString& txt, int pos, bool edit) {
        internalDeselect();
        resetInputMethod();
        const QString oldText = text;
        text = txt.isEmpty() ? txt : txt.left(maxLength);
        history.clear();
        undoState = 0;
        separator = false;
        // A negative position, as setText() passes, or one past the end puts the cursor at the
        // end.
        cursor = (pos < 0 || pos > size()) ? size() : pos;
        // Setting the same text again emits no textChanged, yet the undo history and selection are
        // gone and the cursor has moved.
        textDirty = oldText != text;
        // With ref at 0 and not valid, place() puts the cursor at the right edge of a text too
        // long for the box, so its end is shown.
        refValid = false;
        ref = 0;
        invalidate();
        // Kept because finishChange() clears the flag, and the accessibility event is to go out
        // after the change is complete.
        const bool changed = textDirty;
        finishChange(-1, edit);
        if (changed && QAccessible::isActive()) {
            if (oldText.isEmpty()) {
                QAccessibleTextInsertEvent e(q, 0, text);
                e.setCursorPosition(cursor);
                QAccessible::updateAccessibility(&e);
            } else if (text.isEmpty()) {
                QAccessibleTextRemoveEvent e(q, 0, oldText);
                e.setCursorPosition(cursor);
                QAccessible::updateAccessibility(&e);
            } else {
                QAccessibleTextUpdateEvent e(q, 0, oldText, text);
                e.setCursorPosition(cursor);
                QAccessible::updateAccessibility(&e);
            }
        }
    }

    // Only the focused box's input method is this box's to reset: a text
    // written into another box must not drop what is being composed.
    void resetInputMethod() const {
        if (q->hasFocus()) QGuiApplication::inputMethod()->reset();
    }

    void commitPreedit() {
        if (preedit.isEmpty()) return;
        // commit() normally answers with an input method event that inserts the string and clears
        // `preedit`. If it is still there afterwards, it is thrown away, so callers can count on
        // having no composition.
        QGuiApplication::inputMethod()->commit();
        if (preedit.isEmpty()) return;
        preeditCursor = 0;
        preedit.clear();
        preeditFormats.clear();
        invalidate();
        q->update();
    }

    // Moves the cursor and, with `mark`, extends the selection. It emits its signals itself rather
    // than through finishChange(), so no validation takes place.
    void moveCursor(int pos, bool mark) {
        commitPreedit();
        // Clamped after the commit, which may have changed the text's length.
        pos = std::clamp(pos, 0, size());
        // A move ends the run of commands, so that text typed before and after it is undone in
        // separate steps.
        if (pos != cursor) separate();
        if (mark) {
            int anchor;
            // The end away from the cursor stays fixed. With [3, 7) selected and the cursor at 7,
            // marking to 1 keeps 3 and gives [1, 3).
            if (selEnd > selStart && cursor == selStart) anchor = selEnd;
            else if (selEnd > selStart && cursor == selEnd) anchor = selStart;
            else anchor = cursor;
            selStart = std::min(anchor, pos);
            selEnd = std::max(anchor, pos);
        } else {
            internalDeselect();
        }
        cursor = pos;
        if (mark || selDirty) {
            selDirty = false;
            emitSelectionChanged();
        }
        emitCursorPositionChanged();
    }

    void insert(const QString& s) {
        // Taken before the selection is removed, so that a rejected insertion brings the replaced
        // text back too.
        const int prior = undoState;
        removeSelectedText();
        internalInsert(s);
        finishChange(prior);
    }

    void backspace() {
        const int prior = undoState;
        if (hasSelectedText()) {
            removeSelectedText();
        } else if (cursor) {
            int n = 1;
            // Removes one code point, not one whole visible character: for a letter followed by a
            // combining accent just the accent goes, while a surrogate pair goes together. del()
            // steps by the layout's cursor positions instead and takes the whole character.
            if (cursor > 1 && text.at(cursor - 1).isLowSurrogate() && text.at(cursor - 2).isHighSurrogate()) n = 2;
            internalDelete(n, true);
        }
        finishChange(prior);
    }

    void del() {
        const int prior = undoState;
        if (hasSelectedText()) {
            removeSelectedText();
        } else {
            const Part& p = ensurePart();
            // At the end of the text the next position is the cursor itself, and internalDelete()
            // with 0 does nothing.
            const int next = p.from + p.layout.nextCursorPosition(cursor - p.from);
            internalDelete(next - cursor, false);
        }
        finishChange(prior);
    }

    // Positive steps go to later positions and negative ones to earlier. The walk is confined to
    // the laid-out part, so a word jump through a very long run without breaks stops at the part's
    // edge.
    int nextPosition(int steps, QTextLayout::CursorMode mode) const {
        const Part& p = ensurePart();
        int c = cursor - p.from;
        if (steps > 0)
            while (steps--) c = p.layout.nextCursorPosition(c, mode);
        else
            while (steps++) c = p.layout.previousCursorPosition(c, mode);
        return p.from + c;
    }

    void cursorForward(bool mark, int steps) { moveCursor(nextPosition(steps, QTextLayout::SkipCharacters), mark); }
    void cursorWordForward(bool mark) { moveCursor(nextPosition(1, QTextLayout::SkipWords), mark); }
    void cursorWordBackward(bool mark) { moveCursor(nextPosition(-1, QTextLayout::SkipWords), mark); }

    void selectWordAtPos(int at) {
        // Starting one unit further finds the start of the word that `at` is in, even at its first
        // letter: in "ab cd" with at 3, the search from 4 gives 3, while one from 3 would give 0.
        int next = at + 1;
        if (next > size()) --next;
        const Part& p = ensurePart();
        const int c = p.from + p.layout.previousCursorPosition(next - p.from, QTextLayout::SkipWords);
        moveCursor(c, false);
        // The move may have shifted the part, so positions have to be converted with its new
        // start.
        const Part& p2 = ensurePart();
        // The next word position lies behind the blanks after the word; they are trimmed, but not
        // to before `at`. In "ab cd" with at 0, 3 becomes 2.
        int end = p2.from + p2.layout.nextCursorPosition(c - p2.from, QTextLayout::SkipWords);
        while (end > at && text[end - 1].isSpace()) --end;
        moveCursor(end, true);
    }

    void selectAll() {
        // Putting the cursor at 0 with no selection makes 0 the anchor, so the selection ends with
        // the cursor at the end of the text.
        selStart = selEnd = cursor = 0;
        moveCursor(size(), true);
    }

    void copy(QClipboard::Mode mode) const {
        if (!hasSelectedText()) return;
        if (mode == QClipboard::Selection && selEnd - selStart > kPrimarySelectionLimit) return;
        QGuiApplication::clipboard()->setText(text.mid(selStart, selEnd - selStart), mode);
    }

    void copyToPrimary() const {
        if (QGuiApplication::clipboard()->supportsSelection()) copy(QClipboard::Selection);
    }

    void paste(QClipboard::Mode mode) {
        const QString clip = QGuiApplication::clipboard()->text(mode);
        // Pasting nothing over a selection still deletes it. The separators on both sides make a
        // paste an undo step apart from typing.
        if (!clip.isEmpty() || hasSelectedText()) {
            separate();
            insert(clip);
            separate();
        }
    }

    void deleteSelected() {
        if (!hasSelectedText()) return;
        const int prior = undoState;
        resetInputMethod();
        removeSelectedText();
        separate();
        finishChange(prior);
    }

    bool hasAcceptableInput() const {
        if (!validator) return true;
        // Validators may alter what they are given; with copies this is a pure question.
        QString copy = text;
        int c = cursor;
        return validator->validate(copy, c) == QValidator::Acceptable;
    }

    bool fixup() {
        if (!validator) return false;
        QString copy = text;
        int c = cursor;
        validator->fixup(copy);
        if (validator->validate(copy, c) == QValidator::Acceptable) {
            // The repaired text is taken only once the validator accepts it, and it goes in as a
            // set text, which clears the undo history.
            if (copy != text || c != cursor) internalSetText(copy, c, false);
            return true;
        }
        return false;
    }

    // --- cursor blink ---------------------------------------------------
    void updateCursorBlinking() {
        // Started anew at each call, so that the cursor stays lit for a full half period after a
        // key instead of going dark while typing.
        if (blinkTimer) {
            q->killTimer(blinkTimer);
            blinkTimer = 0;
        }
        if (blinkEnabled && !readOnly) {
            const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
            // The flash time covers one on and off cycle: 1000 ms gives a toggle every 500 ms.
            // Below 2 there is no timer, and the cursor stays on.
            if (flashTime >= 2) blinkTimer = q->startTimer(flashTime / 2);
        }
        blinkStatus = true;
        q->update(rectForPos(cursor));
    }

    void setBlinkingCursorEnabled(bool enable) {
        if (blinkEnabled == enable) return;
        blinkEnabled = enable;
        // The connection exists only while blinking is enabled, so the early return above also
        // keeps it from being made twice.
        if (enable)
            QObject::connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, q,
                             [this] { updateCursorBlinking(); });
        else QObject::disconnect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, q, nullptr);
        updateCursorBlinking();
    }

    void setCursorVisible(bool visible) {
        if (cursorVisible == visible) return;
        cursorVisible = visible;
        q->update(rectForPos(cursor));
    }

    // The text around the cursor handed to input methods: at most
    // kInputMethodWindow units, whole characters.
    std::pair<int, int> imWindow() const {
        // With 5000 units and the cursor at 4900, `from` starts as 4400 and `to` is 5000; `from`
        // then moves back to 4000, so that near the end the window still has its full size.
        int from = std::max(0, cursor - kInputMethodWindow / 2);
        int to = std::min(size(), from + kInputMethodWindow);
        from = std::max(0, std::min(from, to - kInputMethodWindow));
        // Half a surrogate pair at either edge is left out, as it is no character by itself.
        if (from > 0 && text.at(from).isLowSurrogate()) ++from;
        if (to < size() && to > 0 && text.at(to - 1).isHighSurrogate()) --to;
        return {from, to};
    }

    void processInputMethodEvent(QInputMethodEvent* event);
    void processKeyEvent(QKeyEvent* event);
    bool processShortcutOverride(QKeyEvent* event) const;
};

// Applies one step of a composition in the order the protocol needs: drop the selection, remove
// the text to be replaced, insert the committed string, then take over the selection, the new
// preedit string and its formats. The signals come last, when all the state is consistent.
void TextBox::Private::processInputMethodEvent(QInputMethodEvent* event) {
    int priorState = -1;
    // An event that just moves the preedit cursor or restyles the string is no input: it must not
    // delete the selection or run the validator.
    const bool isGettingInput =
        !event->commitString().isEmpty() || event->preeditString() != preedit || event->replacementLength() > 0;
    bool cursorPositionChanged = false;
    bool selectionChange = false;
    if (isGettingInput) {
        priorState = undoState;
        removeSelectedText();
    }
    int c = cursor;
    // Where the cursor ends if nothing is committed. With the cursor at 10, a start of -3 and a
    // length of 2, units 7 and 8 are removed and the cursor becomes 10 - 2 = 8, still behind the
    // unit that stood at 9.
    if (event->replacementStart() <= 0)
        c += int(event->commitString().size()) - std::min(-event->replacementStart(), event->replacementLength());
    cursor += event->replacementStart();
    if (cursor < 0) cursor = 0;
    cursor = std::min(cursor, size());
    if (event->replacementLength()) {
        // The replaced stretch is made the selection, so that its removal is recorded for undo
        // like any other.
        selStart = cursor;
        selEnd = std::min(size(), selStart + event->replacementLength());
        removeSelectedText();
    }
    if (!event->commitString().isEmpty()) {
        internalInsert(event->commitString());
        cursorPositionChanged = true;
    } else {
        cursor = std::clamp(c, 0, size());
    }
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type != QInputMethodEvent::Selection) continue;
        // The length may be negative; the cursor then stands at the start of the selection, and
        // the ends are swapped to keep them in order.
        cursor = std::clamp(a.start + a.length, 0, size());
        if (a.length) {
            selStart = std::clamp(a.start, 0, size());
            selEnd = cursor;
            if (selEnd < selStart) std::swap(selStart, selEnd);
            selectionChange = true;
        } else {
            if (selStart != selEnd) selectionChange = true;
            selStart = selEnd = 0;
        }
        cursorPositionChanged = true;
    }
    preedit = event->preeditString();
    const int oldPreeditCursor = preeditCursor;
    // The end of the string is the default; a Cursor attribute overrides it, and one of length 0
    // hides the cursor.
    preeditCursor = int(preedit.size());
    hideCursor = false;
    preeditFormats.clear();
    for (const QInputMethodEvent::Attribute& a : event->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) {
            preeditCursor = a.start;
            hideCursor = !a.length;
        } else if (a.type == QInputMethodEvent::TextFormat) {
            const QTextCharFormat f = qvariant_cast<QTextFormat>(a.value).toCharFormat();
            if (f.isValid()) {
                QTextLayout::FormatRange o;
                o.start = a.start + cursor;
                o.length = a.length;
                o.format = f;
                preeditFormats.append(o);
            }
        }
    }
    invalidate();
    q->update();
    if (cursorPositionChanged) emitCursorPositionChanged();
    else if (preeditCursor != oldPreeditCursor) q->updateMicroFocus();
    // A commit the validator rejects is rolled back to the state before the event, the removed
    // selection included.
    if (isGettingInput) finishChange(priorState);
    if (selectionChange) emitSelectionChanged();
}

// Qt asks this before it looks for shortcuts: a key accepted here comes to the box as a key press
// and triggers no shortcut of the window. So the box claims the keys it would handle itself.
bool TextBox::Private::processShortcutOverride(QKeyEvent* event) const {
    QKeyEvent* ke = event;
    using K = QKeySequence;
    const auto any = [ke](std::initializer_list<K::StandardKey> keys) {
        return std::any_of(keys.begin(), keys.end(), [ke](K::StandardKey k) { return ke->matches(k); });
    };
    if (any({K::Copy, K::MoveToNextWord, K::MoveToPreviousWord, K::MoveToStartOfLine, K::MoveToEndOfLine,
             K::MoveToStartOfDocument, K::MoveToEndOfDocument, K::SelectNextWord, K::SelectPreviousWord,
             K::SelectStartOfLine, K::SelectEndOfLine, K::SelectStartOfBlock, K::SelectEndOfBlock,
             K::SelectStartOfDocument, K::SelectAll, K::SelectEndOfDocument}))
        return true;
    // A read-only box has no use for keys that change the text and leaves them to the window's
    // shortcuts.
    if (any({K::Paste, K::Cut, K::Redo, K::Undo, K::DeleteCompleteLine})) return !readOnly;
    if (ke->modifiers() == Qt::NoModifier || ke->modifiers() == Qt::ShiftModifier ||
        ke->modifiers() == Qt::KeypadModifier) {
        // Key codes below Key_Escape are those of characters, which the box would type.
        if (ke->key() < Qt::Key_Escape) return !readOnly;
        switch (ke->key()) {
        case Qt::Key_Delete:
        case Qt::Key_Backspace: return !readOnly;
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right: return true;
        default: break;
        }
    }
    return false;
}

void TextBox::Private::processKeyEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Enter || event->key() == Qt::Key_Return) {
        // fixup() runs only if the text is not acceptable as it is. If it cannot be repaired
        // either, Enter emits nothing.
        if (hasAcceptableInput() || fixup()) {
            QGuiApplication::inputMethod()->commit();
            QGuiApplication::inputMethod()->hide();
            emit q->returnPressed();
            // Reset before the signal, so that losing the focus in a slot or later does not report
            // the same edit again.
            edited = false;
            emit q->editingFinished();
        }
        // Left unaccepted so that the parent can act on Enter as well.
        event->ignore();
        return;
    }
    const bool kWindowsKeys = windowsKeys;
    // The arrow keys follow the screen: in right-to-left text the right arrow leads to earlier
    // positions, so the steps are reversed below.
    const bool rtl = direction() == Qt::RightToLeft;
    bool unknown = false;
    if (event == QKeySequence::Undo) {
        if (!readOnly) {
            internalUndo();
            finishChange(-1);
        }
    } else if (event == QKeySequence::Redo) {
        if (!readOnly) {
            internalRedo();
            finishChange();
        }
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy(QClipboard::Clipboard);
    } else if (event == QKeySequence::Paste) {
        if (!readOnly) {
            QClipboard::Mode mode = QClipboard::Clipboard;
            // Where the keyboard scheme is not Windows's, Ctrl+Shift+Insert pastes the primary
            // selection rather than the clipboard.
            if (!kWindowsKeys && event->modifiers() == (Qt::CTRL | Qt::SHIFT) && event->key() == Qt::Key_Insert)
                mode = QClipboard::Selection;
            paste(mode);
        }
    } else if (event == QKeySequence::Cut) {
        if (!readOnly && hasSelectedText()) {
            copy(QClipboard::Clipboard);
            del();
        }
    } else if (event == QKeySequence::DeleteEndOfLine) {
        if (!readOnly) {
            moveCursor(size(), true);
            copy(QClipboard::Clipboard);
            del();
        }
    } else if (event->matches(QKeySequence::MoveToStartOfLine) || event->matches(QKeySequence::MoveToStartOfBlock)) {
        moveCursor(0, false);
    } else if (event->matches(QKeySequence::MoveToEndOfLine) || event->matches(QKeySequence::MoveToEndOfBlock)) {
        moveCursor(size(), false);
    } else if (event->matches(QKeySequence::SelectStartOfLine) || event->matches(QKeySequence::SelectStartOfBlock)) {
        moveCursor(0, true);
    } else if (event->matches(QKeySequence::SelectEndOfLine) || event->matches(QKeySequence::SelectEndOfBlock)) {
        moveCursor(size(), true);
    } else if (event == QKeySequence::MoveToNextChar) {
        if (hasSelectedText() && !kWindowsKeys) moveCursor(selEnd, false);
        else cursorForward(false, rtl ? -1 : 1);
    } else if (event == QKeySequence::SelectNextChar) {
        cursorForward(true, rtl ? -1 : 1);
    } else if (event == QKeySequence::MoveToPreviousChar) {
        if (hasSelectedText() && !kWindowsKeys) moveCursor(selStart, false);
        else cursorForward(false, rtl ? 1 : -1);
    } else if (event == QKeySequence::SelectPreviousChar) {
        cursorForward(true, rtl ? 1 : -1);
    } else if (event == QKeySequence::MoveToNextWord) {
        rtl ? cursorWordBackward(false) : cursorWordForward(false);
    } else if (event == QKeySequence::MoveToPreviousWord) {
        rtl ? cursorWordForward(false) : cursorWordBackward(false);
    } else if (event == QKeySequence::SelectNextWord) {
        rtl ? cursorWordBackward(true) : cursorWordForward(true);
    } else if (event == QKeySequence::SelectPreviousWord) {
        rtl ? cursorWordForward(true) : cursorWordBackward(true);
    } else if (event == QKeySequence::Delete) {
        if (!readOnly) del();
    } else if (event == QKeySequence::DeleteEndOfWord) {
        if (!readOnly) {
            // Deleting a word means selecting up to its end first. If nothing could be selected,
            // at the end of the text, del() is not called, as it would remove a single character.
            if (!hasSelectedText()) cursorWordForward(true);
            if (hasSelectedText()) del();
        }
    } else if (event == QKeySequence::DeleteStartOfWord) {
        if (!readOnly) {
            if (!hasSelectedText()) cursorWordBackward(true);
            if (hasSelectedText()) del();
        }
    } else if (event == QKeySequence::DeleteCompleteLine) {
        if (!readOnly) {
            selStart = 0;
            selEnd = size();
            cursor = selEnd;
            copy(QClipboard::Clipboard);
            del();
        }
    } else if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_Backspace && !readOnly) {
            cursorWordBackward(true);
            del();
        } else {
            unknown = true;
        }
    } else if (event->key() == Qt::Key_Backspace) {
        if (!readOnly) backspace();
    } else {
        unknown = true;
    }

    if (unknown && !readOnly && isAcceptableInput(event)) {
        // With key compression one event may bring several characters; they go in as one edit.
        // Typed text returns here, so it does not reach the primary selection below.
        insert(event->text());
        event->accept();
        return;
    }
    if (unknown) {
        event->ignore();
    } else {
        // Any other key handled may have changed the selection, so it is offered again. With
        // nothing selected, copy() leaves the earlier offer alone.
        copyToPrimary();
        event->accept();
    }
}

TextBox::TextBox(QWidget* parent) : QWidget(parent), d_(std::make_unique<Private>(this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression);
    setAttribute(Qt::WA_MacShowFocusRect);
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed, QSizePolicy::LineEdit));
    setBackgroundRole(QPalette::Base);
    setAcceptDrops(true);
}

// Defined here, where Private is complete, because the unique_ptr must be able to delete it.
TextBox::~TextBox() = default;

const QString& TextBox::text() const { return d_->text; }

void TextBox::setText(const QString& text) {
    // A string still being composed is settled first, or it would be committed into the new text
    // afterwards.
    d_->commitPreedit();
    d_->internalSetText(text, -1, false);
}

void TextBox::clear() {
    // Unlike setText() with an empty string, this deletes the text as a selection: it can be
    // undone, and a validator that rejects the empty text brings the old one back.
    const int prior = d_->undoState;
    d_->selStart = 0;
    d_->selEnd = d_->size();
    d_->removeSelectedText();
    d_->separate();
    d_->finishChange(prior, false);
}

void TextBox::insert(const QString& text) { d_->insert(text); }

int TextBox::cursorPosition() const { return d_->cursor; }

void TextBox::setCursorPosition(int position) {
    // A position past the end is ignored, while a negative one counts as 0.
    if (position > d_->size()) return;
    d_->moveCursor(std::max(0, position), false);
}

void TextBox::setSelection(int start, int length) {
    Private& d = *d_;
    d.commitPreedit();
    // A start outside the text changes nothing. A negative length selects backwards: 5 with -3
    // selects [2, 5) and leaves the cursor at 2.
    if (start < 0 || start > d.size()) return;
    if (length > 0) {
        if (start == d.selStart && start + length == d.selEnd && d.cursor == d.selEnd) return;
        d.selStart = start;
        d.selEnd = std::min(start + length, d.size());
        d.cursor = d.selEnd;
    } else if (length < 0) {
        if (start == d.selEnd && start + length == d.selStart && d.cursor == d.selStart) return;
        d.selStart = std::max(start + length, 0);
        d.selEnd = start;
        d.cursor = d.selStart;
    } else if (d.selStart != d.selEnd) {
        d.selStart = d.selEnd = 0;
        d.cursor = start;
    } else {
        d.cursor = start;
        d.emitCursorPositionChanged();
        return;
    }
    d.emitSelectionChanged();
    d.emitCursorPositionChanged();
    if (d.hasSelectedText() && !d.cursorShownWithSelection()) d.setCursorVisible(false);
}

bool TextBox::hasSelectedText() const { return d_->hasSelectedText(); }
QString TextBox::selectedText() const {
    return hasSelectedText() ? d_->text.mid(d_->selStart, d_->selEnd - d_->selStart) : QString();
}
int TextBox::selectionStart() const { return hasSelectedText() ? d_->selStart : -1; }
int TextBox::selectionEnd() const { return hasSelectedText() ? d_->selEnd : -1; }
int TextBox::selectionLength() const { return hasSelectedText() ? d_->selEnd - d_->selStart : 0; }
void TextBox::selectAll() { d_->selectAll(); }
void TextBox::deselect() {
    d_->internalDeselect();
    d_->finishChange();
}

int TextBox::maxLength() const { return d_->maxLength; }
void TextBox::setMaxLength(int length) {
    d_->maxLength = std::max(0, length);
    // The text is set again to cut it to the new limit. This clears the undo history and moves the
    // cursor to the end even if nothing is cut.
    d_->internalSetText(d_->text, -1, false);
}
const QValidator* TextBox::validator() const { return d_->validator; }
// The present text is not checked now; the validator first acts at the next change or question
// about acceptable input.
void TextBox::setValidator(const QValidator* validator) { d_->validator = validator; }
bool TextBox::isReadOnly() const { return d_->readOnly; }
void TextBox::setReadOnly(bool readOnly) {
    if (d_->readOnly == readOnly) return;
    d_->readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
    d_->updateCursorBlinking();
    QEvent e(QEvent::ReadOnlyChange);
    QCoreApplication::sendEvent(this, &e);
    update();
}
Qt::Alignment TextBox::alignment() const { return d_->alignment; }
void TextBox::setAlignment(Qt::Alignment alignment) {
    // The layout does not depend on the alignment, which place() applies, so a repaint is enough.
    d_->alignment = alignment;
    update();
}
QMargins TextBox::textMargins() const { return d_->margins; }
void TextBox::setTextMargins(const QMargins& margins) {
    d_->margins = margins;
    d_->invalidate();
    updateGeometry();
    update();
}
void TextBox::setTextMargins(int left, int top, int right, int bottom) {
    setTextMargins(QMargins(left, top, right, bottom));
}

bool TextBox::isUndoAvailable() const { return d_->isUndoAvailable(); }
bool TextBox::isRedoAvailable() const { return d_->isRedoAvailable(); }
void TextBox::undo() {
    d_->internalUndo();
    d_->finishChange(-1);
}
void TextBox::redo() {
    d_->internalRedo();
    d_->finishChange();
}
void TextBox::copy() const { d_->copy(QClipboard::Clipboard); }
void TextBox::cut() {
    if (d_->readOnly || !hasSelectedText()) return;
    copy();
    d_->del();
}
void TextBox::paste() { d_->paste(QClipboard::Clipboard); }

QRect TextBox::characterRect(int position) const {
    const Private& d = *d_;
    const Private::Placement pl = d.place();
    const Private::Part& p = d.part;
    // Text outside the laid-out part has no place to report, and the result is an empty rectangle.
    if (position < p.from || position >= p.to) return {};
    const QTextLine l = p.layout.lineAt(0);
    // A unit inside a character (the second of a surrogate pair, a mark
    // on its base, a flag's second half) is drawn where the whole is.
    int at = position - p.from;
    while (at > 0 && !p.layout.isValidCursorPosition(at)) --at;
    const int next = p.layout.nextCursorPosition(at);
    const qreal x1 = l.cursorToX(at), x2 = l.cursorToX(next);
    // In right-to-left text the next position lies to the left, so the edges are put in order.
    const QRectF r(std::min(x1, x2), 0, std::abs(x2 - x1), l.height());
    return r.toAlignedRect().translated(pl.topLeft);
}

int TextBox::positionAt(const QPoint& point) const { return d_->positionAtX(point.x()); }

QRect TextBox::cursorRect() const { return d_->rectForPos(d_->cursor); }

// The menu is a child of the box, and the caller decides when to delete it. Its entries are
// enabled by the state at this moment, so it has to be built anew for each showing.
QMenu* TextBox::createStandardContextMenu() {
    Private& d = *d_;
    // The labels are looked up under QLineEdit's context, where Qt's own translations have them.
    auto tr = [](const char* s) { return QCoreApplication::translate("QLineEdit", s); };
    auto icon = [](QAction* a, const char* name) {
        const QIcon i = QIcon::fromTheme(QLatin1String(name));
        if (!i.isNull()) a->setIcon(i);
    };
    QMenu* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("qt_edit_menu"));
    QAction* action = nullptr;
    if (!d.readOnly) {
        action = popup->addAction(withShortcut(tr("&Undo"), QKeySequence::Undo));
        action->setEnabled(d.isUndoAvailable());
        action->setObjectName(QStringLiteral("edit-undo"));
        icon(action, "edit-undo");
        connect(action, &QAction::triggered, this, &TextBox::undo);
        action = popup->addAction(withShortcut(tr("&Redo"), QKeySequence::Redo));
        action->setEnabled(d.isRedoAvailable());
        action->setObjectName(QStringLiteral("edit-redo"));
        icon(action, "edit-redo");
        connect(action, &QAction::triggered, this, &TextBox::redo);
        popup->addSeparator();
        action = popup->addAction(withShortcut(tr("Cu&t"), QKeySequence::Cut));
        action->setEnabled(d.hasSelectedText());
        action->setObjectName(QStringLiteral("edit-cut"));
        icon(action, "edit-cut");
        connect(action, &QAction::triggered, this, &TextBox::cut);
    }
    action = popup->addAction(withShortcut(tr("&Copy"), QKeySequence::Copy));
    action->setEnabled(d.hasSelectedText());
    action->setObjectName(QStringLiteral("edit-copy"));
    icon(action, "edit-copy");
    connect(action, &QAction::triggered, this, &TextBox::copy);
    if (!d.readOnly) {
        action = popup->addAction(withShortcut(tr("&Paste"), QKeySequence::Paste));
        action->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
        action->setObjectName(QStringLiteral("edit-paste"));
        icon(action, "edit-paste");
        connect(action, &QAction::triggered, this, &TextBox::paste);
        action = popup->addAction(tr("Delete"));
        action->setEnabled(!d.text.isEmpty() && d.hasSelectedText());
        action->setObjectName(QStringLiteral("edit-delete"));
        icon(action, "edit-delete");
        connect(action, &QAction::triggered, this, [this] { d_->deleteSelected(); });
    }
    if (!popup->isEmpty()) popup->addSeparator();
    action = popup->addAction(withShortcut(tr("Select All"), QKeySequence::SelectAll));
    action->setEnabled(!d.text.isEmpty() && !(d.selStart == 0 && d.selEnd == d.size()));
    action->setObjectName(QStringLiteral("select-all"));
    icon(action, "edit-select-all");
    connect(action, &QAction::triggered, this, &TextBox::selectAll);
    return popup;
}

// Filled the same way for measuring and painting, so that the text area the style reports matches
// the frame it draws.
void TextBox::initStyleOption(QStyleOptionFrame* option) const {
    option->initFrom(this);
    option->rect = contentsRect();
    option->lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, option, this);
    option->midLineWidth = 0;
    option->state |= QStyle::State_Sunken;
    if (d_->readOnly) option->state |= QStyle::State_ReadOnly;
    option->features = QStyleOptionFrame::None;
}

QSize TextBox::sizeHint() const {
    ensurePolished();
    const QFontMetrics fm(font());
    const QMargins cm = contentsMargins();
    const QMargins& tm = d_->margins;
    // At least 14 pixels are reserved for the line, and the width below is that of 17 letters x;
    // the style then adds its frame.
    const int h = std::max(fm.height(), 14) + 2 * kVerticalMargin + tm.top() + tm.bottom() + cm.top() + cm.bottom();
    const int w =
        fm.horizontalAdvance(u'x') * 17 + 2 * kHorizontalMargin + tm.left() + tm.right() + cm.left() + cm.right();
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, h), this);
}

QSize TextBox::minimumSizeHint() const {
    ensurePolished();
    const QFontMetrics fm = fontMetrics();
    const QMargins cm = contentsMargins();
    const QMargins& tm = d_->margins;
    const int h =
        fm.height() + std::max(2 * kVerticalMargin, fm.leading()) + tm.top() + tm.bottom() + cm.top() + cm.bottom();
    const int w = fm.maxWidth() + 2 * kHorizontalMargin + tm.left() + tm.right() + cm.left() + cm.right();
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, h), this);
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    const Private& d = *d_;
    switch (query) {
    case Qt::ImEnabled: return isEnabled() && !d.readOnly;
    case Qt::ImCursorRectangle: return cursorRect();
    case Qt::ImAnchorRectangle: {
        if (!d.hasSelectedText()) return cursorRect();
        return d.rectForPos(d.cursor == d.selStart ? d.selEnd : d.selStart);
    }
    case Qt::ImFont: return font();
    case Qt::ImAbsolutePosition: return d.cursor;
    // Counted from the start of the window that ImSurroundingText returns, as the two must agree:
    // with the cursor at 4900 of 5000 units the window starts at 4000 and the answer is 900.
    case Qt::ImCursorPosition: return d.cursor - d.imWindow().first;
    case Qt::ImAnchorPosition: {
        int anchor = d.cursor;
        if (d.hasSelectedText()) anchor = d.cursor == d.selStart ? d.selEnd : d.selStart;
        const auto [from, to] = d.imWindow();
        // An anchor outside the window is reported at its nearer edge, so the position never
        // points past the text handed over.
        return std::clamp(anchor, from, to) - from;
    }
    case Qt::ImSurroundingText: {
        const auto [from, to] = d.imWindow();
        return d.text.mid(from, to - from);
    }
    case Qt::ImCurrentSelection: {
        if (!d.hasSelectedText()) return QString();
        return d.text.mid(d.selStart, std::min(d.selEnd - d.selStart, kInputMethodWindow));
    }
    case Qt::ImMaximumTextLength: return d.maxLength;
    case Qt::ImReadOnly: return d.readOnly;
    case Qt::ImTextBeforeCursor: {
        const int from = std::max(0, d.cursor - kInputMethodWindow);
        return d.text.mid(from, d.cursor - from);
    }
    case Qt::ImTextAfterCursor: return d.text.mid(d.cursor, kInputMethodWindow);
    default: return QWidget::inputMethodQuery(query);
    }
}

bool TextBox::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        auto* ke = static_cast<QKeyEvent*>(event);
        if (d_->processShortcutOverride(ke)) ke->accept();
        break;
    }
    case QEvent::Resize:
    case QEvent::StyleChange:
    case QEvent::ContentsRectChange: d_->invalidate(); break;
    case QEvent::KeyRelease: d_->updateCursorBlinking(); break;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Text dragged over the box shows where it would go, as QLineEdit.
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (!d_->readOnly && e->mimeData()->hasFormat(QStringLiteral("text/plain"))) {
            e->acceptProposedAction();
            // The cursor follows the drag to show the drop point, which also drops any selection
            // in the box.
            d_->moveCursor(d_->positionAtX(e->position().toPoint().x()), false);
            d_->cursorVisible = true;
            update();
        }
        return true;
    }
    case QEvent::DragLeave:
        if (d_->cursorVisible) {
            d_->cursorVisible = false;
            update();
        }
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        const QString dropped = e->mimeData()->text();
        // A null string means the data holds no text. The insertion goes through the ordinary edit
        // path, so the length limit, validator and undo apply to it.
        if (!dropped.isNull() && !d_->readOnly) {
            d_->moveCursor(d_->positionAtX(e->position().toPoint().x()), false);
            d_->cursorVisible = false;
            e->acceptProposedAction();
            insert(dropped);
        } else {
            e->ignore();
            update();
        }
        return true;
    }
    default: break;
    }
    return QWidget::event(event);
}

void TextBox::paintEvent(QPaintEvent*) {
    const Private& d = *d_;
    QPainter p(this);
    const QPalette pal = palette();
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    // Must come before `part` is read, since it is what brings the part up to date.
    const Private::Placement pl = d.place();
    const QRect& r = pl.contents;
    p.setClipRect(r);
    const Private::Part& part = d.part;
    p.setPen(pal.text().color());
    QList<QTextLayout::FormatRange> selections;
    if (d.hasSelectedText()) {
        // The selection may reach far beyond the part; it is cut to the part and counted from its
        // start.
        const int start = std::max(d.selStart, part.from);
        const int end = std::min(d.selEnd, part.to);
        if (start < end) {
            QTextLayout::FormatRange o;
            o.start = start - part.from;
            o.length = end - start;
            o.format.setBackground(pal.brush(QPalette::Highlight));
            o.format.setForeground(pal.brush(QPalette::HighlightedText));
            selections << o;
        }
    }
    part.layout.draw(&p, pl.topLeft, selections, r);
    if (d.cursorVisible && !d.readOnly && !d.hideCursor && d.blinkStatus)
        part.layout.drawCursor(&p, pl.topLeft, d.cursor - part.from + d.preeditCursor,
                               style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    d_->processKeyEvent(event);
    // An accepted key makes the cursor solid again; an ignored one goes on to the parent and
    // leaves the blinking as it is.
    if (event->isAccepted()) d_->updateCursorBlinking();
}

void TextBox::mousePressEvent(QMouseEvent* event) {
    Private& d = *d_;
    // The right button keeps the selection, which the context menu is about to work on.
    if (event->button() == Qt::RightButton) return;
    const QPoint pos = event->position().toPoint();
    // A press soon after a double click and near it is the third click of a triple one.
    if (d.tripleClickTimer.isActive() && (pos - d.tripleClick).manhattanLength() < QApplication::startDragDistance()) {
        selectAll();
        return;
    }
    const bool mark = event->modifiers() & Qt::ShiftModifier;
    // A middle press moves the cursor too, so the paste on its release goes in where the mouse was
    // pressed.
    d.moveCursor(d.positionAtX(pos.x()), mark);
}

void TextBox::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) d_->moveCursor(d_->positionAtX(event->position().toPoint().x()), true);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    Private& d = *d_;
    if (!QGuiApplication::clipboard()->supportsSelection()) return;
    if (event->button() == Qt::LeftButton) {
        d.copy(QClipboard::Selection);
    } else if (!d.readOnly && event->button() == Qt::MiddleButton) {
        // Without this the paste would replace the selection instead of adding at the cursor.
        deselect();
        d.paste(QClipboard::Selection);
    }
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* event) {
    Private& d = *d_;
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    // Committing changes the text, so it comes before the x is turned into a position.
    d.commitPreedit();
    d.selectWordAtPos(d.positionAtX(pos.x()));
    d.tripleClickTimer.start(QApplication::doubleClickInterval(), this);
    d.tripleClick = pos;
}

void TextBox::focusInEvent(QFocusEvent* event) {
    Private& d = *d_;
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason) {
        // Reaching the box by keyboard selects its text for overwriting, but a selection already
        // there is kept.
        if (!d.hasSelectedText()) selectAll();
        else updateMicroFocus();
    } else if (reason == Qt::MouseFocusReason) {
        updateMicroFocus();
    }
    d.setBlinkingCursorEnabled(true);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    if ((!d.hasSelectedText() && d.preedit.isEmpty()) ||
        style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &opt, this))
        d.setCursorVisible(true);
    update();
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    Private& d = *d_;
    const Qt::FocusReason reason = event->reason();
    // The selection survives a switch to another window and the opening of a popup, or the context
    // menu would have nothing to copy.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) deselect();
    d.setCursorVisible(false);
    d.setBlinkingCursorEnabled(false);
    // The box's own menu does not end the editing, so editingFinished waits until the focus really
    // leaves.
    if (reason != Qt::PopupFocusReason ||
        !(QApplication::activePopupWidget() && QApplication::activePopupWidget()->parentWidget() == this)) {
        if (d.edited && (d.hasAcceptableInput() || d.fixup())) {
            d.edited = false;
            emit editingFinished();
        }
    }
    QWidget::focusOutEvent(event);
}

void TextBox::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::ActivationChange:
        if (!palette().isEqual(QPalette::Active, QPalette::Inactive)) update();
        break;
    case QEvent::FontChange:
        d_->invalidate();
        // refX counts pixels of the old font, so the scroll is chosen anew.
        d_->refValid = false;
        updateGeometry();
        break;
    case QEvent::StyleChange:
        d_->invalidate();
        update();
        break;
    default: break;
    }
    QWidget::changeEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent* event) {
    if (QMenu* menu = createStandardContextMenu()) {
        // popup() returns while the menu is still open, so the menu has to delete itself when it
        // closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }
}

void TextBox::inputMethodEvent(QInputMethodEvent* event) { d_->processInputMethodEvent(event); }

void TextBox::timerEvent(QTimerEvent* event) {
    Private& d = *d_;
    if (event->timerId() == d.blinkTimer) {
        d.blinkStatus = !d.blinkStatus;
        // Repaints just the cursor's surroundings, not the whole line, at each blink.
        update(d.rectForPos(d.cursor));
    } else if (event->timerId() == d.tripleClickTimer.timerId()) {
        d.tripleClickTimer.stop();
    } else {
        QWidget::timerEvent(event);
    }
}

}  // namespace lht
