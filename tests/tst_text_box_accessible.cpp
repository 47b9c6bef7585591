// A text box as screen readers see it: every answer of its accessible
// interface held against Qt's own for a QLineEdit holding the same text,
// cursor and selection, side by side in one window.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QDialog>
#include <QFrame>
#include <QIntValidator>
#include <QLineEdit>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>
#include <cstring>
#include <functional>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "forms/accessibility.h"
#include "forms/text_box.h"

using lht::TextBox;

namespace {

// What an accessibility event told, for comparing two widgets' events.
struct Told {
    QAccessible::Event type;
    int position;
    QString removed;
    QString inserted;
    int cursor;
    bool operator==(const Told&) const = default;
};
QList<Told>* recorded = nullptr;
const QObject* recordedObject = nullptr;

void record(QAccessibleEvent* event) {
    if (recorded == nullptr || event->object() != recordedObject) return;
    Told t{event->type(), -1, {}, {}, -1};
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        t.position = e->changePosition();
        t.inserted = e->textInserted();
        t.cursor = e->cursorPosition();
        break;
    }
    case QAccessible::TextRemoved: {
        auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        t.position = e->changePosition();
        t.removed = e->textRemoved();
        t.cursor = e->cursorPosition();
        break;
    }
    case QAccessible::TextUpdated: {
        auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        t.position = e->changePosition();
        t.removed = e->textRemoved();
        t.inserted = e->textInserted();
        t.cursor = e->cursorPosition();
        break;
    }
    case QAccessible::TextCaretMoved:
        t.cursor = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
    case QAccessible::TextSelectionChanged: {
        auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
        t.position = e->selectionStart();
        t.removed = QString::number(e->selectionEnd());
        t.cursor = e->cursorPosition();
        break;
    }
    default: return;
    }
    recorded->append(t);
}

QString describe(const QList<Told>& told) {
    QStringList out;
    for (const Told& t : told)
        out << QStringLiteral("%1@%2 -\"%3\" +\"%4\" |%5")
                   .arg(int(t.type), 0, 16)
                   .arg(t.position)
                   .arg(t.removed.left(20), t.inserted.left(20))
                   .arg(t.cursor);
    return out.join(QStringLiteral("; "));
}

const QAccessible::TextBoundaryType kBoundaries[] = {QAccessible::CharBoundary,     QAccessible::WordBoundary,
                                                     QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
                                                     QAccessible::LineBoundary,     QAccessible::NoBoundary};

// Qt's own answers, `ask(i)` for each i below `count`, each as one line
// (no line feed in it). Qt's default word and sentence searches run on for
// ever for some offsets: each is asked in a child process, and an answer
// that does not come within 150 ms is given as "hangs".
QStringList qtAnswers(const std::function<QString(int)>& ask, int count) {
    QStringList answers;
    while (answers.size() < count) {
        int fds[2];
        if (pipe(fds) != 0) qFatal("pipe");
        const int first = int(answers.size());
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            for (int i = first; i < count; ++i) {
                const QByteArray line = ask(i).toUtf8().replace('\n', "\\n") + '\n';
                if (write(fds[1], line.constData(), size_t(line.size())) != line.size()) _exit(1);
            }
            _exit(0);
        }
        close(fds[1]);
        QByteArray pending;
        while (true) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 150) <= 0) {
                answers << QStringLiteral("hangs");
                break;
            }
            char buffer[65536];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) break;
            pending.append(buffer, got);
            qsizetype nl;
            while ((nl = pending.indexOf('\n')) >= 0) {
                answers << QString::fromUtf8(pending.left(nl));
                pending.remove(0, nl + 1);
            }
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(fds[0]);
    }
    return answers;
}

