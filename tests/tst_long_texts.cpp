// Long texts through the real widgets: 32,767 characters, the longest
// text the digit procedures take, in every input box and every list's text
// field, with every button pressed; and pastes beyond it, which no box
// cuts. Each press gives its documented result or message, a failed one
// leaves the output box as it was, and the window stays open. The long
// texts are set or pasted, not typed (typing 32k characters takes
// minutes); the buttons are clicked.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <algorithm>
#include <limits>

#include "forms/text_box.h"
#include "painted_text.h"
#include "vocabulary.h"
#include "window_fixture.h"

using namespace lht::test::texts;

using lht::test::blurredDifference;
using lht::test::charactersPainted;
using lht::test::kPhaseShading;

namespace {

constexpr qsizetype kLongest = 32767;

// A text longer than the box lays out around its cursor.
constexpr qsizetype kLongerThanLaidOut = 6096;

const QString kNoDate = QStringLiteral("请输入正确的日期");

// What an output box holds before a press: as long as a box takes, so that a
// press that must not write it shows any change.
const QString kLongPrevious = QString(kLongest, QChar(u'旧'));

// The pattern over and over, cut to the length.
QString repeated(const QString& pattern, qsizetype length) {
    return pattern.repeated(length / pattern.size() + 1).left(length);
}
QString longText(const QString& unit) { return repeated(unit, kLongest); }

// The panels most of the presses go through, by the fixture's table.
const lht::test::PanelNames& kLength = lht::test::unitPanel(lht::UnitPanel::Frame15);
const lht::test::PanelNames& kNumbers = lht::test::kNumberPanel;

void setListText(QComboBox* list, const QString& text) { list->lineEdit()->setText(text); }

// Replaces a box's text by pasting, as a user does with Ctrl+V.
template <class Box>
void paste(Box* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// What a paste of each kind of script looks like, a million UTF-16 units long.
void scripts_data() {
    QTest::addColumn<QString>("pattern");
    QTest::newRow("ASCII digits") << QStringLiteral("9");
    QTest::newRow("full-width") << QStringLiteral("１２．５");
    QTest::newRow("mixed") << QStringLiteral("1２\u200B\u3000😀。－a");
}

}  // namespace

class TstLongTexts : public QObject {
    Q_OBJECT
private slots:
    // No box cuts a paste: every input box, list field and output box takes
    // a text of over a million characters whole; only the year box keeps
    // its four characters. A paste into a box of each kind, and the limit of
    // every box (a million-character text in each of the window's 80 boxes
    // would take gigabytes of text layout).
    void boxesTakeTheLongestText() {
        lht::test::Ui ui;
        ui.openEveryPage();
        for (lht::TextBox* box : ui.form.findChildren<lht::TextBox*>()) {
            // The year box counts its four characters itself (the paste below).
            if (box->objectName() != QLatin1String("Text72"))
                QVERIFY2(box->maxLength() > 1000000, qPrintable(box->objectName()));
        }
        for (QComboBox* list : ui.form.findChildren<QComboBox*>())
            QVERIFY2(list->lineEdit()->maxLength() > 1000000, qPrintable(list->objectName()));
        const QString text = QString(1000000, QChar(u'字')) + QLatin1Char('x');
        paste(ui.edit(kLength.input), text);
        QCOMPARE(ui.text(kLength.input), text);
        paste(ui.combo(kLength.from)->lineEdit(), text);
        QCOMPARE(ui.combo(kLength.from)->currentText(), text);
        paste(ui.edit("Text72"), text);
        QCOMPARE(ui.text("Text72"), text.left(4));
        ui.edit(kNumbers.output)->setText(text);
        QCOMPARE(ui.text(kNumbers.output), text);
    }

