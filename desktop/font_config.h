// Start-up help for the font system: fontconfig reads the desktop's whole
// font configuration (dozens of XML files) the first time any text is
// measured, which is the largest single cost of opening the window. This
// reads it on a thread of its own while the application connects to the
// display; Qt then finds it loaded.
#pragma once

#include <thread>

namespace lht {

class FontConfigLoader {
public:
    FontConfigLoader();   // starts loading
    ~FontConfigLoader();  // waits for it
    FontConfigLoader(const FontConfigLoader&) = delete;
    FontConfigLoader& operator=(const FontConfigLoader&) = delete;

    // Waits until the configuration is loaded; call before the first text
    // is measured, so that the load is not done twice.
    void wait();

private:
    std::thread thread_;
};

}  // namespace lht