// The texts of the tables: Latin words and sentences, Chinese, full-width
// digits, surrogate pairs, combining marks, flags, a line feed.
void addTexts() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("digits") << QStringLiteral("212");
    QTest::newRow("words") << QStringLiteral("12.5 km/h, to be converted. Next one!  Last?");
    QTest::newRow("chinese") << QStringLiteral("一千二百 米每秒。换算为 千米/时");
    QTest::newRow("full-width") << QStringLiteral("１２．５ －３　４");
    QTest::newRow("astral") << QStringLiteral("a😀b 𠀀𠀁 c");
    QTest::newRow("combining") << QStringLiteral("e\u0301te\u0301 o\u0308");
    QTest::newRow("flags") << QStringLiteral("🇨🇳🇺🇸 x");
    QTest::newRow("line feed") << QStringLiteral("ab cd\nef\n");
}

}  // namespace

class TestTextBoxAccessible : public QObject {
    Q_OBJECT

    QWidget* window_ = nullptr;
    QLineEdit* edit_ = nullptr;
    TextBox* box_ = nullptr;

    QAccessibleInterface* editFace() const { return QAccessible::queryAccessibleInterface(edit_); }
    QAccessibleInterface* boxFace() const { return QAccessible::queryAccessibleInterface(box_); }

    // Both widgets given the same text, cursor and selection.
    void setBoth(const QString& text, int cursor, int selectionStart = -1, int selectionLength = 0) {
        edit_->setText(text);
        box_->setText(text);
        if (selectionStart >= 0) {
            edit_->setSelection(selectionStart, selectionLength);
            box_->setSelection(selectionStart, selectionLength);
        } else {
            edit_->setCursorPosition(cursor);
            box_->setCursorPosition(cursor);
        }
    }

private slots:
    void initTestCase() {
        // The window's own factory: what the program installs.
        lht::installAccessibility(QDialog::staticMetaObject);  // no window here is one
        QAccessible::installUpdateHandler(record);
        QAccessible::setActive(true);
    }

