// Windows' light or dark setting for apps, and the font Windows users
// expect for Chinese. Compiled only for Windows.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>
#include <QPalette>
#include <optional>

namespace lht {

// The AppsUseLightTheme value under the current user's Personalize key:
// true where it is 0 (dark), false for any other number; nullopt where it
// is missing or not a DWORD (Windows before 10 1809: light).
std::optional<bool> windowsAppsDark();

// Whether a WM_SETTINGCHANGE's area text is the one Windows sends when the
// user switches between light and dark ("ImmersiveColorSet").
bool colourSetChange(const wchar_t* area);

// Follows Windows' app setting while the program runs, as the Linux build
// follows the desktop's (desktop_theme.h): darkPalette() (dark_palette.h)
// when it is dark, the palette the program started with when it is light.
// The style is Fusion in both, as on Linux: the window's contrast rules
// (forms/panel_style.h) are Fusion's, and Windows' own control drawing
// keeps light controls under a dark palette.
class WindowsColours final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Needs the application object; applies the setting at once.
    explicit WindowsColours(QObject* parent = nullptr);
    ~WindowsColours() override;

    // The Linux build's reader waits here for answers; this one has them.
    void settle() {}
    bool dark() const { return applied_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void follow();

    QPalette light_;
    bool applied_ = false;
};

// Microsoft YaHei UI as the application's font where it is installed
// (Windows 8 and later); else Qt's own choice, which falls back to the
// system's Chinese fonts for the window's texts.
void useWindowsChineseFont();

}  // namespace lht
