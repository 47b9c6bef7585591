// Numbers as people type them through a Chinese input method, keyed into
// the real widgets: full-width digits, signs and letters, "。" for the point,
// ideographic spaces. And the copies, which give back every character the
// user put in, whatever it is.
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "vocabulary.h"
#include "window_fixture.h"

using namespace lht::test::texts;

namespace {

using Panel = lht::test::PanelNames;

const Panel& kLength = lht::test::unitPanel(lht::UnitPanel::Frame15);
const Panel& kMass = lht::test::unitPanel(lht::UnitPanel::Frame16);
const Panel& kTemperature = lht::test::unitPanel(lht::UnitPanel::Frame19);
const Panel& kVolume = lht::test::unitPanel(lht::UnitPanel::Frame18);
const Panel& kNumbers = lht::test::kNumberPanel;

}  // namespace

Q_DECLARE_METATYPE(const Panel*)

class TstTypedTexts : public QObject {
    Q_OBJECT
private slots:
    // Typed key by key; the output box holds a known text before the press.
    void typed_data() {
        QTest::addColumn<const Panel*>("panel");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message");
        const QString none;
        // clang-format off
        QTest::newRow("１２ km to m") << &kLength << "１２" << "千米" << "米" << "12000" << none;
        QTest::newRow("1２ km to m") << &kLength << "1２" << "千米" << "米" << "12000" << none;
        QTest::newRow("１。５ km to m") << &kLength << "１。５" << "千米" << "米" << "1500" << none;
        QTest::newRow("１２ strict m to m") << &kLength << "１２" << "米" << "米" << "12" << none;
        QTest::newRow("　７　 strict m to m") << &kLength << "　７　" << "米" << "米" << "7" << none;
        QTest::newRow("ASCII 12 km to m as before") << &kLength << "12" << "千米" << "米" << "12000" << none;
        QTest::newRow("２．５ kg to jin") << &kMass << "２．５" << "千克" << "斤" << "5" << none;
        QTest::newRow("１００ C to F") << &kTemperature << "１００" << "摄氏度" << "华氏度" << "212" << none;
        QTest::newRow("－４０ C to F") << &kTemperature << "－４０" << "摄氏度" << "华氏度" << "-40" << none;
        QTest::newRow("ＦＦ hex to dec") << &kNumbers << "ＦＦ" << kHex << kDec << "255" << none;
        QTest::newRow("ｆｆ hex to dec") << &kNumbers << "ｆｆ" << kHex << kDec << "255" << none;
        QTest::newRow("２５５ dec to hex") << &kNumbers << "２５５" << kDec << kHex << "FF" << none;
        QTest::newRow("－１ dec to hex") << &kNumbers << "－１" << kDec << kHex << "FFFFFFFF" << none;
        QTest::newRow("１０１ bin to oct") << &kNumbers << "１０１" << kBin << kOct << "5" << none;
        QTest::newRow("Ｇ hex to dec refused") << &kNumbers << "Ｇ" << kHex << kDec << "0"
                                              << QStringLiteral("输入的数值不符合十六进制格式");
        // clang-format on
        // Unit names still compare exactly: full-width parentheses or a blank
        // name no unit, and the press does nothing.
        // clang-format off
        QTest::newRow("海里（英） names nothing") << &kLength << "1" << "海里（英）" << "米" << kPrevious << none;
        QTest::newRow("千 克 names nothing") << &kMass << "1" << "千 克" << "斤" << kPrevious << none;
        // clang-format on
    }
    void typed() {
        QFETCH(const Panel*, panel);
        QFETCH(QString, input);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, output);
        QFETCH(QString, message);
        lht::test::Ui ui;
        ui.type(panel->output, kPrevious);
        QCOMPARE(ui.convert(panel->input, panel->from, panel->to, panel->button, panel->output, input, from, to),
                 output);
        QCOMPARE(QString::fromStdString(ui.sink.only()), message);
        QCOMPARE(ui.text(panel->input), input);  // the box keeps what was typed
    }

    void typedDates() {
        lht::test::Ui ui;
        ui.type("Text66", QStringLiteral("２０２４"));
        ui.type("Text67", QStringLiteral("１"));
        ui.type("Text68", QStringLiteral("３１"));
        ui.type("Text69", QStringLiteral("2024"));
        ui.type("Text70", QStringLiteral("３"));
        ui.type("Text71", QStringLiteral("1"));
        ui.click("Command19");
        QCOMPARE(ui.text("Text65"), QStringLiteral("31 天！"));
        ui.type("Text72", QStringLiteral("２０２４"));
        ui.click("Command20");
        QCOMPARE(ui.text("Text73"), QStringLiteral("甲辰(龙年)"));
        QCOMPARE(ui.sink.count(), std::size_t{0});
    }

    // The year box's four characters: what is typed or pasted beyond them
    // is cut from the end of the insertion, wherever the cursor stands, and
    // the text round it is kept; an emoji counts as one character.
    void yearBoxCutsTheInsertion_data() {
        QTest::addColumn<QString>("before");    // typed first
        QTest::addColumn<int>("rights");        // then Home and so many Right presses
        QTest::addColumn<QString>("inserted");  // typed key by key or pasted there
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("kept");
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::newRow("digit typed first") << "2024" << 0 << "1" << false << "2024";
        QTest::newRow("digit typed in the middle") << "2024" << 2 << "9" << false << "2024";
        QTest::newRow("emoji typed first") << "2024" << 0 << emoji << false << "2024";
        QTest::newRow("digit typed before an emoji") << "20" + emoji + "4" << 2 << "1" << false << "20" + emoji + "4";
        QTest::newRow("digits typed first into three") << "024" << 0 << "12" << false << "1024";
        QTest::newRow("pasted first into two") << "24" << 0 << "2020" << true << "2024";
        QTest::newRow("pasted in the middle") << "2024" << 2 << "99" << true << "2024";
        QTest::newRow("emoji pasted in the middle") << "24" << 1 << "0" + emoji + "1" << true << "20" + emoji + "4";
        QTest::newRow("pasted cut at an emoji") << "4" << 0 << "20" + emoji + emoji << true << "20" + emoji + "4";
    }
    void yearBoxCutsTheInsertion() {
        QFETCH(QString, before);
        QFETCH(int, rights);
        QFETCH(QString, inserted);
        QFETCH(bool, paste);
        QFETCH(QString, kept);
        lht::test::Ui ui;
        lht::TextBox* box = ui.edit("Text72");
        // One key event a character, an emoji whole, as an input method sends it.
        const auto typeIn = [box](const QString& text) {
            for (const char32_t c : text.toUcs4())
                QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
        };
        ui.type(box, QString());
        typeIn(before);
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < rights; ++i) QTest::keyClick(box, Qt::Key_Right);
        if (paste) {
            QGuiApplication::clipboard()->setText(inserted);
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        } else {
            typeIn(inserted);
        }
        QCOMPARE(box->text(), kept);
    }

    // Text typed into a list's field that is wider than the field keeps the
    // list's font, its width, and scrolls: only the list's own names are
    // drawn condensed to fit (typed in full, a name counts as picked).
    // Either is named whole in the tooltip.
    void typedIntoList_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("condensed");
        QTest::newRow("words, 12-pixel list") << kLength.from << "国际海里国际" << false;
        QTest::newRow("digits, 12-pixel list") << kLength.to << "1234567890" << false;
        QTest::newRow("a name and more, 10-pixel list") << kVolume.from << "立方厘米(毫升)1" << false;
        QTest::newRow("another panel's name") << kLength.from << "立方厘米(毫升)" << false;
        QTest::newRow("words, number list") << kNumbers.from << "十六进制数字" << false;
        QTest::newRow("the list's own name") << kVolume.from << "立方厘米(毫升)" << true;
    }
    void typedIntoList() {
        QFETCH(QString, list);
        QFETCH(QString, typed);
        QFETCH(bool, condensed);
        lht::test::Ui ui;
        QComboBox* names = ui.combo(qPrintable(list));
        ui.pick(qPrintable(list), typed);
        QLineEdit* field = names->lineEdit();
        QCOMPARE(field->text(), typed);
        QCOMPARE(names->toolTip(), typed);
        QCOMPARE(field->font().stretch() != names->font().stretch(), condensed);
        // As drawn: the text scrolls when the cursor goes to its end, unless
        // it was condensed to fit.
        field->clearFocus();  // no text cursor in the picture
        field->setCursorPosition(0);
        const QImage start = field->grab().toImage();
        field->end(false);
        QCOMPARE(field->grab().toImage() != start, !condensed);
    }

    // A long paste is named by its start in the tooltip and for screen
    // readers (a tooltip of the whole would be laid out at every hover);
    // an emoji at the cut is left out whole.
    void longPasteNamedByItsStart_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("named");
        QTest::newRow("full-width") << QString(1000000, QChar(u'字')) << QString(200, QChar(u'字')) + u'…';
        QTest::newRow("emoji at the cut") << QStringLiteral("a") + QStringLiteral("😀").repeated(500000)
                                          << QStringLiteral("a") + QStringLiteral("😀").repeated(99) + u'…';
    }
    void longPasteNamedByItsStart() {
        QFETCH(QString, pasted);
        QFETCH(QString, named);
        lht::test::Ui ui;
        QComboBox* names = ui.combo(qPrintable(kLength.from));
        ui.showPageOf(names);
        QGuiApplication::clipboard()->setText(pasted);
        names->lineEdit()->selectAll();
        QTest::keyClick(names->lineEdit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(names->currentText(), pasted);
        QCOMPARE(names->toolTip(), named);
        QCOMPARE(names->accessibleDescription(), named);
    }

    // The copies give back the input's characters unchanged: a leading byte
    // order mark, an emoji, a lone surrogate half, full-width digits.
    void exactCopies_data() {
        QTest::addColumn<const Panel*>("panel");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("input");
        const QString samples[] = {
            QStringLiteral("\uFEFF12"),
            QStringLiteral("量😀衡"),
            QString(QChar(0xD800)) + QStringLiteral("1") + QChar(0xDC00),
            QStringLiteral("１２．５"),
        };
        const char* names[] = {"byte order mark", "emoji", "lone surrogates", "full-width"};
        for (int i = 0; i < 4; ++i) {
            QTest::addRow("km to km, %s", names[i]) << &kLength << QStringLiteral("千米") << samples[i];
            QTest::addRow("hex to hex, %s", names[i]) << &kNumbers << kHex << samples[i];
        }
    }
    void exactCopies() {
        QFETCH(const Panel*, panel);
        QFETCH(QString, unit);
        QFETCH(QString, input);
        lht::test::Ui ui;
        ui.pick(panel->from, unit);
        ui.pick(panel->to, unit);
        lht::TextBox* in = ui.edit(panel->input);
        QGuiApplication::clipboard()->setText(input);
        in->selectAll();
        QTest::keyClick(in, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(in->text(), input);
        ui.click(panel->button);
        QCOMPARE(ui.text(panel->output), input);
    }
};

QTEST_MAIN(TstTypedTexts)
#include "tst_typed_texts.moc"
