// The window's text box against QLineEdit, whose drawing, keys and edits it
// keeps: the same pixels for texts it lays out whole, the same text, cursor
// and selection after the same keys, and a million characters of any script
// edited with only the characters near the cursor laid out.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMetaEnum>
#include <QSignalSpy>
#include <QStyleHints>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <memory>

#include "forms/character_limit.h"
#include "forms/text_box.h"
#include "painted_text.h"

using lht::test::blurredDifference;
using lht::test::charactersPainted;
using lht::test::kPhaseShading;
using lht::test::paintBound;

namespace {

// At 160 by 24 pixels, y = 12 is half the height, which is why the mouse and drop tests below aim
// at that row.
constexpr QSize kBoxSize(160, 24);

// Makes one copy more than the whole division gives, then cuts to the exact length: for 300 units
// of a 7-unit pattern, 300 / 7 + 1 = 43 copies, 301 units, cut to 300. The pattern must not be
// empty, since its size is the divisor, and the cut counts UTF-16 units, so a careless length
// could end the text on half a surrogate pair.
QString repeated(const QString& pattern, qsizetype length) {
    return pattern.repeated(length / pattern.size() + 1).left(length);
}

// Types `text` as a keyboard does: one key per character, a character
// outside the Basic Multilingual Plane in one key.
void type(QWidget* w, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = 1;
        // A high surrogate takes the unit after it along, and `i` then skips that unit. One that
        // ends the text is sent alone, so the read never passes the end.
        if (text[i].isHighSurrogate() && i + 1 < text.size()) n = 2;
        const QString one = text.mid(i, n);
        i += n - 1;
        // Only a single ASCII character gets a real key code. Any other goes as Key_unknown, and
        // the event's text alone says what was typed. Modifiers stay empty even for a capital, so
        // "W" arrives without Shift.
        const int key = one.size() == 1 && one[0].unicode() < 0x80 ? QKeySequence(one)[0].key() : Qt::Key_unknown;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, one);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, one);
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
}

// Presses the platform's first binding of a standard key; false if it has none.
bool press(QWidget* w, QKeySequence::StandardKey key) {
    // A standard key can have several bindings or none, depending on the platform. With none
    // nothing is sent, and as perform() runs each step on both widgets, such a step leaves both as
    // they were.
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    if (bindings.isEmpty()) return false;
    const QKeyCombination c = bindings.first()[0];
    QTest::keyClick(w, c.key(), c.keyboardModifiers());
    return true;
}

// One step of a table's key sequence:
//   "t:text"   typed          "s:Name"    a QKeySequence::StandardKey
//   "k:Name"   a key (Qt::Key_Name), "k:Name+Shift", "+Ctrl"
//   "p:text"   pasted by the Paste key   "c:N" the cursor set to N
void perform(QWidget* w, const QString& step) {
    // step[0] is the letter and step[1] the colon, so the argument starts at index 2 and may
    // itself be empty, as in "p:", which pastes an empty text.
    const QString arg = step.mid(2);
    switch (step[0].unicode()) {
    case 't': type(w, arg); break;
    case 'p':
        QGuiApplication::clipboard()->setText(arg);
        press(w, QKeySequence::Paste);
        break;
    case 's': {
        // The name is looked up in Qt's own enum, so a misspelt step in a table is reported as a
        // failure with that name instead of passing as a key that does nothing.
        const QMetaEnum e = QMetaEnum::fromType<QKeySequence::StandardKey>();
        bool ok = false;
        const int key = e.keyToValue(arg.toLatin1(), &ok);
        QVERIFY2(ok, qPrintable(arg));
        press(w, QKeySequence::StandardKey(key));
        break;
    }
    case 'k': {
        // The key comes first and its modifiers after it: "Backspace+Ctrl" gives parts[0] =
        // "Backspace", looked up as "Key_Backspace", and the Control modifier.
        QStringList parts = arg.split(u'+');
        Qt::KeyboardModifiers mods;
        for (const QString& m : parts.mid(1)) {
            if (m == u"Shift") mods |= Qt::ShiftModifier;
            if (m == u"Ctrl") mods |= Qt::ControlModifier;
        }
        const QMetaEnum e = QMetaEnum::fromType<Qt::Key>();
        bool ok = false;
        const int key = e.keyToValue(("Key_" + parts[0]).toLatin1(), &ok);
        QVERIFY2(ok, qPrintable(arg));
        QTest::keyClick(w, Qt::Key(key), mods);
        break;
    }
    case 'c':
        // setCursorPosition is not a QWidget method, so the widget's real type has to be found
        // first. The cast that does not fit gives null and is passed over.
        if (auto* box = qobject_cast<lht::TextBox*>(w)) box->setCursorPosition(arg.toInt());
        if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setCursorPosition(arg.toInt());
        break;
    default: QFAIL(qPrintable("unknown step " + step));
    }
}

