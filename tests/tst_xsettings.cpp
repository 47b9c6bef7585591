// The XSETTINGS property's reader, on whole, cut and hostile properties.
#include <QByteArray>
#include <QTest>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "desktop/xsettings.h"

namespace {

// A property as a manager writes it, in either byte order.
class Property {
public:
    // Writes the 12 bytes of the header: the order byte, 3 zeros, the serial and the count. The
    // count goes in as given and is not checked against the settings added later, so a row can
    // make the two disagree.
    explicit Property(std::uint32_t count, unsigned char order = 0) : msb_(order == 1) {
        bytes_.append(char(order)).append(3, '\0');
        unsignedNumber(7, 4);  // serial
        unsignedNumber(count, 4);
    }
    Property& integer(const QByteArray& name, std::uint32_t value) {
        head(0, name);
        unsignedNumber(value, 4);
        return *this;
    }
    Property& string(const QByteArray& name, const QByteArray& value) {
        head(1, name);
        unsignedNumber(std::uint32_t(value.size()), 4);
        bytes_.append(value);
        pad();
        return *this;
    }
    // The 8 value bytes are alike, so the value reads the same in either byte order.
    Property& colour(const QByteArray& name) {
        head(2, name);
        bytes_.append(8, '\x7f');
        return *this;
    }
    // A setting's head with a type and name length of its own.
    Property& head(unsigned char type, const QByteArray& name, std::uint32_t nameLength) {
        bytes_.append(char(type)).append('\0');
        unsignedNumber(nameLength, 2);
        bytes_.append(name);
        // Pads by the bytes really written, not by nameLength, so a row can claim a false length
        // and still keep the later fields aligned.
        pad();
        unsignedNumber(1, 4);  // the setting's serial
        return *this;
    }
    Property& unsignedNumber(std::uint32_t v, int width) {
        for (int i = 0; i < width; ++i) {
            // 400 (0x190) in 4 bytes is 90 01 00 00 with shifts 0, 8, 16, 24, and 00 00 01 90 with
            // 24, 16, 8, 0. Bits above the width are dropped.
            const int shift = msb_ ? 8 * (width - 1 - i) : 8 * i;
            bytes_.append(char((v >> shift) & 0xff));
        }
        return *this;
    }
    Property& raw(const QByteArray& b) {
        bytes_.append(b);
        return *this;
    }
    // Copies the bytes out of a chained temporary before it dies. Rows name QByteArray outright
    // because QTest's << takes the type of its argument, which must match the column's.
    operator QByteArray() const { return bytes_; }  // NOLINT(google-explicit-constructor): rows read as lists

private:
    void head(unsigned char type, const QByteArray& name) { head(type, name, std::uint32_t(name.size())); }
    // Counts from the start of the property, not of the field. The two agree as long as each field
    // starts on a multiple of 4, which the 12-byte header begins.
    void pad() {
        while (bytes_.size() % 4 != 0) bytes_.append('\0');
    }
    bool msb_;
    QByteArray bytes_;
};

// The quotes keep an empty theme ("") apart from no theme at all, and the explicit size keeps a
// NUL inside the text from hiding what follows it.
QString shown(const std::optional<std::string>& s) {
    return s ? QLatin1Char('"') + QString::fromUtf8(s->data(), qsizetype(s->size())) + QLatin1Char('"')
             : QStringLiteral("nothing");
}

// The span borrows the property's bytes without a copy, so they must outlive the call.
std::optional<std::string> read(const QByteArray& property) {
    return lht::xsettingsThemeName(
        std::span(reinterpret_cast<const unsigned char*>(property.constData()), std::size_t(property.size())));
}

// 13 bytes long, padded to 16. Rows that call head() themselves pass this 13 by hand and must
// change with it.
const QByteArray kTheme = "Net/ThemeName";
const std::optional<std::string> kNothing;
// A theme that was found but is empty, as opposed to kNothing, where no theme was read.
const std::optional<std::string> kNone = std::string();
const std::optional<std::string> kDark = std::string("Adwaita-dark");

// Settings of every type, then the theme: every field comes before it.
QByteArray everyType(unsigned char order = 0) {
    // 144 bytes in all: 12 of header, then 32, 28, 32 and 40 for the settings. The last value is
    // 12 bytes and needs no padding, so every shorter cut loses part of a field.
    return Property(4, order)
        .integer("Net/DoubleClickTime", 400)
        .colour("Gtk/Colour")
        .string("Gtk/FontName", "Sans 10")  // 7 bytes, padded to 8
        .string(kTheme, "Adwaita-dark");
}

}  // namespace

Q_DECLARE_METATYPE(std::optional<std::string>)

