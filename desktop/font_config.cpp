#include "desktop/font_config.h"

#ifdef LHT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <locale.h>  // newlocale, uselocale (POSIX)
#endif

namespace lht {

namespace {

std::thread startLoading() {
#ifdef LHT_HAVE_FONTCONFIG
    // FcInit is safe beside another thread's: fontconfig installs one
    // configuration atomically and drops a second one. Its number reading
    // uses the locale, which QApplication sets meanwhile (setlocale); the
    // thread reads a locale object of its own, the environment's as Qt
    // will set it, so the two never touch the same locale data.
    return std::thread([] {
        locale_t own = newlocale(LC_ALL_MASK, "", locale_t{});
        if (own == locale_t{}) own = newlocale(LC_ALL_MASK, "C", locale_t{});
        if (own != locale_t{}) uselocale(own);
        FcInit();
        if (own != locale_t{}) {
            uselocale(LC_GLOBAL_LOCALE);
            freelocale(own);
        }
    });
#else
    return {};
#endif
}

}  // namespace

FontConfigLoader::FontConfigLoader() : thread_(startLoading()) {}

FontConfigLoader::~FontConfigLoader() { wait(); }

void FontConfigLoader::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace lht
