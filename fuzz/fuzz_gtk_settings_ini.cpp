// GTK 3's settings.ini reader against a second formulation: the text cut
// into lines by a stream, each trimmed with the C locale's white space.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "check.h"
#include "desktop/gtk_settings_ini.h"

namespace {

using lht::fuzz::shown;

// Carriage returns count as white space here, so CRLF text reads like LF text; a string of nothing
// but white space comes back empty. The casts matter because std::isspace is undefined for
// negative char values.
std::string trimmed(const std::string& s) {
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && std::isspace(static_cast<unsigned char>(s[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(s[last - 1]))) --last;
    return s.substr(first, last - first);
}

// Case is ignored, so "TRUE" holds; other words such as "yes", and the empty text, give false.
bool truth(std::string value) {
    for (char& c : value) c = char(std::tolower(static_cast<unsigned char>(c)));
    return value == "true" || value == "1";
}

lht::GtkIniColours reference(std::string_view text) {
    lht::GtkIniColours c;
    std::istringstream in{std::string(text)};
    bool inSettings = false;
    for (std::string raw; std::getline(in, raw, '\n');) {
        const std::string line = trimmed(raw);
        if (!line.empty() && line[0] == '[') {
            // Any other bracketed line, even "[settings]", closes the section; a later
            // "[Settings]" opens it again.
            inSettings = line == "[Settings]";
        } else if (inSettings && !line.empty() && line[0] != '#' && line.find('=') != std::string::npos) {
            // The first '=' splits, so "a=b=c" has the key "a" and the value "b=c".
            const std::size_t eq = line.find('=');
            const std::string key = trimmed(line.substr(0, eq));
            if (key == "gtk-theme-name") c.theme = trimmed(line.substr(eq + 1));
            // The last assignment wins: "true" followed by an unrecognised value ends as false.
            if (key == "gtk-application-prefer-dark-theme") c.prefersDark = truth(trimmed(line.substr(eq + 1)));
        }
    }
    return c;
}

std::string described(const std::optional<std::string>& s) { return s ? shown(*s) : "nothing"; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The bytes have no terminating NUL, so the length must travel with them.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lht::GtkIniColours got = lht::parseGtkSettingsIni(text);
    const lht::GtkIniColours want = reference(text);
    LHT_CHECK(got.theme == want.theme, "theme " + described(got.theme) + ", the stream's " + described(want.theme));
    LHT_CHECK(got.prefersDark == want.prefersDark, "prefers dark differs from the stream's, in " + shown(text));
    return 0;
}
