/*
 * Finds the system folder through shfolder.dll's SHGetFolderPathW, loaded only for that one call
 * and freed after, and opens files through ShellExecuteW's open verb.
 */
#include "platform/Shell.h"

#include "platform/win32/Wide.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

namespace orvik {

namespace {

// shfolder.dll by its full path in the system folder: a copy planted next to
// the program is never loaded.
HMODULE LoadSystemLibrary(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // GetSystemDirectoryW returns 0 on failure and the size needed when the buffer is too small.
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::wstring path = std::wstring(folder, length) + L"\\" + name;
    // LOAD_WITH_ALTERED_SEARCH_PATH makes the library's own dependencies resolve from its folder
    // first.
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

std::u16string SystemFolder() {
    using SHGetFolderPathFn = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
    const HMODULE library = LoadSystemLibrary(L"shfolder.dll");
    if (library == nullptr)
        return u"";
    const auto getFolderPath =
        reinterpret_cast<SHGetFolderPathFn>(reinterpret_cast<void (*)()>(GetProcAddress(library, "SHGetFolderPathW")));
    wchar_t buffer[MAX_PATH + 2] = {};
    // A non-negative HRESULT is success.
    const bool found = getFolderPath != nullptr && getFolderPath(nullptr, CSIDL_SYSTEM, nullptr, 0, buffer) >= 0;
    FreeLibrary(library);
    return found ? FromWide(buffer) : u"";
}

bool ShellOpen(const std::u16string& file, const std::u16string& parameters, const std::u16string& folder) {
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", Wide(file), parameters.empty() ? nullptr : Wide(parameters),
                      folder.empty() ? nullptr : Wide(folder), SW_SHOWNORMAL);
    // ShellExecuteW reports success as a value above 32.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace orvik
