// GTK 3's settings.ini reader, on the forms the file takes.
#include <QByteArray>
#include <QTest>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/gtk_settings_ini.h"

// Lets QVariant carry the optional theme, as the typed test column and its QFETCH require.
Q_DECLARE_METATYPE(std::optional<std::string>)

namespace {

// Puts quotes round a theme that is set, so an empty name shows as "" and cannot be mistaken for a
// missing one, shown as nothing. The length is passed explicitly, so a NUL inside the name would
// not cut it short.
QString shown(const std::optional<std::string>& s) {
    return s ? QLatin1Char('"') + QString::fromUtf8(s->data(), qsizetype(s->size())) + QLatin1Char('"')
             : QStringLiteral("nothing");
}

}  // namespace

class TstGtkSettingsIni : public QObject {
    Q_OBJECT
private slots:
    // gtk-3.0/settings.ini's text, read as GTK 3 reads it: each row's
    // answer is real GTK's (checked with GTK 3.24 on each file, and held
    // to it by tests/desktop/gtk_agreement.py).
    void gtkSettingsIni_data() {
        // The text is held as raw bytes and not as a QString, because some rows contain NULs or
        // bytes that are not valid UTF-8.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<std::string>>("theme");
        QTest::addColumn<bool>("prefersDark");
        // Stands for "no theme set", which is different from a theme set to the empty string.
        const std::optional<std::string> none;
        const std::optional<std::string> dark = std::string("Adwaita-dark");
        QTest::newRow("theme") << QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark\n") << dark << false;
        // GLib's booleans: "true", "false", "1", "0", and nothing else.
        QTest::newRow("prefer dark true")
            << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=true\n") << none << true;
        QTest::newRow("prefer dark TRUE")
            << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=TRUE\n") << none << false;
        QTest::newRow("prefer dark True")
            << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=True\n") << none << false;
        QTest::newRow("prefer dark 1") << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1\n") << none
                                       << true;
        QTest::newRow("prefer dark 0") << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=0\n") << none
                                       << false;
        QTest::newRow("prefer dark 2") << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=2\n") << none
                                       << false;
        QTest::newRow("prefer dark yes") << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=yes\n") << none
                                         << false;
        // The whole value has to match; starting with "true" is not enough.
        QTest::newRow("prefer dark truer")
            << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=truer\n") << none << false;
        // A # opens a comment only at the start of a line. Here the value is the whole of "1 #
        // dark", which is no boolean.
        QTest::newRow("prefer dark, a comment after")
            << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1 # dark\n") << none << false;
        QTest::newRow("prefer dark, then not")
            << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1\ngtk-application-prefer-dark-theme=0\n")
            << none << false;
        // The last assignment decides even when it cannot be read as a boolean: the result is
        // false, and the earlier 1 is not fallen back on.
        QTest::newRow("prefer dark, then TRUE")
            << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1\ngtk-application-prefer-dark-theme=TRUE\n")
            << none << false;
        // Blanks before the group and the key, blanks and a tab around the = sign, and the CR at
        // the line end all have to be dropped.
        QTest::newRow("blanks, CRLF") << QByteArray(
                                             "  [Settings]\r\n gtk-theme-name = Adwaita-dark\r\n"
                                             "gtk-application-prefer-dark-theme =\t1\r\n")
                                      << dark << true;
        // A key with nothing after the = sign gives an empty theme, not a missing one.
        QTest::newRow("empty value") << QByteArray("[Settings]\ngtk-theme-name=\n") << std::optional<std::string>("")
                                     << false;
        // Only the first = separates key from value; later ones belong to the value.
        QTest::newRow("value with =") << QByteArray("[Settings]\ngtk-theme-name=a=b\n")
                                      << std::optional<std::string>("a=b") << false;
        // In the file this reads Adwaita\\s-dark. The pair of backslashes becomes one backslash
        // and the s after it stays a letter; taking \s as an escape for a blank would be wrong
        // here.
        QTest::newRow("escapes") << QByteArray("[Settings]\ngtk-theme-name=Adwaita\\\\s-dark\n")
                                 << std::optional<std::string>("Adwaita\\s-dark") << false;
        // The length 40 covers the full text, NUL and line end included. Without it QByteArray
        // would stop at the NUL and the reader would never see the rest.
        QTest::newRow("value up to a NUL") << QByteArray("[Settings]\ngtk-theme-name=Adwaita\0-dark\n", 40)
                                           << std::optional<std::string>("Adwaita") << false;
        QTest::newRow("other group") << QByteArray("[Other]\ngtk-theme-name=Adwaita-dark\n") << none << false;
        // A group that appears twice is read as one. The theme set in between belongs to [Other]
        // and is ignored.
        QTest::newRow("group again")
            << QByteArray("[Settings]\n[Other]\ngtk-theme-name=x\n[Settings]\ngtk-application-prefer-dark-theme=1\n")
            << none << true;
        QTest::newRow("group of a longer name")
            << QByteArray("[Settings2]\ngtk-theme-name=Adwaita-dark\n") << none << false;
        QTest::newRow("group of another case")
            << QByteArray("[settings]\ngtk-theme-name=Adwaita-dark\n") << none << false;
        QTest::newRow("comment") << QByteArray("[Settings]\n# gtk-theme-name=Adwaita-dark\n") << none << false;
        QTest::newRow("a key GTK does not know")
            << QByteArray("[Settings]\ngtk-no-such-key=1\ngtk-theme-name=Adwaita-dark\n") << dark << false;
        QTest::newRow("no group") << QByteArray("gtk-theme-name=Adwaita-dark\n") << none << false;
        QTest::newRow("no end of line") << QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark") << dark << false;
        QTest::newRow("last one wins") << QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark\ngtk-theme-name=Yaru\n")
                                       << std::optional<std::string>("Yaru") << false;
        QTest::newRow("theme not UTF-8") << QByteArray("[Settings]\ngtk-theme-name=\xff-dark\n") << none << false;
        // A theme name with invalid bytes loses only that one setting; the rest of the file still
        // counts.
        QTest::newRow("theme not UTF-8, prefer dark")
            << QByteArray("[Settings]\ngtk-theme-name=\xff-dark\ngtk-application-prefer-dark-theme=1\n") << none
            << true;
        // One line GLib cannot read refuses the whole file.
        QTest::newRow("junk line") << QByteArray("[Settings]\njunk\ngtk-theme-name=Adwaita-dark\n") << none << false;
        // The valid setting stands before the junk and is still dropped, so results cannot be
        // handed out line by line before the whole text has been read.
        QTest::newRow("junk line last") << QByteArray("[Settings]\ngtk-application-prefer-dark-theme=1\njunk\n") << none
                                        << false;
        // Unlike #, a semicolon does not start a comment, so this line is junk and the theme after
        // it is lost.
        QTest::newRow("comment by ;") << QByteArray("[Settings]\n;c\ngtk-theme-name=Adwaita-dark\n") << none << false;
        QTest::newRow("key missing") << QByteArray("[Settings]\n=x\ngtk-theme-name=Adwaita-dark\n") << none << false;
        // The theme is complete before the broken group line, yet it is refused along with the
        // rest.
        QTest::newRow("group unclosed") << QByteArray("[Settings]\ngtk-theme-name=Adwaita-dark\n[Settings\n") << none
                                        << false;
        // The mark's three bytes stand before the bracket, so the first line is not recognised as
        // a group.
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf[Settings]\ngtk-theme-name=Adwaita-dark\n") << none
                                         << false;
        // The length 16 keeps both NULs in the data and ends it right after the = sign.
        QTest::newRow("binary") << QByteArray("\0\xff\xfe[Settings\0]\n=\n\n", 16) << none << false;
        QTest::newRow("only blanks") << QByteArray(" \n\t\r\n\n") << none << false;
        QTest::newRow("empty") << QByteArray() << none << false;
    }
    void gtkSettingsIni() {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<std::string>, theme);
        QFETCH(bool, prefersDark);
        // The view borrows the bytes of text, which stays alive for the whole test, and carries
        // their length so that NULs reach the parser.
        const lht::GtkIniColours got =
            lht::parseGtkSettingsIni(std::string_view(text.constData(), std::size_t(text.size())));
        // Compares the readable forms, so a failure prints both themes and tells an empty one from
        // a missing one.
        QCOMPARE(shown(got.theme), shown(theme));
        QCOMPARE(got.prefersDark, prefersDark);
    }
};

// Runs without a GUI application, since the parser works on bytes alone.
QTEST_GUILESS_MAIN(TstGtkSettingsIni)
#include "tst_gtk_settings_ini.moc"