    // A box holding a million characters draws only what is in its view: a
    // cursor blink, a focus change or a scroll does not draw (and lay out
    // anew) the whole line, which takes up to a second. The box pasted
    // into has the focus and its cursor at the end; the output box, written
    // by a copy, shows the text's start.
    void millionCharactersDrawnInPart_data() { scripts_data(); }
    void millionCharactersDrawnInPart() {
        QFETCH(QString, pattern);
        lht::test::Ui ui;
        QVERIFY(ui.activate());
        ui.pick(kLength.to, ui.combo(kLength.from)->currentText());  // a copy
        lht::TextBox* in = ui.edit(kLength.input);
        lht::TextBox* out = ui.edit(kLength.output);
        const QString text = repeated(pattern, 1000000);
        in->setFocus(Qt::MouseFocusReason);
        paste(in, text);
        QCOMPARE(in->cursorPosition(), text.size());
        ui.click(kLength.button);
        QCOMPARE(ui.text(kLength.output), text);
        QCOMPARE(out->cursorPosition(), 0);
        in->setFocus(Qt::MouseFocusReason);
        const qsizetype bound = lht::test::paintBound(in);
        QVERIFY2(charactersPainted(in) < bound, qPrintable(QString::number(charactersPainted(in))));
        QVERIFY2(charactersPainted(out) < bound, qPrintable(QString::number(charactersPainted(out))));
        in->selectAll();
        QVERIFY2(charactersPainted(in) < bound, qPrintable(QString::number(charactersPainted(in))));
        QCOMPARE(in->selectedText(), text);
    }

    // A long text is drawn where QLineEdit draws it: at the start, in the
    // middle with a selection, and at the end. Laid out around the cursor,
    // its glyphs stand at another sub-pixel phase, so their edges are
    // shaded a little differently; every glyph, the selection and the
    // scroll stand on the same pixels.
    void longTextDrawnAsLineEdit_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("selectionStart");  // -1: none
        QTest::addColumn<int>("cursor");
        const qsizetype length = kLongerThanLaidOut;
        for (const auto& [name, pattern] : {std::pair{"ASCII digits", QStringLiteral("1234567890")},
                                            std::pair{"full-width", QStringLiteral("１２．５")},
                                            std::pair{"mixed", QStringLiteral("1２\u3000😀。－a字")}}) {
            QTest::addRow("%s, start", name) << pattern << -1 << 0;
            QTest::addRow("%s, middle selected", name) << pattern << 3000 << 3030;
            QTest::addRow("%s, end", name) << pattern << -1 << int(length);
        }
    }
    void longTextDrawnAsLineEdit() {
        QFETCH(QString, pattern);
        QFETCH(int, selectionStart);
        QFETCH(int, cursor);
        const QString text = repeated(pattern, kLongerThanLaidOut);
        lht::TextBox box;
        QLineEdit reference;
        const auto prepare = [&](auto* e) {
            e->setMaxLength(std::numeric_limits<int>::max());
            e->resize(120, 22);
            e->setText(text);
            if (selectionStart >= 0) e->setSelection(selectionStart, cursor - selectionStart);
            else e->setCursorPosition(cursor);
        };
        prepare(&box);
        prepare(&reference);
        const QImage drawn = box.grab().toImage();
        const int difference = blurredDifference(drawn, reference.grab().toImage());
        QVERIFY2(difference <= kPhaseShading, qPrintable(QString::number(difference)));
        QCOMPARE(box.text(), text);
    }

