// Stands in for an IDE executable (KalvexIDE.exe, NimbraIDE.exe) in the
// end-to-end scenarios: it records that it was started by writing
// "<its own path>.ran" holding its path and command line, then ends.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    wchar_t path[MAX_PATH * 2];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    std::wstring record = std::wstring(path, length) + L".ran";
    std::wstring content = std::wstring(path, length) + L"\r\n" + GetCommandLineW() + L"\r\n";
    HANDLE file = CreateFileW(record.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    return 0;
}
