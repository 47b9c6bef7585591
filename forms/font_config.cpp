#include "forms/font_config.h"

#ifdef LHT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace lht {

namespace {

std::thread startLoading() {
#ifdef LHT_HAVE_FONTCONFIG
    // FcInit is safe beside another thread's: fontconfig installs one
    // configuration atomically and drops a second one.
    return std::thread([] { FcInit(); });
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
