// GTK 3's settings.ini reader, on the forms the file takes.
#include <QByteArray>
#include <QTest>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/gtk_settings_ini.h"

// The expected theme travels through the data table as a QVariant, which needs this type to be a
// known metatype.
Q_DECLARE_METATYPE(std::optional<std::string>)

namespace {

// Puts quotes around a value so that an empty theme name, shown as "", differs from no theme name
// at all, shown as nothing.
QString shown(const std::optional<std::string>& s) {
    return s ? QLatin1Char('"') + QString::fromUtf8(s->data(), qsizetype(s->size())) + QLatin1Char('"')
             : QStringLiteral("nothing");
}

}  // namespace

// The parser is handed the text directly, so no settings file of the machine running the tests is
// read. Every row checks both results, which also shows that one key does not disturb the other.
class TstGtkSettingsIni : public QObject {
    Q_OBJECT
private slots:
    // gtk-3.0/settings.ini's text, as GLib's key files read it.
    void gtkSettingsIni_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<std::string>>("theme");
        QTest::addColumn<bool>("prefersDark");
        const std::optional<std::string> none;
        const std::optional<std::string> dark = std::string("Adwaita-dark");
        // A theme name ending in -dark does not set prefersDark; only the key of its own does.
        QTest::newRow("theme") << QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark\n") << dark << false;
        QTest::newRow("prefer dark true")
            << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=true\n") << none << true;
        // The word true counts in capitals too, and so does 1 in a row below. The value must match
        // as a whole: truer and tru are both false.
        QTest::newRow("prefer dark TRUE")
            << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=TRUE\n") << none << true;
        QTest::newRow("prefer dark 1") << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1\n") << none
                                       << true;
        QTest::newRow("prefer dark 0") << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=0\n") << none
                                       << false;
        QTest::newRow("prefer dark truer")
            << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=truer\n") << none << false;
        QTest::newRow("prefer dark tru") << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=tru\n") << none
                                         << false;
        // For a repeated key the later line replaces the earlier one, even when that turns true
        // back into false.
        QTest::newRow("prefer dark, then not")
            << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1\ngtk-application-prefer-dark-theme=0\n")
            << none << false;
        // Blanks and tabs around the group line, the keys and the values are dropped, and so is
        // the \r before each line break.
        QTest::newRow("blanks, CRLF") << QByteArray(
                                             "  [Settings]\r\n gtk-theme-name = Adwaita-dark \r\n"
                                             "gtk-application-prefer-dark-theme =\t1\r\n")
                                      << dark << true;
        // A key without a value gives an empty name, which is not the same as a missing key.
        QTest::newRow("empty value") << QByteArray("[Settings]\ngtk-theme-name=\n") << std::optional<std::string>("")
                                     << false;
        // Only the first = separates key and value; later ones belong to the value.
        QTest::newRow("value with =") << QByteArray("[Settings]\ngtk-theme-name=a=b\n")
                                      << std::optional<std::string>("a=b") << false;
        QTest::newRow("other group") << QByteArray("[Other]\ngtk-theme-name=Adwaita-dark\n") << none << false;
        // A group may be opened again later. The name x, set under another group in between, must
        // not be picked up.
        QTest::newRow("group again") << QByteArray(
                                            "[Settings]\n[Other]\ngtk-theme-name=x\n[Settings]\n"
                                            "gtk-theme-name=Adwaita-dark\n")
                                     << dark << false;
        QTest::newRow("group of a longer name")
            << QByteArray("[Settings2]\ngtk-theme-name=Adwaita-dark\n") << none << false;
        QTest::newRow("group of another case")
            << QByteArray("[settings]\ngtk-theme-name=Adwaita-dark\n") << none << false;
        QTest::newRow("comment") << QByteArray("[Settings]\n# gtk-theme-name=Adwaita-dark\n") << none << false;
        // A key that stands before any group line belongs to none and is ignored.
        QTest::newRow("no group") << QByteArray("gtk-theme-name=Adwaita-dark\n") << none << false;
        QTest::newRow("no end of line") << QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark") << dark << false;
        QTest::newRow("last one wins") << QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark\ngtk-theme-name=Yaru\n")
                                       << std::optional<std::string>("Yaru") << false;
        // These two bytes are not valid UTF-8; the name is kept all the same rather than refused.
        QTest::newRow("bytes as given") << QByteArray("[Settings]\ngtk-theme-name=\xff\xfe\n")
                                        << std::optional<std::string>("\xff\xfe") << false;
        // The length is given because the text begins with a zero byte, where a C string would
        // already end. The 16 bytes reach up to and including the = sign.
        QTest::newRow("binary") << QByteArray("\0\xff\xfe[Settings\0]\n=\n\n", 16) << none << false;
        QTest::newRow("only blanks") << QByteArray(" \n\t\r\n\n") << none << false;
        QTest::newRow("empty") << QByteArray() << none << false;
    }
    void gtkSettingsIni() {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<std::string>, theme);
        QFETCH(bool, prefersDark);
        // Made from pointer and length, so zero bytes inside the text reach the parser. It only
        // points into text, which outlives the call.
        const lht::GtkIniColours got =
            lht::parseGtkSettingsIni(std::string_view(text.constData(), std::size_t(text.size())));
        // Compared in the form made by shown, so a failure prints readable values.
        QCOMPARE(shown(got.theme), shown(theme));
        QCOMPARE(got.prefersDark, prefersDark);
    }
};

// Only text is parsed, so no display is needed.
QTEST_GUILESS_MAIN(TstGtkSettingsIni)
#include "tst_gtk_settings_ini.moc"