    // Pastes longer than 32,767 characters: the leading-number reading reads
    // them whole, the number panel's procedures refuse them as out of range.
    void longPastes_data() {
        QTest::addColumn<QString>("panel");  // the unit panel's caption, or the number panel's source system
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        for (const int length : {32768, 100000}) {
            const QString five = QString(length - 1, QLatin1Char('0')) + QLatin1Char('5');
            const QString one = QString(length - 1, QLatin1Char('0')) + QLatin1Char('1');
            QTest::addRow("length %d zeros and 5", length) << QStringLiteral("长度单位") << five << "5000" << QString();
            QTest::addRow("length %d binary", length) << kBin << one << kLongPrevious << kOutOfRange;
            QTest::addRow("length %d hexadecimal", length) << kHex << one << kLongPrevious << kOutOfRange;
            QTest::addRow("length %d decimal", length) << kDec << one << "1" << QString();
        }
        const QString tail = QString(99999, QLatin1Char(' ')) + QLatin1Char('7');
        QTest::newRow("7 after 99,999 blanks") << QStringLiteral("长度单位") << tail << "7000" << QString();
    }
    void longPastes() {
        QFETCH(QString, panel);
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, message);
        lht::test::Ui ui;
        const bool unitPanel = !QList<QString>{kDec, kHex, kBin, kOct}.contains(panel);
        const lht::test::PanelNames& p = unitPanel ? kLength : kNumbers;
        const char* inName = p.input;
        const char* outName = p.output;
        if (unitPanel) {
            ui.pick(p.to, QStringLiteral("米"));
        } else {
            ui.pick(p.from, panel);
            ui.pick(p.to, panel == kDec ? kBin : kDec);
        }
        ui.edit(outName)->setText(kLongPrevious);
        ui.showPageOf(ui.edit(inName));
        paste(ui.edit(inName), input);
        QCOMPARE(ui.text(inName), input);
        ui.click(p.button);
        QCOMPARE(ui.text(outName), output);
        QCOMPARE(QString::fromStdString(ui.sink.only()), message);
        QCOMPARE(ui.text(inName), input);
    }

    // Each unit panel, from its first unit to its second (a numeric rule
    // in every panel), with long texts of every kind the readings meet.
    void unitPanels_data() {
        QTest::addColumn<lht::UnitPanel>("panel");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("sameAs");   // a short input giving the same result, or ""
        QTest::addColumn<QString>("message");  // for a failed press
        for (const auto& [id, p] : lht::test::kUnitPanels) {
            const char* name = p.caption;
            QTest::addRow("%s digits overflow", name)
                << id << longText(QStringLiteral("9")) << QString() << kOutOfRange;
            QTest::addRow("%s one and blanks", name)
                << id << QLatin1Char('1') + QString(kLongest - 1, QLatin1Char(' ')) << QStringLiteral("1") << QString();
            QTest::addRow("%s letters", name)
                << id << longText(QStringLiteral("x")) << QStringLiteral("0") << QString();
            QTest::addRow("%s underflow", name)
                << id << QStringLiteral("0.") + QString(kLongest - 3, QLatin1Char('0')) + QLatin1Char('1')
                << QStringLiteral("0") << QString();
            QTest::addRow("%s long exponent", name)
                << id << QStringLiteral("2E") + QString(kLongest - 3, QLatin1Char('0')) + QLatin1Char('3')
                << QStringLiteral("2000") << QString();
        }
    }
    void unitPanels() {
        QFETCH(lht::UnitPanel, panel);
        QFETCH(QString, input);
        QFETCH(QString, sameAs);
        QFETCH(QString, message);
        const lht::test::PanelNames& p = lht::test::unitPanel(panel);
        lht::test::Ui ui;
        lht::TextBox* in = ui.edit(p.input);
        lht::TextBox* out = ui.edit(p.output);
        QComboBox* to = ui.combo(p.to);
        to->setCurrentIndex(1);

        QString expected = kLongPrevious;
        if (!sameAs.isEmpty()) {
            in->setText(sameAs);
            ui.click(p.button);
            expected = out->text();
            QVERIFY(expected != kLongPrevious);
        }
        out->setText(kLongPrevious);
        in->setText(input);
        ui.click(p.button);
        QCOMPARE(out->text(), expected);
        QCOMPARE(QString::fromStdString(ui.sink.only()), message);
        QCOMPARE(in->text(), input);
        QVERIFY(ui.form.isVisible());
    }

    // The length panel's verbatim copy and strict reading with long texts.
    void lengthCopyAndStrict_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        const QString chinese = longText(QStringLiteral("长度"));
        // clang-format off
        QTest::newRow("copy of Chinese text") << "千米" << chinese << chinese << QString();
        QTest::newRow("copy of digits") << "千米" << longText(QStringLiteral("9")) << longText(QStringLiteral("9")) << QString();
        QTest::newRow("strict grouped digits overflow") << "米" << QLatin1Char('1') + repeated(QStringLiteral(",000"), kLongest - 1)
                                                        << kLongPrevious << kOutOfRange;
        QTest::newRow("strict letters") << "米" << longText(QStringLiteral("x")) << kLongPrevious << kNotANumber;
        QTest::newRow("strict blanks around a number")
            << "米" << QString(kLongest / 2, QLatin1Char(' ')) + QLatin1Char('7') + QString(kLongest / 2, QLatin1Char('\t'))
            << "7" << QString();
        // clang-format on
    }
    void lengthCopyAndStrict() {
        QFETCH(QString, from);
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, message);
        lht::test::Ui ui;
        setListText(ui.combo(kLength.from), from);
        setListText(ui.combo(kLength.to), from);
        ui.edit(kLength.output)->setText(kLongPrevious);
        ui.edit(kLength.input)->setText(input);
        ui.click(kLength.button);
        QCOMPARE(ui.text(kLength.output), output);
        QCOMPARE(QString::fromStdString(ui.sink.only()), message);
    }

    // A long text in either list field of a unit panel names no unit: the
    // press writes nothing and shows nothing.
    void unitLists_data() {
        QTest::addColumn<lht::UnitPanel>("panel");
        QTest::addColumn<bool>("source");
        for (const auto& [id, p] : lht::test::kUnitPanels) {
            QTest::addRow("%s source", p.caption) << id << true;
            QTest::addRow("%s target", p.caption) << id << false;
        }
    }
    void unitLists() {
        QFETCH(lht::UnitPanel, panel);
        QFETCH(bool, source);
        const lht::test::PanelNames& p = lht::test::unitPanel(panel);
        lht::test::Ui ui;
        QComboBox* list = ui.combo(source ? p.from : p.to);
        // The first unit's name over and over: it begins like a name but is none.
        const QString text = longText(list->itemText(0));
        setListText(list, text);
        ui.edit(p.input)->setText(QStringLiteral("1"));
        ui.edit(p.output)->setText(kLongPrevious);
        ui.click(p.button);
        QCOMPARE(ui.text(p.output), kLongPrevious);
        QCOMPARE(ui.sink.count(), std::size_t{0});
        QCOMPARE(list->currentText(), text);
    }

    // The number-system panel: every pair with long texts of ones (digits
    // of every system), of ones ending in a letter no system has, and of a
    // single one after zeros.
    void numberPanel_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");  // the whole result; the box shows what it takes
        QTest::addColumn<QString>("message");

        const QString ones = longText(QStringLiteral("1"));
        const QString none;
        QTest::newRow("ones dec-dec") << kDec << kDec << ones << ones << none;
        QTest::newRow("ones dec-hex") << kDec << kHex << ones << kLongPrevious << kNotANumber;
        QTest::newRow("ones dec-bin") << kDec << kBin << ones << kLongPrevious << none;
        QTest::newRow("ones dec-oct") << kDec << kOct << ones << kLongPrevious << kNotANumber;
        QTest::newRow("ones hex-dec") << kHex << kDec << ones << kLongPrevious << kOutOfRange;
        QTest::newRow("ones hex-hex") << kHex << kHex << ones << ones << none;
        QTest::newRow("ones hex-bin") << kHex << kBin << ones << repeated(QStringLiteral("0001"), 4 * kLongest) << none;
        QTest::newRow("ones hex-oct") << kHex << kOct << ones << kLongPrevious << kOutOfRange;
        QTest::newRow("ones bin-dec") << kBin << kDec << ones << kLongPrevious << kOutOfRange;
        QTest::newRow("ones bin-hex") << kBin << kHex << ones
                                      << QLatin1Char('7') + QString(kLongest / 4, QLatin1Char('F')) << none;
        QTest::newRow("ones bin-bin") << kBin << kBin << ones << ones << none;
        QTest::newRow("ones bin-oct") << kBin << kOct << ones << kLongPrevious << kOutOfRange;
        QTest::newRow("ones oct-dec") << kOct << kDec << ones << kLongPrevious << kOutOfRange;
        QTest::newRow("ones oct-hex") << kOct << kHex << ones << kLongPrevious << kOutOfRange;
        QTest::newRow("ones oct-bin") << kOct << kBin << ones << repeated(QStringLiteral("001"), 3 * kLongest) << none;
        QTest::newRow("ones oct-oct") << kOct << kOct << ones << ones << none;

        // Validation runs over the whole text before anything is computed.
        const QString bad = ones.left(kLongest - 1) + QLatin1Char('G');
        QTest::newRow("bad dec-hex") << kDec << kHex << bad << kLongPrevious << kNotANumber;
        QTest::newRow("bad dec-bin") << kDec << kBin << bad << kLongPrevious << none;
        QTest::newRow("bad hex-dec") << kHex << kDec << bad << "0" << QStringLiteral("输入的数值不符合十六进制格式");
        QTest::newRow("bad hex-bin") << kHex << kBin << bad << "" << QStringLiteral("你输入的数字不符合十六进制格式");
        QTest::newRow("bad hex-oct") << kHex << kOct << bad << "0" << QStringLiteral("输入的数值不符合十六进制格式");
        QTest::newRow("bad bin-dec") << kBin << kDec << bad << "0" << QStringLiteral("你输入的不是二进制数");
        QTest::newRow("bad bin-hex") << kBin << kHex << bad << "" << QStringLiteral("你输入的数不是二进制数!");
        QTest::newRow("bad bin-oct") << kBin << kOct << bad << "0" << QStringLiteral("你输入的不是二进制数");
        QTest::newRow("bad oct-dec") << kOct << kDec << bad << "0" << QStringLiteral("你输入的不是八进制数");
        QTest::newRow("bad oct-hex") << kOct << kHex << bad << "0" << QStringLiteral("你输入的不是八进制数");
        QTest::newRow("bad oct-bin") << kOct << kBin << bad << "" << QStringLiteral("你输入的不是八进制数");
        QTest::newRow("bad hex-hex") << kHex << kHex << bad << bad << none;

        // Zeros in front count for nothing in the binary reading, but the
        // hexadecimal and octal readings stop at 256 and 342 characters.
        const QString one = QString(kLongest - 1, QLatin1Char('0')) + QLatin1Char('1');
        QTest::newRow("zeros bin-dec") << kBin << kDec << one << "1" << none;
        QTest::newRow("zeros bin-oct") << kBin << kOct << one << "1" << none;
        QTest::newRow("zeros hex-dec") << kHex << kDec << one << kLongPrevious << kOutOfRange;
        QTest::newRow("zeros oct-hex") << kOct << kHex << one << kLongPrevious << kOutOfRange;
        QTest::newRow("zeros dec-hex") << kDec << kHex << one << "1" << none;
        QTest::newRow("zeros dec-bin") << kDec << kBin << one << "1" << none;
    }
    void numberPanel() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, message);
        lht::test::Ui ui;
        setListText(ui.combo(kNumbers.from), from);
        setListText(ui.combo(kNumbers.to), to);
        lht::TextBox* out = ui.edit(kNumbers.output);
        out->setText(kLongPrevious);
        ui.edit(kNumbers.input)->setText(input);
        ui.click(kNumbers.button);
        QCOMPARE(out->text(), output);  // the whole result, never cut to the box's default limit
        QCOMPARE(QString::fromStdString(ui.sink.only()), message);
        QCOMPARE(ui.text(kNumbers.input), input);
        QVERIFY(ui.form.isVisible());
    }

    void numberLists_data() {
        QTest::addColumn<QString>("list");
        QTest::newRow("source") << kNumbers.from;
        QTest::newRow("target") << kNumbers.to;
    }
    void numberLists() {
        QFETCH(QString, list);
        lht::test::Ui ui;
        setListText(ui.combo(qPrintable(list)), longText(kDec));
        ui.edit(kNumbers.input)->setText(QStringLiteral("1"));
        ui.edit(kNumbers.output)->setText(kLongPrevious);
        ui.click(kNumbers.button);
        QCOMPARE(ui.text(kNumbers.output), kLongPrevious);
        QCOMPARE(ui.sink.count(), std::size_t{0});
    }

    // The day count with a long text in any one of its six boxes: no date,
    // so the message, and the result box keeps its text.
    void dayCount_data() {
        QTest::addColumn<QString>("box");
        for (const char* box : {"Text66", "Text67", "Text68", "Text69", "Text70", "Text71"}) QTest::newRow(box) << box;
    }
    void dayCount() {
        QFETCH(QString, box);
        lht::test::Ui ui;
        const std::pair<const char*, const char*> dates[] = {{"Text66", "2024"}, {"Text67", "1"}, {"Text68", "31"},
                                                             {"Text69", "2024"}, {"Text70", "3"}, {"Text71", "1"}};
        for (const auto& [name, text] : dates) ui.edit(name)->setText(QString::fromLatin1(text));
        ui.click("Command19");
        QCOMPARE(ui.text("Text65"), QStringLiteral("31 天！"));

        ui.edit("Text65")->setText(kLongPrevious);
        ui.edit(qPrintable(box))->setText(longText(QStringLiteral("1")));
        ui.click("Command19");
        QCOMPARE(ui.text("Text65"), kLongPrevious);
        QCOMPARE(QString::fromStdString(ui.sink.only()), kNoDate);
        QVERIFY(ui.sink.messages[0].icon == lht::MessageIcon::Information);
    }

    // A million characters of each kind a user may paste, in all six date
    // boxes; and the boxes read to their fifth character, no further and no
    // less: four full-width digits are a year, five digits are none.
    void dayCountPastes_data() {
        QTest::addColumn<QStringList>("boxes");  // year, month, day of date one, then of date two
        QTest::addColumn<QString>("result");     // null: the result box keeps its text
        const QString kept;
        for (const auto& [name, unit] :
             {std::pair{"digits", QStringLiteral("1")}, std::pair{"full-width digits", QStringLiteral("１")},
              std::pair{"zero-width spaces", QStringLiteral("\u200B")},
              std::pair{"ideographic spaces", QStringLiteral("\u3000")}, std::pair{"full stops", QStringLiteral("。")},
              std::pair{"emoji", QStringLiteral("😀")}, std::pair{"mixed", QStringLiteral("1２\u200B\u3000😀。－a")}}) {
            const QString text = repeated(unit, 1000000);
            QTest::newRow(name) << QStringList{text, text, text, text, text, text} << kept;
        }
        const auto dates = [](const QString& year2, const QString& day2) {
            return QStringList{
                QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("31"), year2, QStringLiteral("3"), day2};
        };
        QTest::newRow("full-width year") << dates(QStringLiteral("２０２４"), QStringLiteral("1")) << "31 天！";
        QTest::newRow("five-digit year") << dates(QStringLiteral("20240"), QStringLiteral("1")) << kept;
        QTest::newRow("year and an emoji") << dates(QStringLiteral("2024😀"), QStringLiteral("1")) << kept;
        QTest::newRow("day then zero-width spaces")
            << dates(QStringLiteral("2024"), QStringLiteral("1") + QString(1000000, QChar(0x200B))) << kept;
    }
    void dayCountPastes() {
        QFETCH(QStringList, boxes);
        QFETCH(QString, result);
        lht::test::Ui ui;
        ui.edit("Text65")->setText(kPrevious);
        const char* names[] = {"Text66", "Text67", "Text68", "Text69", "Text70", "Text71"};
        for (std::size_t i = 0; i < 6; ++i) ui.edit(names[i])->setText(boxes[static_cast<qsizetype>(i)]);
        ui.click("Command19");
        QCOMPARE(ui.text("Text65"), result.isNull() ? kPrevious : result);
        QCOMPARE(QString::fromStdString(ui.sink.only()), result.isNull() ? kNoDate : QString());
        for (std::size_t i = 0; i < 6; ++i) QCOMPARE(ui.text(names[i]), boxes[static_cast<qsizetype>(i)]);
    }

    // The today button overwrites long texts in date one and leaves date
    // two and the result alone.
    void todayOverLongTexts() {
        lht::test::Ui ui;
        const QString text = longText(QStringLiteral("9"));
        for (const char* box : {"Text66", "Text67", "Text68", "Text69", "Text70", "Text71", "Text65"})
            ui.edit(box)->setText(text);
        ui.click("Command21");
        QCOMPARE(ui.text("Text66"), QStringLiteral("2024"));
        QCOMPARE(ui.text("Text67"), QStringLiteral("3"));
        QCOMPARE(ui.text("Text68"), QStringLiteral("5"));
        for (const char* box : {"Text69", "Text70", "Text71", "Text65"}) QCOMPARE(ui.text(box), text);
        QCOMPARE(ui.sink.count(), std::size_t{0});
    }

    // The year box keeps four characters of a long text.
    void yearName_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        QTest::newRow("ones") << longText(QStringLiteral("1")) << QStringLiteral("辛卯(兔年)") << QString();
        QTest::newRow("letters") << longText(QStringLiteral("x")) << kLongPrevious
                                 << QStringLiteral("请输入正确的年份");
    }
    void yearName() {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, message);
        lht::test::Ui ui;
        ui.edit("Text73")->setText(kLongPrevious);
        ui.edit("Text72")->setText(input);
        ui.click("Command20");
        QCOMPARE(ui.text("Text72"), input.left(4));
        QCOMPARE(ui.text("Text73"), output);
        QCOMPARE(QString::fromStdString(ui.sink.only()), message);
    }
};

QTEST_MAIN(TstLongTexts)
#include "tst_long_texts.moc"