// A template, since the box and QLineEdit share these method names but no base class that declares
// them. The text is set before the cursor or selection because setText moves the cursor to the
// end. The length handed to setSelection may be negative: start 7 and cursor 0 give -7, a
// selection made leftwards with the cursor at its left end.
template <class Box>
void prepare(Box* box, const QString& text, int selectionStart, int cursor, Qt::Alignment alignment) {
    box->resize(kBoxSize);
    box->setAlignment(alignment);
    box->setText(text);
    if (selectionStart >= 0) box->setSelection(selectionStart, cursor - selectionStart);
    else box->setCursorPosition(cursor);
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table whose rows
// the slot of the same name then fetches by column name. Most tests drive a box and a QLineEdit
// through the same steps and compare what can be seen from outside, so expected values are written
// out only where agreement alone would not be enough.
class TstTextBox : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. The flash time is a setting of the whole application, so it also
    // holds for the later tests, and a test that changes it has to set it back to 0.
    void initTestCase() {
        // A blink during a comparison would draw one cursor and not the other.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }

    // Texts laid out whole are drawn pixel for pixel as QLineEdit draws them:
    // each script, the cursor at the start, inside and at the end, a
    // selection, the focus, the alignments, and a text longer than the view.
    void drawnAsLineEdit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");  // -1: none
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<int>("alignment");
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        const struct {
            const char* name;
            QString text;
        } scripts[] = {
            {"ASCII", QStringLiteral("12.5 km")},
            {"Chinese", QStringLiteral("长度单位转换")},
            {"full-width", QStringLiteral("１２．５公里")},
            {"mixed", QStringLiteral("1２\u200B😀。－a字")},
            {"combining", QStringLiteral("e\u0301a\u0308o")},
            {"right-to-left", QStringLiteral("שלום 12 עולם")},
            {"controls", QStringLiteral("a\tb\u0001c\u2028d\u2029e")},
        };
        for (const auto& s : scripts) {
            // Counts UTF-16 units, not characters, so the derived positions may fall inside one.
            // "mixed" has 9 units and n / 2 = 4 lies between the two halves of the emoji at 3 and
            // 4; in "combining" a selection from 1 starts between the e and its accent.
            const int n = int(s.text.size());
            QTest::addRow("%s, start", s.name) << s.text << -1 << 0 << false << left;
            QTest::addRow("%s, inside, focused", s.name) << s.text << -1 << n / 2 << true << left;
            QTest::addRow("%s, end, focused", s.name) << s.text << -1 << n << true << left;
            QTest::addRow("%s, selected", s.name) << s.text << 1 << n - 1 << false << left;
            // Start n with cursor 0 makes prepare() select leftwards, while the row before selects
            // rightwards, so both directions are drawn.
            QTest::addRow("%s, selected, focused", s.name) << s.text << n << 0 << true << left;
        }
        QTest::addRow("right aligned, focused")
            << QStringLiteral("12.5") << -1 << 2 << true << int(Qt::AlignRight | Qt::AlignVCenter);
        QTest::addRow("centred") << QStringLiteral("长度") << -1 << 0 << false << int(Qt::AlignCenter);
        // 300 units are far wider than the 160-pixel box, so these rows also compare how far each
        // widget scrolls to show its cursor.
        const QString overflowing = repeated(QStringLiteral("1２😀a字 "), 300);
        QTest::addRow("overflowing, inside") << overflowing << -1 << 150 << true << left;
        QTest::addRow("overflowing, end") << overflowing << -1 << int(overflowing.size()) << true << left;
        QTest::addRow("overflowing, selected") << overflowing << 100 << 180 << false << left;
    }
    void drawnAsLineEdit() {
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, cursor);
        QFETCH(bool, focused);
        QFETCH(int, alignment);
        // Both widgets are children of one window, one below the other, so they are drawn under
        // the same conditions and the focus can pass from one to the other without changing the
        // active window.
        QWidget window;
        window.resize(kBoxSize.width(), kBoxSize.height() * 2);
        auto* box = new lht::TextBox(&window);
        auto* reference = new QLineEdit(&window);
        reference->move(0, kBoxSize.height());
        prepare(box, text, selectionStart, cursor, Qt::Alignment(alignment));
        prepare(reference, text, selectionStart, cursor, Qt::Alignment(alignment));
        QImage drawn, expected;
        if (focused) {
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            // Only one widget can hold the focus, so each is grabbed while it has it, the box
            // before the reference takes it over. The mouse reason matters: focus that arrives by
            // Tab selects the whole text and would undo the cursor and selection prepare() has
            // set.
            box->setFocus(Qt::MouseFocusReason);
            drawn = box->grab().toImage();
            reference->setFocus(Qt::MouseFocusReason);
            expected = reference->grab().toImage();
            // Makes sure that taking the focus did not change the reference's selection.
            // selectionStart() reports the lower end whichever way the selection was made, hence
            // the minimum: start 7 and cursor 0 must give 0.
            QCOMPARE(reference->selectionStart(), selectionStart == -1 ? -1 : std::min(selectionStart, cursor));
        } else {
            // grab() paints a widget that was never shown, so the rows without focus need no
            // active window.
            drawn = box->grab().toImage();
            expected = reference->grab().toImage();
        }
        // Exact equality, with no tolerance for shading or rounding, unlike the comparison of long
        // texts further down.
        QCOMPARE(drawn, expected);
    }

    // The same keys, typed into the box and into QLineEdit, give the same
    // text, cursor, selection, undo state and signals after each key.
    void editsAsLineEdit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<int>("characterLimit");  // 0: no validator
        QTest::addColumn<bool>("readOnly");
        // The defaults leave a row unrestricted: 32767 is QLineEdit's own default maximum length,
        // and a limit of 0 means that no validator is made.
        auto row = [](const char* name, const QString& text, const QStringList& steps, int maxLength = 32767,
                      int limit = 0, bool readOnly = false) {
            QTest::newRow(name) << text << steps << maxLength << limit << readOnly;
        };
        // The text goes 12.5, 12., 12, 127 before the undos start, so they have to cross both
        // typed and deleted characters.
        row("typing, backspace, undo, redo", QString(),
            {"t:12.5", "k:Backspace", "k:Backspace", "t:7", "s:Undo", "s:Undo", "s:Undo", "s:Redo", "s:Redo",
             "s:Redo"});
        row("words", QStringLiteral("convert 12.5 km to m"),
            {"s:MoveToStartOfLine", "s:MoveToNextWord", "s:MoveToNextWord", "s:SelectNextWord", "s:SelectNextWord",
             "s:SelectPreviousWord", "s:MoveToPreviousWord", "s:DeleteEndOfWord", "s:MoveToEndOfLine",
             "s:DeleteStartOfWord", "k:Backspace+Ctrl", "s:Undo", "s:Undo", "s:Redo"});
        row("Chinese words", QStringLiteral("长度单位 转换结果 米"),
            {"s:MoveToStartOfLine", "s:MoveToNextWord", "s:MoveToNextWord", "s:SelectPreviousWord", "s:MoveToEndOfLine",
             "s:DeleteStartOfWord"});
        row("shift selections", QStringLiteral("长度单位转换"),
            {"k:Home", "k:Right+Shift", "k:Right+Shift", "k:Right", "k:Left+Shift", "k:Left", "k:End+Shift", "k:End",
             "k:Left", "k:Home+Shift", "t:米", "s:Undo", "s:Redo", "k:Left", "s:SelectEndOfLine", "k:Backspace",
             "s:Undo"});
        // From the start, the first two Deletes take the a and then both units of the emoji. Right
        // passes the b, and the third Delete takes the e with its accent, leaving "b字". The two
        // Backspaces at the end empty the text, so the Lefts and the last Backspace act on
        // nothing.
        row("delete and backspace over whole characters", QStringLiteral("a😀be\u0301字"),
            {"k:Home", "k:Delete", "k:Delete", "k:Right", "k:Delete", "k:End", "k:Backspace", "k:Backspace", "k:Left",
             "k:Left", "k:Backspace", "s:Undo", "s:Undo", "s:Undo", "s:Redo"});
        row("typed characters of any script", QString(),
            {"t:1２", "t:😀", "t:字", "t:\u05e9", "t:é", "k:Left", "t:。", "s:Undo", "s:Undo", "s:Redo"});
        // An empty paste is tried both without a selection and over one, as the two cases need not
        // behave alike.
        row("paste replaces the selection", QStringLiteral("12345"),
            {"s:SelectAll", "p:６７８", "s:Undo", "s:Redo", "k:Home", "p:x", "p:", "k:Right+Shift", "p:", "s:Undo",
             "s:Undo"});
        // The edits give "xaby" out of three runs of typing at different places. The z typed after
        // an undo drops what could still be redone, so the final Redo has nothing to bring back.
        row("undo groups split by moves", QString(),
            {"t:ab", "k:Home", "t:x", "k:End", "t:y", "s:Undo", "s:Undo", "s:Undo", "s:Redo", "s:Redo", "s:Redo",
             "s:Undo", "t:z", "s:Redo"});
        row("backspaces after deleting a selection", QStringLiteral("abcdef"),
            {"k:Left+Shift", "k:Left+Shift", "k:Backspace", "k:Backspace", "k:Backspace", "s:Undo", "s:Redo"});
        row("cut", QStringLiteral("abc def"),
            {"k:Home", "s:SelectNextWord", "s:Cut", "k:End", "s:Paste", "s:Undo", "s:Undo"});
        // With room for 5, typing 4567 after 123 stops at 12345 and the first paste finds no room.
        // Once the 1 is selected, replacing it frees one place, so of xyz only the x goes in:
        // x2345.
        row("maximum length cuts the insertion's end", QStringLiteral("123"),
            {"t:4567", "k:Home", "p:abcdef", "k:Home+Shift", "k:Right+Shift", "p:xyz", "s:Undo"}, 5);
        // "202😀" is four characters but five UTF-16 units, which puts the row right at the edge of
        // the limit of 4. The later paste is longer than 4 by either count.
        row("validator refuses past its limit", QString(),
            {"t:202", "t:😀", "t:9", "k:Backspace", "k:Backspace", "t:1", "s:SelectAll", "p:20😀24", "s:Undo"}, 32767, 4);
        row("read-only: moves and copies only", QStringLiteral("abc def"),
            {"t:x", "k:Backspace", "k:Home", "s:SelectNextWord", "s:Cut", "s:Paste", "s:Copy", "k:Delete", "s:Undo",
             "k:End"},
            32767, 0, true);
        // The typing goes in at two places set from code, not by keys: 12ab345, then c12ab345. The
        // undos then have to return to each place.
        row("cursor set, then typed", QStringLiteral("12345"), {"c:2", "t:ab", "c:0", "t:c", "s:Undo", "s:Undo"});
    }
    void editsAsLineEdit() {
        QFETCH(QString, text);
        QFETCH(QStringList, steps);
        QFETCH(int, maxLength);
        QFETCH(int, characterLimit);
        QFETCH(bool, readOnly);
        lht::TextBox box;
        QLineEdit reference;
        std::unique_ptr<QValidator> limit;
        // One validator serves both widgets. It has no parent and the pointer here owns it; with a
        // limit of 0 the pointer stays null, and setting a null validator means none.
        if (characterLimit) limit = std::make_unique<lht::CharacterLimit>(characterLimit, nullptr);
        // The spies are connected before setText, so the signals of the setup count too. The
        // counts add up over the whole sequence and are compared after each step, so the step
        // named in the message is the first at which the widgets part.
        QSignalSpy boxChanged(&box, &lht::TextBox::textChanged), boxEdited(&box, &lht::TextBox::textEdited);
        QSignalSpy referenceChanged(&reference, &QLineEdit::textChanged);
        QSignalSpy referenceEdited(&reference, &QLineEdit::textEdited);
        QSignalSpy boxMoved(&box, &lht::TextBox::cursorPositionChanged);
        QSignalSpy referenceMoved(&reference, &QLineEdit::cursorPositionChanged);
        QSignalSpy boxSelected(&box, &lht::TextBox::selectionChanged);
        QSignalSpy referenceSelected(&reference, &QLineEdit::selectionChanged);
        for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&reference)}) w->resize(kBoxSize);
        box.setMaxLength(maxLength);
        reference.setMaxLength(maxLength);
        box.setValidator(limit.get());
        reference.setValidator(limit.get());
        // The text is set after the maximum length and the validator are in place, and before
        // read-only is switched on, so each row starts from the same settled state in both
        // widgets.
        box.setText(text);
        reference.setText(text);
        box.setReadOnly(readOnly);
        reference.setReadOnly(readOnly);
        for (const QString& step : steps) {
            perform(&box, step);
            perform(&reference, step);
            const QByteArray where = "after " + step.toUtf8();
            QVERIFY2(box.text() == reference.text(), where + ": " + box.text().toUtf8());
            QVERIFY2(box.cursorPosition() == reference.cursorPosition(),
                     where + ": cursor " + QByteArray::number(box.cursorPosition()) + " not " +
                         QByteArray::number(reference.cursorPosition()));
            QVERIFY2(box.selectionStart() == reference.selectionStart(), where);
            QVERIFY2(box.selectedText() == reference.selectedText(), where);
            QVERIFY2(box.isUndoAvailable() == reference.isUndoAvailable(), where);
            QVERIFY2(box.isRedoAvailable() == reference.isRedoAvailable(), where);
            QVERIFY2(boxChanged.count() == referenceChanged.count(), where);
            QVERIFY2(boxEdited.count() == referenceEdited.count(), where);
            QVERIFY2(boxMoved.count() == referenceMoved.count(), where);
            QVERIFY2(boxSelected.count() == referenceSelected.count(), where);
        }
    }

    // Typing over a one-character selection made leftwards, undone and
    // redone, leaves the cursor after the typed character and nothing
    // selected (QLineEdit is left holding a selection from -1 there).
    void redoLeavesNoStraySelection() {
        lht::TextBox box;
        box.setText(QStringLiteral("长度"));
        QTest::keyClick(&box, Qt::Key_Home);
        QTest::keyClick(&box, Qt::Key_Right);
        // The selection runs from 1 back to 0, so the cursor stands at its left end. Typing over
        // it puts the cursor at 1, the place redo has to return to.
        QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
        type(&box, QStringLiteral("米"));
        box.undo();
        QCOMPARE(box.selectedText(), QStringLiteral("长"));
        box.redo();
        QCOMPARE(box.text(), QStringLiteral("米度"));
        QCOMPARE(box.cursorPosition(), 1);
        QVERIFY(!box.hasSelectedText());
        QCOMPARE(box.selectionStart(), -1);
    }

    // A text longer than the box lays out scrolls as QLineEdit scrolls it:
    // after typing and deleting at the end, Home, End, words and clicks,
    // every glyph, the cursor and the selection stand within a pixel of
    // QLineEdit's (the part's own sub-pixel phase may round the scroll a
    // pixel apart), and a click lands on the same character.
    void longTextScrollsAsLineEdit_data() {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("ASCII") << QStringLiteral("1234567890 ");
        QTest::newRow("full-width") << QStringLiteral("１２．５公里 ");
        QTest::newRow("mixed widths") << QStringLiteral("1字a。W i ");
    }
    void longTextScrollsAsLineEdit() {
        QFETCH(QString, pattern);
        // 20000 units overflow the box many times over, yet stay under the 32767 QLineEdit accepts
        // by default, so the reference keeps the whole text.
        const QString text = repeated(pattern, 20000);
        lht::TextBox box;
        QLineEdit reference;
        for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&reference)}) w->resize(kBoxSize);
        box.setText(text);
        reference.setText(text);
        const QStringList steps = {
            "t:x", "k:Backspace", "k:Backspace", "k:Backspace", "k:Home", "s:MoveToNextWord", "k:Right",
            "k:Right+Shift", "k:End", "k:Left+Shift", "s:SelectPreviousWord", "t:ab", "k:Home", "k:End", "k:Backspace",
            // edits inside a scrolled view keep the text before them in place
            "c:400", "k:Right", "k:Right", "k:Right", "k:Right", "k:Right", "k:Right", "k:Backspace", "k:Backspace",
            "t:字", "k:Delete", "s:SelectPreviousWord", "k:Delete", "t:W"};
        // On Windows a Han character typed into a line of Latin digits puts
        // the whole line in the CJK fallback font (the digits join its
        // item), so QLineEdit's line moves by some hundred pixels at that
        // key; the box lays out only around its cursor. The rest of the
        // steps, and the clicks, are compared off Windows only.
