// What the program reads of the desktop's colour settings at start, with
// its own code, on the X server of DISPLAY: printed as one JSON object
// (the settings.ini it reads, the theme's name from XSETTINGS and from
// settings.ini, settings.ini's preference for dark, and the answer), for
// gtk_agreement.py to hold against GTK's own reading.
#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <optional>

#include "desktop/desktop_theme.h"

namespace {

QJsonValue json(const std::optional<QString>& s) { return s ? QJsonValue(*s) : QJsonValue(); }

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const lht::DesktopColours colours(true);
    const lht::DesktopColourSettings& s = colours.settings();
    const QJsonObject read{{QStringLiteral("path"), lht::userGtkSettingsIni()},
                           {QStringLiteral("xsettingsTheme"), json(s.xsettingsTheme)},
                           {QStringLiteral("iniTheme"), json(s.iniTheme)},
                           {QStringLiteral("iniPrefersDark"), s.iniPrefersDark},
                           {QStringLiteral("dark"), s.dark()}};
    std::fputs(QJsonDocument(read).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    return 0;
}
