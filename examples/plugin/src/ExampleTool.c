/* Example Tool: the small program the example plugin package installs. */
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    MessageBoxW(NULL, L"Example Tool is installed.", L"Example Tool", MB_OK | MB_ICONINFORMATION);
    return 0;
}
