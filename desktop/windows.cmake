# The program's side of the desktop on Windows: Windows' light or dark
# setting for apps, the dark palette and the Chinese font
# (windows_theme.h); font_config.cpp has nothing to load without
# fontconfig.
qt_add_library(desktop STATIC
  windows_theme.h windows_theme.cpp
  font_config.h font_config.cpp
)
target_link_libraries(desktop PUBLIC Qt6::Widgets PRIVATE desktop_palette)
