#include "forms/font_config.h"

#ifdef LHT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace lht {

FontConfigLoader::FontConfigLoader() {
#ifdef LHT_HAVE_FONTCONFIG
    // FcInit is safe beside another thread's: fontconfig installs one
    // configuration atomically and drops a second one.
    thread_ = std::thread([] { FcInit(); });
#endif
}

FontConfigLoader::~FontConfigLoader() { wait(); }

void FontConfigLoader::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace lht