class TstXSettings : public QObject {
    Q_OBJECT
private slots:
    void themeName_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<std::optional<std::string>>("theme");
        // GTK's answers, checked on GTK 3.24 with a manager publishing each
        // (tests/desktop/gtk_agreement.py holds the program to them).
        QTest::newRow("least significant first") << everyType(0) << kDark;
        QTest::newRow("most significant first") << everyType(1) << kDark;
        QTest::newRow("theme alone") << QByteArray(Property(1).string(kTheme, "Yaru"))
                                     << std::optional<std::string>("Yaru");
        QTest::newRow("empty theme") << QByteArray(Property(1).string(kTheme, "")) << kNone;
        QTest::newRow("no theme") << QByteArray(
                                         Property(2).integer("Net/CursorBlink", 1).string("Gtk/FontName", "Sans"))
                                  << kNothing;
        QTest::newRow("no settings") << QByteArray(Property(0)) << kNothing;
        QTest::newRow("count 0 before settings") << QByteArray(Property(0).string(kTheme, "Adwaita-dark")) << kNothing;
        // The one counted setting is "a"; the theme stands second and is not reached.
        QTest::newRow("count short of the theme")
            << QByteArray(Property(1).integer("a", 1).string(kTheme, "x")) << kNothing;
        // The leftover starts with type 3, which would refuse the property if it were counted.
        QTest::newRow("bytes after the count")
            << QByteArray(Property(1).string(kTheme, "Adwaita-dark").raw("\3\0")) << kDark;
        // The theme is read as the second setting, but the third one promised is not there, and
        // that refuses the whole.
        QTest::newRow("count past the settings")
            << QByteArray(Property(0xFFFFFFFF).integer("a", 1).string(kTheme, "Adwaita-dark")) << kNothing;
        // Twelve zeros make a whole integer setting with an empty name. 4096 bytes hold 341 of
        // them and 4 bytes over, so the data runs out long before the count does.
        QTest::newRow("count 0xFFFFFFFF, zeros")
            << QByteArray(Property(0xFFFFFFFF).raw(QByteArray(4096, '\0'))) << kNothing;
        QTest::newRow("name a prefix") << QByteArray(Property(1).string("Net/Theme", "Adwaita-dark")) << kNothing;
        QTest::newRow("name longer") << QByteArray(Property(1).string("Net/ThemeNameX", "Adwaita-dark")) << kNothing;
        QTest::newRow("name of another case")
            << QByteArray(Property(1).string("net/themename", "Adwaita-dark")) << kNothing;
        // The name is 15 bytes with its NUL and "x", yet matches as the 13 before the NUL. The
        // explicit size 2 keeps the NUL in the literal.
        QTest::newRow("name ends at a NUL")
            << QByteArray(Property(1).string(kTheme + QByteArray("\0x", 2), "Adwaita-dark")) << kDark;
        QTest::newRow("theme as an integer")
            << QByteArray(Property(1).integer(kTheme, 1)) << std::optional<std::string>("1");
        // -5 is stored as 0xFFFFFFFB and must be read back as signed.
        QTest::newRow("theme as a negative integer")
            << QByteArray(Property(1).integer(kTheme, std::uint32_t(-5))) << std::optional<std::string>("-5");
        // A colour has no text, but the setting is there, so the answer is empty and not nothing.
        QTest::newRow("theme as a colour") << QByteArray(Property(1).colour(kTheme)) << kNone;
        QTest::newRow("empty name") << QByteArray(Property(2).string("", "x").string(kTheme, "Adwaita-dark")) << kDark;
        QTest::newRow("bytes as given") << QByteArray(Property(1).string(kTheme, "\xff\xfe-dark"))
                                        << std::optional<std::string>("\xff\xfe-dark");
        QTest::newRow("theme ends at a NUL") << QByteArray(Property(1).string(kTheme, QByteArray("Adwaita\0-dark", 13)))
                                             << std::optional<std::string>("Adwaita");
        QTest::newRow("a NUL after a dark theme")
            << QByteArray(Property(1).string(kTheme, QByteArray("Adwaita-dark\0x", 14))) << kDark;
        // A name GTK knows, given twice, refuses the whole property; others may repeat.
        QTest::newRow("theme twice, dark first")
            << QByteArray(Property(2).string(kTheme, "Adwaita-dark").string(kTheme, "Yaru")) << kNothing;
        QTest::newRow("theme twice, dark last")
            << QByteArray(Property(2).string(kTheme, "Yaru").string(kTheme, "Adwaita-dark")) << kNothing;
        // The second name is 14 bytes long. Names are compared up to their NUL, so it still counts
        // as a repeat.
        QTest::newRow("theme twice, once up to a NUL")
            << QByteArray(Property(2).string(kTheme, "Yaru").string(kTheme + QByteArray("\0", 1), "Adwaita-dark"))
            << kNothing;
        // The theme itself stands once; the repeated font name is enough to refuse it.
        QTest::newRow("font twice") << QByteArray(Property(3)
                                                      .string("Gtk/FontName", "Sans")
                                                      .string("Gtk/FontName", "Serif")
                                                      .string(kTheme, "Adwaita-dark"))
                                    << kNothing;
        QTest::newRow("unknown name twice")
            << QByteArray(Property(3).integer("X/Own", 1).integer("X/Own", 2).string(kTheme, "Adwaita-dark")) << kDark;
        // Padding: a value of 13 bytes (padded to 16) and a name of 13 bytes.
        QTest::newRow("padded value")
            << QByteArray(Property(2).string("Gtk/FontName", "Cantarell 11x").string(kTheme, "Adwaita-dark")) << kDark;
        // Three padding bytes are due after "x", but the theme's head follows at once. Skipping
        // them lands on its fourth byte, and "et" from the name is then taken as a length of
        // 29797.
        QTest::newRow("unpadded value")
            << QByteArray(
                   Property(2).head(1, "Gtk/FontName", 12).unsignedNumber(1, 4).raw("x").string(kTheme, "Adwaita-dark"))
            << kNothing;
        // All 7 bytes of the value are there, but the eighth, its padding, is not.
        QTest::newRow("value whole, its padding missing")
            << QByteArray(Property(1).head(1, kTheme, 13).unsignedNumber(7, 4).raw("Adwaita")) << kNothing;
        QTest::newRow("value of 4 bytes' length, ending the property")
            << QByteArray(Property(1).head(1, kTheme, 13).unsignedNumber(12, 4).raw("Adwaita-dark")) << kDark;