#ifdef Q_OS_WIN
        const bool reflowsWhole = !pattern.contains(QRegularExpression(QStringLiteral("\\p{Han}")));
#else
        const bool reflowsWhole = false;
#endif
        for (const QString& step : steps) {
            perform(&box, step);
            perform(&reference, step);
            QCOMPARE(box.text(), reference.text());
            QCOMPARE(box.cursorPosition(), reference.cursorPosition());
            // The text and cursor have been compared by now, and only the pixels are given up. On
            // Windows this ends the ASCII row alone, since the other two patterns contain Han
            // characters (公里 and 字) from the start.
            if (reflowsWhole && step == QStringLiteral("t:字")) return;
            const int difference = blurredDifference(box.grab().toImage(), reference.grab().toImage());
            QVERIFY2(difference <= kPhaseShading, qPrintable(step + ": " + QString::number(difference)));
            // The image comparison allows for shading, so the cursor's place is also checked by
            // number, to one pixel. QLineEdit's cursorRect() is protected, so its rectangle is
            // read through the input method query.
            QVERIFY2(
                std::abs(box.cursorRect().x() - reference.inputMethodQuery(Qt::ImCursorRectangle).toRect().x()) <= 1,
                qPrintable(step));
        }
        // The steps leave both widgets scrolled to the middle of the text, so these points near
        // the left edge, in the middle and near the right edge test that the scroll offset enters
        // the mapping from a point to a character.
        for (const int x : {10, 80, 150}) {
            QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(x, 12));
            QTest::mouseClick(&reference, Qt::LeftButton, {}, QPoint(x, 12));
            QCOMPARE(box.cursorPosition(), reference.cursorPosition());
        }
    }

    // Clicks as QLineEdit takes them: a click places the cursor, Shift
    // extends the selection, a drag selects, a double click selects a word
    // and a third click the whole text.
    void clicksAsLineEdit() {
        const QString text = QStringLiteral("12.5 km 长度单位 to m");
        lht::TextBox box;
        QLineEdit reference;
        for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&reference)}) w->resize(kBoxSize);
        box.setText(text);
        reference.setText(text);
        const auto same = [&](const char* what) {
            QVERIFY2(box.cursorPosition() == reference.cursorPosition(),
                     qPrintable(
                         QString("%1: %2 not %3").arg(what).arg(box.cursorPosition()).arg(reference.cursorPosition())));
            QVERIFY2(box.selectedText() == reference.selectedText(),
                     qPrintable(QString(what) + ": " + box.selectedText()));
        };
        for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&reference)})
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(40, 12));
        same("click");
        // The plain click at x = 40 has set the anchor, so this one selects from there to x = 90.
        for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&reference)})
            QTest::mouseClick(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(90, 12));
        same("shift-click");
        for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&reference)}) {
            QTest::mousePress(w, Qt::LeftButton, {}, QPoint(10, 12));
            // Built by hand to say which button is held: a move changes no button, hence NoButton,
            // but the left one is still down, and that is what makes it a drag.
            QMouseEvent move(QEvent::MouseMove, QPointF(70, 12), w->mapToGlobal(QPointF(70, 12)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &move);
            QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(70, 12));
        }
        same("drag");
        for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&reference)})
            QTest::mouseDClick(w, Qt::LeftButton, {}, QPoint(75, 12));
        same("double click");
        // A press at the same point soon after the double click counts as the third click. It has
        // to stay right behind the loop above, as a long pause between them would make it a plain
        // click.
        for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&reference)})
            QTest::mousePress(w, Qt::LeftButton, {}, QPoint(75, 12));
        same("third click");
        // The comparison before would also pass if both widgets had missed the third click, so the
        // result itself is checked.
        QCOMPARE(box.selectedText(), text);
    }

    // Where each character is drawn and which character a point is on, for
    // screen readers and input methods: consistent with each other and with
    // the cursor, and empty for characters far from the view.
    void characterGeometry() {
        lht::TextBox box;
        box.resize(kBoxSize);
        const QString text = QStringLiteral("12.5 长度a😀");
        box.setText(text);
        // setText left the cursor at the end; the check of cursorRect() against the first
        // character needs it at 0.
        box.setCursorPosition(0);
        int previousRight = -1;
        for (int i = 0; i < text.size(); ++i) {
            // The emoji takes indices 8 and 9 but is a single glyph, so only its first half is
            // asked for.
            if (text[i].isLowSurrogate()) continue;
            const QRect r = box.characterRect(i);
            QVERIFY2(!r.isEmpty(), qPrintable(QString::number(i)));
            // QRect::right() is left + width - 1, so a rectangle 10 wide at 0 ends at 9 and its
            // neighbour would start at 10. Starting from 8 is accepted, which leaves room for
            // rounding of fractional widths.
            QVERIFY(r.left() >= previousRight - 1);
            previousRight = r.right();
            // The point lies one pixel inside the rectangle, so that rounding at the edge two
            // characters share cannot give it to the neighbour.
            QCOMPARE(box.positionAt(QPoint(r.left() + 1, r.center().y())), i);
        }
        QVERIFY(box.cursorRect().contains(box.characterRect(0).topLeft()));
        // The cursor is at the end after setText and the view follows it, so the first character
        // is far out of sight and the last one is in view.
        box.setText(repeated(QStringLiteral("1２😀"), 1000000));
        QVERIFY(box.characterRect(0).isEmpty());
        QVERIFY(!box.characterRect(box.text().size() - 1).isEmpty());
        QVERIFY(box.positionAt(QPoint(kBoxSize.width() - 4, 12)) > box.text().size() - 100);
    }

    // Text dropped on the box goes where it is dropped, as into QLineEdit;
    // a read-only box refuses it.
    void dropAsLineEdit() {
        for (const bool readOnly : {false, true}) {
            lht::TextBox box;
            QLineEdit reference;
            for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&reference)}) w->resize(kBoxSize);
            box.setText(QStringLiteral("12.5 km"));
            reference.setText(QStringLiteral("12.5 km"));
            box.setReadOnly(readOnly);
            reference.setReadOnly(readOnly);
            QMimeData data;
            data.setText(QStringLiteral("长度"));
            for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&reference)}) {
                QDragEnterEvent enter(QPoint(20, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &enter);
                // The enter event comes first, as in a real drag, where a widget is offered the
                // data before it can be dropped. Both events only point to `data`, which has to
                // outlive them.
                QDropEvent drop(QPointF(20, 12), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &drop);
            }
            QCOMPARE(box.text(), reference.text());
            QCOMPARE(box.cursorPosition(), reference.cursorPosition());
            // Equality with the reference would also hold if neither widget took the drop. This
            // demands that the text is unchanged in the read-only round and changed in the other.
            QCOMPARE(box.text() == QStringLiteral("12.5 km"), readOnly);
        }
    }

    // A million UTF-16 units of each script: each edit gives the right text
    // and cursor, and no paint lays out more than the view's neighbourhood.
    void millionCharacters_data() {
        QTest::addColumn<QString>("pattern");
        QTest::newRow("ASCII") << QStringLiteral("9");
        QTest::newRow("full-width") << QStringLiteral("１２．５");
        QTest::newRow("mixed") << QStringLiteral("1２\u200B\u3000😀。－a");
    }
    void millionCharacters() {
        QFETCH(QString, pattern);
        const QString text = repeated(pattern, 1000000);
        lht::TextBox box;
        box.resize(kBoxSize);
        // Lifts the maximum length, so that it cannot cut the pasted million.
        box.setMaxLength(std::numeric_limits<int>::max());
        auto painted = [&] {
            const qsizetype n = charactersPainted(&box);
            // The lower bound matters as much as the upper one: a box that painted no characters
            // at all would otherwise pass as a cheap paint.
            return n > 0 && n < paintBound(&box);
        };
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box.text(), text);
        QCOMPARE(box.cursorPosition(), int(text.size()));
        QVERIFY(painted());
        type(&box, QStringLiteral("字"));
        QCOMPARE(box.text().size(), text.size() + 1);
        QVERIFY(box.text().endsWith(u'字'));
        QVERIFY(painted());
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), text);
        QVERIFY(painted());
        QTest::keyClick(&box, Qt::Key_Home);
        QCOMPARE(box.cursorPosition(), 0);
        QVERIFY(painted());
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(kBoxSize.width() / 2, 12));
        QVERIFY(box.cursorPosition() > 0);
        // After Home the view begins at character 0, so a click inside it can land no further than
        // the units that fit in 160 pixels. The click after End is bounded in the same way from
        // the other end.
        QVERIFY(box.cursorPosition() < kBoxSize.width() * lht::TextBox::kUnitsPerPixel);
        QVERIFY(painted());
        QTest::keyClick(&box, Qt::Key_End);
        QCOMPARE(box.cursorPosition(), int(text.size()));
        QVERIFY(painted());
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(kBoxSize.width() - 10, 12));
        QVERIFY(box.cursorPosition() > int(text.size()) - kBoxSize.width() * lht::TextBox::kUnitsPerPixel);
        // The clipboard still holds the million characters pasted at the start. Without clearing
        // it, the check after Ctrl+C would pass even if nothing had been copied.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(box.selectedText(), text);
        QVERIFY(painted());
        // Typing over the whole selection, and undoing it.
        type(&box, QStringLiteral("7"));
        QCOMPARE(box.text(), QStringLiteral("7"));
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box.text(), text);
        QVERIFY(painted());
        // An input method reads the words around the cursor, not the million.
        box.setCursorPosition(500000);
        const QString around = box.inputMethodQuery(Qt::ImSurroundingText).toString();
        // The cursor's offset within the excerpt, not within the text, so the excerpt starts at
        // 500000 - at: an offset of 500 would mean it starts at 499500. In the "mixed" pattern of
        // nine units, 500000 is 55555 patterns plus 5, between the halves of an emoji, and the
        // absolute position is still expected to be exactly 500000.
        const int at = box.inputMethodQuery(Qt::ImCursorPosition).toInt();
        QVERIFY(around.size() <= 1000 && around.size() >= 900);
        QCOMPARE(around, text.mid(500000 - at, around.size()));
        QCOMPARE(box.inputMethodQuery(Qt::ImAbsolutePosition).toInt(), 500000);
        box.selectAll();
        // With everything selected, the reported selection has to be kept short as well, not only
        // the text around the cursor.
        QVERIFY(box.inputMethodQuery(Qt::ImCurrentSelection).toString().size() <= 1000);
    }

    // Text being composed is drawn at the cursor as QLineEdit draws it, and
    // the committed text replaces the selection or the range asked for.
    void inputMethodAsLineEdit() {
        QWidget window;
        window.resize(kBoxSize.width(), kBoxSize.height() * 2);
        auto* box = new lht::TextBox(&window);
        auto* reference = new QLineEdit(&window);
        reference->move(0, kBoxSize.height());
        prepare(box, QStringLiteral("长度"), -1, 1, Qt::AlignLeft | Qt::AlignVCenter);
        prepare(reference, QStringLiteral("长度"), -1, 1, Qt::AlignLeft | Qt::AlignVCenter);
        // Each event goes to both widgets before anything is compared, and the images are compared
        // exactly, so the underline and the cursor within the composed text count too.
        auto send = [&](QInputMethodEvent& e) {
            QCoreApplication::sendEvent(box, &e);
            QCoreApplication::sendEvent(reference, &e);
            QCOMPARE(box->text(), reference->text());
            QCOMPARE(box->cursorPosition(), reference->cursorPosition());
            QCOMPARE(box->grab().toImage(), reference->grab().toImage());
        };
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        // The format covers all 7 characters, and the cursor attribute puts the cursor after the
        // last one; its length of 1 makes it visible, where 0 would hide it. Composed text is not
        // yet part of text().
        QInputMethodEvent preedit(QStringLiteral("dan wei"), {{QInputMethodEvent::TextFormat, 0, 7, underline},
                                                              {QInputMethodEvent::Cursor, 7, 1, QVariant()}});
        send(preedit);
        // An event without composed text ends the composition, and its commit string goes in at
        // the cursor: from 1 in 长度 to 长单位度, with the cursor at 3.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("单位"));
        send(commit);
        QCOMPARE(box->text(), QStringLiteral("长单位度"));
        QInputMethodEvent replace;
        // The range is counted from the cursor: from 3, a start of -2 and a length of 2 cover
        // positions 1 to 3, the 单位 just committed, and 米 takes its place.
        replace.setCommitString(QStringLiteral("米"), -2, 2);
        send(replace);
        QCOMPARE(box->text(), QStringLiteral("长米度"));
    }

    // The context menu has QLineEdit's entries, shortcuts and states.
    void contextMenuAsLineEdit_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("selected");
        QTest::newRow("editable") << false << false;
        QTest::newRow("editable, selected") << false << true;
        QTest::newRow("read-only, selected") << true << true;
    }
    void contextMenuAsLineEdit() {
        QFETCH(bool, readOnly);
        QFETCH(bool, selected);
        // Whether Paste is enabled depends on the clipboard, so it gets a known text first.
        QGuiApplication::clipboard()->setText(QStringLiteral("12"));
        lht::TextBox box;
        QLineEdit reference;
        // The order counts. The typed x gives Undo something to undo and has to come before
        // read-only, which would refuse it; the selection comes last, since typing would replace
        // it.
        auto entries = [&](auto* e) {
            e->setText(QStringLiteral("12.5 km"));
            type(e, QStringLiteral("x"));
            e->setReadOnly(readOnly);
            if (selected) e->setSelection(0, 2);
            std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
            QStringList list;
            // Order, wording and state are folded into one list of strings, so a single comparison
            // covers separators, missing entries and disabled ones, and a failure shows the entry
            // that differs.
            for (const QAction* a : menu->actions())
                list << (a->isSeparator() ? QStringLiteral("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
            return list;
        };
        QCOMPARE(entries(&box), entries(&reference));
    }

    // Tab selects the whole text, as QLineEdit; leaving deselects and ends
    // the edit; Return is reported and passed on to the window.
    void focusAndReturn() {
        QWidget window;
        auto* first = new lht::TextBox(&window);
        auto* box = new lht::TextBox(&window);
        box->move(0, 30);
        box->setText(QStringLiteral("12.5"));
        // Leaves nothing selected, so the full selection found after Tab can only come from the
        // focus change.
        box->setCursorPosition(1);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Tab);
        QVERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), QStringLiteral("12.5"));
        QSignalSpy finished(box, &lht::TextBox::editingFinished);
        QSignalSpy returned(box, &lht::TextBox::returnPressed);
        // Sent as a local event, not through keyClick, so that its accepted flag can be read
        // afterwards. Left unaccepted, Return still reaches the window, for instance for a default
        // button.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &enter);
        QVERIFY(!enter.isAccepted());
        QCOMPARE(returned.count(), 1);
        QCOMPARE(finished.count(), 1);
        // The whole text is still selected from the Tab, so the 7 replaces 12.5. Leaving the box
        // then adds the second editingFinished to the one from Return.
        type(box, QStringLiteral("7"));
        first->setFocus(Qt::MouseFocusReason);
        QCOMPARE(finished.count(), 2);
        QVERIFY(!box->hasSelectedText());
        QCOMPARE(box->text(), QStringLiteral("7"));
    }

    void sizeHintsAsLineEdit() {
        lht::TextBox box;
        QLineEdit reference;
        QCOMPARE(box.sizeHint(), reference.sizeHint());
        QCOMPARE(box.minimumSizeHint(), reference.minimumSizeHint());
        // The margins add 3 + 4 = 7 to the width and 2 + 1 = 3 to the height, so taking a
        // horizontal margin for a vertical one would show in the hint.
        box.setTextMargins(3, 2, 4, 1);
        reference.setTextMargins(3, 2, 4, 1);
        QCOMPARE(box.sizeHint(), reference.sizeHint());
    }

    // The cursor blinks by repainting its own rectangle, not the line.
    void blinkRepaintsTheCursorOnly() {
        QWidget window;
        auto* box = new lht::TextBox(&window);
        box->resize(kBoxSize);
        box->setText(repeated(QStringLiteral("1２😀"), 1000000));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        box->setFocus(Qt::MouseFocusReason);
        // Gives the paints caused by showing and focusing the window time to pass before the
        // filter is installed, as they cover the whole box and would fail the width check.
        QTest::qWait(20);
        struct Watch : QObject {
            QList<QRect> rects;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) rects << static_cast<QPaintEvent*>(e)->rect();
                // Returning false lets the event go on to the box, so it paints and blinks as
                // usual while it is watched.
                return false;
            }
        } watch;
        box->installEventFilter(&watch);
        // The flash time is a full cycle of on and off, so the cursor changes about every 20 ms
        // and three paints come quickly.
        QGuiApplication::styleHints()->setCursorFlashTime(40);
        QTRY_VERIFY(watch.rects.size() >= 3);
        // Stops the blinking before the rectangles are read and restores what initTestCase() set
        // for the whole run.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        for (const QRect& r : watch.rects) QVERIFY2(r.width() <= 20, qPrintable(QString::number(r.width())));
    }
};

QTEST_MAIN(TstTextBox)
#include "tst_text_box.moc"