    void init() {
        window_ = new QWidget;
        auto* layout = new QVBoxLayout(window_);
        edit_ = new QLineEdit(window_);
        box_ = new TextBox(window_);
        for (QWidget* w : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(box_)}) {
            w->setFixedSize(400, 24);
            layout->addWidget(w);
        }
        edit_->setAccessibleName(QStringLiteral("长度单位 输入值"));
        box_->setAccessibleName(QStringLiteral("长度单位 输入值"));
        edit_->setAccessibleDescription(QStringLiteral("输入要换算的数值"));
        box_->setAccessibleDescription(QStringLiteral("输入要换算的数值"));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }

    void cleanup() {
        delete window_;
        window_ = nullptr;
    }

    void factoryGivesTheBoxItsInterface() {
        QAccessibleInterface* face = boxFace();
        QVERIFY(face != nullptr);
        QVERIFY(face->textInterface() != nullptr);
        QVERIFY(face->editableTextInterface() != nullptr);
        QCOMPARE(face->role(), QAccessible::EditableText);
    }

    // Role, names, value and states, editable and read-only, focused or not.
    void properties_data() { addTexts(); }
    void properties() {
        QFETCH(QString, text);
        for (const bool readOnly : {false, true}) {
            edit_->setReadOnly(readOnly);
            box_->setReadOnly(readOnly);
            setBoth(text, 0);
            for (QWidget* focus : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(box_)}) {
                focus->setFocus();
                QAccessibleInterface* e = editFace();
                QAccessibleInterface* b = boxFace();
                QCOMPARE(b->role(), e->role());
                for (const auto t : {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help,
                                     QAccessible::Accelerator})
                    QCOMPARE(b->text(t), e->text(t));
                QAccessible::State es = e->state(), bs = b->state();
                // Only the focus differs: one of the two has it.
                QCOMPARE(bool(bs.focused), focus == box_);
                es.focused = bs.focused = false;
                QCOMPARE(bool(bs.editable), true);  // as the line edit says, read-only or not
                QCOMPARE(bool(bs.readOnly), readOnly);
                QCOMPARE(bool(bs.selectableText), true);
                quint64 eb = 0, bb = 0;
                std::memcpy(&eb, &es, sizeof es);
                std::memcpy(&bb, &bs, sizeof bs);
                QCOMPARE(QString::number(bb, 2), QString::number(eb, 2));
            }
        }
    }

    // Every answer of the text interface, at every offset, for each boundary.
    void textAnswers_data() { addTexts(); }
    void textAnswers() {
        QFETCH(QString, text);
        const int n = int(text.size());
        struct Place {
            int cursor, start, length;
        };
        const QList<Place> places = {{0, -1, 0}, {n, -1, 0}, {n / 2, -1, 0}, {0, 1, n - 1}, {0, n, -n / 2}};
        for (const Place& p : places) {
            if (p.start > n || (p.start >= 0 && (p.start + p.length < 0 || p.start + p.length > n))) continue;
            setBoth(text, p.cursor, p.start, p.length);
            QAccessibleTextInterface* e = editFace()->textInterface();
            QAccessibleTextInterface* b = boxFace()->textInterface();
            const QString where = QStringLiteral("cursor %1 selection %2+%3").arg(p.cursor).arg(p.start).arg(p.length);
            QCOMPARE(b->characterCount(), e->characterCount());
            QCOMPARE(b->cursorPosition(), e->cursorPosition());
            QCOMPARE(b->selectionCount(), e->selectionCount());
            int es = 0, ee = 0, bs = 0, be = 0;
            e->selection(0, &es, &ee);
            b->selection(0, &bs, &be);
            QVERIFY2(bs == es && be == ee, qPrintable(where));
            for (int from = -1; from <= n + 1; ++from)
                for (int to = from - 1; to <= n + 1; ++to) QCOMPARE(b->text(from, to), e->text(from, to));
            // Every boundary, offset and direction, as one line each.
            using Ask = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
            const Ask asks[] = {&QAccessibleTextInterface::textBeforeOffset, &QAccessibleTextInterface::textAtOffset,
                                &QAccessibleTextInterface::textAfterOffset};
            const int offsets = n + 4;  // -2 to n + 1
            const int count = int(std::size(kBoundaries)) * offsets * 3;
            const auto answer = [&](QAccessibleTextInterface* face, int i) {
                const auto type = kBoundaries[i / (offsets * 3)];
                const int offset = i / 3 % offsets - 2;
                int start = -3, end = -3;
                const QString said = (face->*asks[i % 3])(offset, type, &start, &end);
                return QStringLiteral("boundary %1 offset %2 %3: %4-%5 \"%6\"")
                    .arg(int(type))
                    .arg(offset)
                    .arg(QStringList{"before", "at", "after"}.at(i % 3))
                    .arg(start)
                    .arg(end)
                    .arg(QString(said).replace(QChar::LineFeed, QStringLiteral("\\n")));
            };
            const QStringList expected = qtAnswers([&](int i) { return answer(e, i); }, count);
            for (int i = 0; i < count; ++i) {
                const QString got = answer(b, i);
                if (expected.at(i) == QStringLiteral("hangs")) {
                    continue;  // the box answers at once: got is here
                }
                QVERIFY2(got == expected.at(i),
                         qPrintable(QStringLiteral("%1: box %2, line edit %3").arg(where, got, expected.at(i))));
            }
        }
    }

    // Selection and cursor set through the interface, as a screen reader's
    // user selects.
    void settingSelection() {
        setBoth(QStringLiteral("12.5 km/h"), 0);
        for (QAccessibleInterface* face : {editFace(), boxFace()}) {
            QAccessibleTextInterface* t = face->textInterface();
            t->addSelection(1, 4);
            QCOMPARE(t->selectionCount(), 1);
            t->setSelection(0, 2, 5);
            t->setSelection(1, 0, 1);  // one selection only: ignored
            int s = 0, e = 0;
            t->selection(0, &s, &e);
            QCOMPARE(s, 2);
            QCOMPARE(e, 5);
            t->removeSelection(1);
            QCOMPARE(t->selectionCount(), 1);
            t->removeSelection(0);
            QCOMPARE(t->selectionCount(), 0);
            t->setCursorPosition(3);
            QCOMPARE(t->cursorPosition(), 3);
            t->scrollToSubstring(5, 8);
            QCOMPARE(t->cursorPosition(), 5);
        }
        QCOMPARE(box_->cursorPosition(), 5);
    }

    // Where each character is drawn, on the screen, and which offset a
    // point gives: as for the line edit, within a pixel, for texts that fit.
    void characterPlaces_data() { addTexts(); }
    void characterPlaces() {
        QFETCH(QString, text);
        if (text.contains(QChar::LineFeed)) return;  // drawn as a space by the line edit, not by the box
        setBoth(text, 0);
        QAccessibleTextInterface* e = editFace()->textInterface();
        QAccessibleTextInterface* b = boxFace()->textInterface();
        const QPoint editOrigin = edit_->mapToGlobal(QPoint(0, 0));
        const QPoint boxOrigin = box_->mapToGlobal(QPoint(0, 0));
        const int n = int(text.size());
        for (int offset = -1; offset <= n; ++offset) {
            // Qt's answer for a line edit leaves out its margins (its x is
            // from the start of the laid-out line, its y the top margin):
            // the character's place as drawn is where the cursor before it
            // is drawn (QLineEdit's cursor rectangle starts 5 pixels to its
            // left), as wide and high as Qt says.
            QRect er = e->characterRect(offset);
            if (!er.isNull()) {
                edit_->setCursorPosition(offset);
                const QRect cursor = edit_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
                er = QRect(QPoint(cursor.left() + 5, cursor.top() + (cursor.height() - er.height()) / 2), er.size());
            }
            const QRect br = b->characterRect(offset).translated(-boxOrigin);
            const QString at = QStringLiteral("offset %1: box %2,%3 %4x%5, line edit %6,%7 %8x%9")
                                   .arg(offset)
                                   .arg(br.x())
                                   .arg(br.y())
                                   .arg(br.width())
                                   .arg(br.height())
                                   .arg(er.x())
                                   .arg(er.y())
                                   .arg(er.width())
                                   .arg(er.height());
            QVERIFY2(er.isNull() == br.isNull(), qPrintable(at));
            if (er.isNull()) continue;
            // A character of more than one unit (a surrogate pair, a flag, a
            // base with its mark) is the box's whole character from any of
            // its units; Qt measures the one unit alone.
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
            graphemes.setPosition(offset);
            const int start = graphemes.isAtBoundary() ? offset : int(graphemes.toPreviousBoundary());
            graphemes.setPosition(start);
            const bool oneUnit = graphemes.toNextBoundary() == start + 1;
            if (oneUnit) {
                QVERIFY2(std::abs(br.left() - er.left()) <= 1 && std::abs(br.right() - er.right()) <= 1 &&
                             std::abs(br.top() - er.top()) <= 1 && std::abs(br.bottom() - er.bottom()) <= 1,
                         qPrintable(at));
            } else {
                const QRect whole = b->characterRect(start).translated(-boxOrigin);
                QVERIFY2(br == whole && br.width() > 1 && (offset != start || std::abs(br.left() - er.left()) <= 1),
                         qPrintable(at));
                continue;
            }
            // The centre of a character, and its two edges.
            for (const int x : {er.center().x(), er.left(), er.right()}) {
                const QPoint point(x, er.center().y());
                QCOMPARE(b->offsetAtPoint(point + boxOrigin), e->offsetAtPoint(point + editOrigin));
            }
        }
    }

    // Edits through the editable interface: the same texts as the line
    // edit's.
    void edits_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("op");  // 0 delete, 1 insert, 2 replace
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("expected");
        const QString t = QStringLiteral("12.5 千米");
        QTest::newRow("delete middle") << t << 0 << 2 << 4 << QString() << QStringLiteral("12 千米");
        QTest::newRow("delete all") << t << 0 << 0 << int(t.size()) << QString() << QString();
        QTest::newRow("delete nothing") << t << 0 << 3 << 3 << QString() << t;
        QTest::newRow("insert start") << t << 1 << 0 << 0 << QStringLiteral("-") << QStringLiteral("-12.5 千米");
        QTest::newRow("insert end") << t << 1 << int(t.size()) << 0 << QStringLiteral("/时")
                                    << QStringLiteral("12.5 千米/时");
        QTest::newRow("insert in empty") << QString() << 1 << 0 << 0 << QStringLiteral("３") << QStringLiteral("３");
        QTest::newRow("replace") << t << 2 << 5 << 7 << QStringLiteral("米") << QStringLiteral("12.5 米");
        QTest::newRow("replace all") << t << 2 << 0 << int(t.size()) << QStringLiteral("7") << QStringLiteral("7");
    }
    void edits() {
        QFETCH(QString, text);
        QFETCH(int, op);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, with);
        QFETCH(QString, expected);
        setBoth(text, 0);
        for (QAccessibleInterface* face : {editFace(), boxFace()}) {
            QAccessibleEditableTextInterface* edit = face->editableTextInterface();
            if (op == 0) edit->deleteText(from, to);
            else if (op == 1) edit->insertText(from, with);
            else edit->replaceText(from, to, with);
            QCOMPARE(face->text(QAccessible::Value), expected);
            QCOMPARE(face->textInterface()->text(0, face->textInterface()->characterCount()), expected);
        }
        QCOMPARE(box_->text(), expected);
    }

    // An edit through the interface is an edit as typed: undone in one
    // step, the validator and maximum length applied; a read-only box
    // refuses it.
    void editsGoThroughTheBox() {
        QAccessibleEditableTextInterface* edit = boxFace()->editableTextInterface();
        box_->setText(QStringLiteral("12"));
        edit->insertText(2, QStringLiteral("5"));
        QCOMPARE(box_->text(), QStringLiteral("125"));
        QVERIFY(box_->isUndoAvailable());
        box_->undo();
        QCOMPARE(box_->text(), QStringLiteral("12"));

        QIntValidator digits(0, 9999);
        box_->setValidator(&digits);
        edit->insertText(1, QStringLiteral("x"));
        QCOMPARE(box_->text(), QStringLiteral("12"));
        boxFace()->setText(QAccessible::Value, QStringLiteral("abc"));
        QCOMPARE(box_->text(), QStringLiteral("12"));
        boxFace()->setText(QAccessible::Value, QStringLiteral("34"));
        QCOMPARE(box_->text(), QStringLiteral("34"));
        box_->setValidator(nullptr);

        box_->setMaxLength(4);
        edit->insertText(2, QStringLiteral("5678"));
        QCOMPARE(box_->text(), QStringLiteral("3456"));
        box_->setMaxLength(32767);

        box_->setReadOnly(true);
        edit->insertText(0, QStringLiteral("1"));
        edit->deleteText(0, 2);
        edit->replaceText(0, 1, QStringLiteral("9"));
        QCOMPARE(box_->text(), QStringLiteral("3456"));
    }

    // What screen readers are told of a change: the same events as the line
    // edit sends, for a text set by the program and one typed or cut.
    void events() {
        struct Step {
            const char* what;
            std::function<void(QLineEdit*)> edit;
            std::function<void(TextBox*)> box;
        };
        const QList<Step> steps = {
            {"set into empty", [](QLineEdit* w) { w->setText(QStringLiteral("212")); },
             [](TextBox* w) { w->setText(QStringLiteral("212")); }},
            {"set over", [](QLineEdit* w) { w->setText(QStringLiteral("100 千米")); },
             [](TextBox* w) { w->setText(QStringLiteral("100 千米")); }},
            {"move", [](QLineEdit* w) { w->setCursorPosition(2); }, [](TextBox* w) { w->setCursorPosition(2); }},
            {"typed", [](QLineEdit* w) { w->insert(QStringLiteral("5")); },
             [](TextBox* w) { w->insert(QStringLiteral("5")); }},
            {"select", [](QLineEdit* w) { w->setSelection(1, 3); }, [](TextBox* w) { w->setSelection(1, 3); }},
            {"typed over", [](QLineEdit* w) { w->insert(QStringLiteral("😀")); },
             [](TextBox* w) { w->insert(QStringLiteral("😀")); }},
            {"cleared", [](QLineEdit* w) { w->clear(); }, [](TextBox* w) { w->clear(); }},
        };
        // Qt tells no events where no screen reader can listen.
        if (!QAccessible::isActive()) QSKIP("accessibility is not active on this platform");
        // The interfaces exist before the first change, as once a screen
        // reader has looked at the window.
        QVERIFY(editFace() != nullptr && boxFace() != nullptr);
        for (const Step& step : steps) {
            QList<Told> fromEdit, fromBox;
            recorded = &fromEdit;
            recordedObject = edit_;
            step.edit(edit_);
            recorded = &fromBox;
            recordedObject = box_;
            step.box(box_);
            recorded = nullptr;
            QVERIFY2(!fromEdit.isEmpty(), step.what);
            QVERIFY2(fromBox == fromEdit, qPrintable(QStringLiteral("%1: box [%2], line edit [%3]")
                                                         .arg(step.what, describe(fromBox), describe(fromEdit))));
        }
    }

    // A million characters: the character, word, sentence and line at,
    // before and after the cursor as Qt finds them in the whole text,
    // where the item is short and where it is longer than the window.
    void millionCharacters_data() {
        QTest::addColumn<QString>("text");
        QString words;
        const QString pattern = QStringLiteral("12.5 千米/时 to be converted. ｍｉｘ😀 e\u0301! ");
        while (words.size() < 1'000'000) words += pattern;
        QTest::newRow("words") << words;
        QTest::newRow("one word of digits") << QString(1'000'000, QLatin1Char('7'));
        QString sentence = QString(600'000, QLatin1Char('a')).replace(QLatin1Char('a'), QStringLiteral("ab "));
        QTest::newRow("one sentence") << sentence.left(1'000'000);
    }
    void millionCharacters() {
        QFETCH(QString, text);
        const int n = int(text.size());
        edit_->setMaxLength(n);
        box_->setMaxLength(n);
        edit_->setText(text);
        box_->setText(text);
        QCOMPARE(box_->text().size(), n);
        QAccessibleTextInterface* e = editFace()->textInterface();
        QAccessibleTextInterface* b = boxFace()->textInterface();
        // Not at the very end, where Qt's own search of a text ending in a
        // word or sentence never ends (textAnswers holds the box's answer
        // there).
        for (const int cursor : {0, 1, n / 2 + 3, n - 1}) {
            edit_->setCursorPosition(cursor);
            box_->setCursorPosition(cursor);
            for (const auto type : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                                    QAccessible::LineBoundary}) {
                int es = 0, ee = 0, bs = 0, be = 0;
                QCOMPARE(b->textAtOffset(-2, type, &bs, &be), e->textAtOffset(-2, type, &es, &ee));
                QCOMPARE(QList<int>({bs, be}), QList<int>({es, ee}));
                QCOMPARE(b->textBeforeOffset(-2, type, &bs, &be), e->textBeforeOffset(-2, type, &es, &ee));
                QCOMPARE(QList<int>({bs, be}), QList<int>({es, ee}));
                QCOMPARE(b->textAfterOffset(-2, type, &bs, &be), e->textAfterOffset(-2, type, &es, &ee));
                QCOMPARE(QList<int>({bs, be}), QList<int>({es, ee}));
            }
        }
    }
};

QTEST_MAIN(TestTextBoxAccessible)
#include "tst_text_box_accessible.moc"
