/*
 * Reads the light or dark choice for apps from the registry and sets the application's palette to
 * match. The constructor saves the light palette and applies the setting once; afterwards a native
 * event filter reads the registry again whenever Windows announces a colour change. The font
 * function works independently of this.
 */
#include "desktop/windows_theme.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStyleFactory>
#include <cwchar>

#include <windows.h>

#include "desktop/dark_palette.h"

namespace lht {

std::optional<bool> windowsAppsDark() {
    DWORD value = 0;
    // In: the buffer's capacity; out: the bytes written.
    DWORD size = sizeof value;
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return value == 0;
}

// WM_SETTINGCHANGE can carry a null lParam, which wcscmp must not receive.
bool colourSetChange(const wchar_t* area) { return area != nullptr && std::wcscmp(area, L"ImmersiveColorSet") == 0; }

WindowsColours::WindowsColours(QObject* parent) : QObject(parent) {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Must come before follow(), which may replace this palette with the dark one.
    light_ = QApplication::palette();
    follow();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowsColours::~WindowsColours() {
    // instance() is null once the application object is gone.
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool WindowsColours::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "windows_generic_MSG") return false;
    const MSG* msg = static_cast<const MSG*>(message);
    // Sent to each top-level window; follow() does nothing when nothing changed.
    if (msg->message == WM_SETTINGCHANGE && colourSetChange(reinterpret_cast<const wchar_t*>(msg->lParam))) follow();
    return false;  // Qt handles the message as well
}

void WindowsColours::follow() {
    const bool dark = windowsAppsDark().value_or(false);
    // applied_ starts false, so a light start returns here with the palette untouched.
    if (dark == applied_) return;
    QApplication::setPalette(dark ? darkPalette() : light_);
    applied_ = dark;
}

void useWindowsChineseFont() {
    const QString family = QStringLiteral("Microsoft YaHei UI");
    if (!QFontDatabase::hasFamily(family)) return;
    // Starts from the current font so that its size and weight stay.
    QFont font = QApplication::font();
    font.setFamilies({family});
    QApplication::setFont(font);
}

}  // namespace lht
