#include "desktop/gtk_settings_ini.h"

#include <glib.h>
#include <memory>

namespace lht {

GtkIniColours parseGtkSettingsIni(std::string_view text) {
    GtkIniColours c;
    const std::unique_ptr<GKeyFile, decltype(&g_key_file_free)> file(g_key_file_new(), &g_key_file_free);
    if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE, nullptr)) return c;
    // Each key as GTK reads it: a string (unescaped, UTF-8 checked) and a
    // boolean ("true", "false", "1" or "0"); an error leaves it unsaid.
    GError* error = nullptr;
    if (gchar* theme = g_key_file_get_string(file.get(), "Settings", "gtk-theme-name", &error)) {
        c.theme = theme;
        g_free(theme);
    }
    g_clear_error(&error);
    c.prefersDark = g_key_file_get_boolean(file.get(), "Settings", "gtk-application-prefer-dark-theme", &error);
    if (error != nullptr) c.prefersDark = false;
    g_clear_error(&error);
    return c;
}

}  // namespace lht
