// GTK 3's settings.ini reader, on any bytes, against what GTK's rules
// imply whatever the text: a theme name given is UTF-8 without a NUL; a
// comment line before the text changes nothing; a line that is neither a
// group, a key, a comment nor blank after it refuses the whole file.
#include <cstddef>
#include <cstdint>
#include <glib.h>
#include <optional>
#include <string>
#include <string_view>

#include "check.h"
#include "desktop/gtk_settings_ini.h"

namespace {

using lht::fuzz::shown;

std::string described(const lht::GtkIniColours& c) {
    return (c.theme ? "theme " + shown(*c.theme) : std::string("no theme")) + (c.prefersDark ? ", prefers dark" : "");
}

lht::GtkIniColours read(const std::string& text) { return lht::parseGtkSettingsIni(text); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const lht::GtkIniColours got = read(text);
    if (got.theme) {
        LHT_CHECK(got.theme->find('\0') == std::string::npos &&
                      g_utf8_validate(got.theme->data(), gssize(got.theme->size()), nullptr),
                  "theme " + shown(*got.theme) + " is not UTF-8 text, in " + shown(text));
    }
    const lht::GtkIniColours commented = read("# a comment\n" + text);
    LHT_CHECK(described(commented) == described(got),
              "a comment line first gives " + described(commented) + ", not " + described(got) + ", in " + shown(text));
    const lht::GtkIniColours junk = read(text + "\njunk\n");
    LHT_CHECK(!junk.theme && !junk.prefersDark,
              "a junk line after it gives " + described(junk) + ", in " + shown(text));
    return 0;
}