        // Hostile lengths and types: a setting that does not fit refuses all.
        QTest::newRow("name length 0xFFFF")
            << QByteArray(Property(2).head(1, "Net", 0xFFFF).unsignedNumber(4, 4).raw("dark")) << kNothing;
        // Only 24 bytes follow the length: 16 of padded name, the serial and the value's length.
        QTest::newRow("name length past the end")
            << QByteArray(Property(1).head(1, kTheme, 32).unsignedNumber(0, 4)) << kNothing;
        // Rounding this up to a multiple of 4 in 32 bits gives 0, which would pass for an empty
        // value.
        QTest::newRow("value length 0xFFFFFFFF")
            << QByteArray(Property(1).head(1, kTheme, 13).unsignedNumber(0xFFFFFFFF, 4).raw("dark")) << kNothing;
        QTest::newRow("value length past the end by 1")
            << QByteArray(Property(1).head(1, kTheme, 13).unsignedNumber(13, 4).raw("Adwaita-dark")) << kNothing;
        // A theme already found must not be returned before the remaining counted settings have
        // been checked.
        QTest::newRow("a broken setting after the theme")
            << QByteArray(Property(2).string(kTheme, "Adwaita-dark").head(1, "a", 0xFFFF)) << kNothing;
        // The size of a value depends on its type, so after an unknown type the next setting
        // cannot be located.
        QTest::newRow("type 3") << QByteArray(
                                       Property(2).head(3, "a", 1).unsignedNumber(0, 4).string(kTheme, "Adwaita-dark"))
                                << kNothing;
        QTest::newRow("type 0xFF after the theme")
            << QByteArray(Property(2).string(kTheme, "Adwaita-dark").head(0xFF, "a", 1).unsignedNumber(0, 4))
            << kNothing;

        // The header: a byte order other than 0 or 1 is no property.
        for (const int order : {2, 0x42, 0x6c, 0xFF}) {
            // Only the first byte is changed; the rest stays a well-formed property, so the
            // refusal can come from nothing else.
            QByteArray p = everyType(1);
            p[0] = char(order);
            QTest::addRow("byte order %d", order) << p << kNothing;
        }
        // Cut at every byte of every field, the header's too: nothing is
        // read before the whole property is there.
        for (unsigned char order : {0, 1}) {
            const QByteArray p = everyType(order);
            // Runs from the empty property up to one byte short, 144 rows for each order. The full
            // length is left out because it does give the theme.
            for (qsizetype n = 0; n < p.size(); ++n)
                QTest::addRow("order %d cut at %lld", order, qlonglong(n)) << p.left(n) << kNothing;
        }
    }
    void themeName() {
        QFETCH(QByteArray, property);
        // The names and types fetched here must match the columns added in themeName_data().
        QFETCH(std::optional<std::string>, theme);
        QCOMPARE(shown(read(property)), shown(theme));
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstXSettings)
#include "tst_xsettings.moc"
