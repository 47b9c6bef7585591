/* What Windows does when the user switches between light and dark apps:
 * WM_SETTINGCHANGE with "ImmersiveColorSet" to every top-level window.
 * Built and run under Wine by drive.py, after it has changed the setting. */
#include <windows.h>

int main(void) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, (LPARAM)L"ImmersiveColorSet", SMTO_ABORTIFHUNG,
                               5000, &result)
               ? 0
               : 1;
}
