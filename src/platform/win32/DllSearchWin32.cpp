#include "platform/DllSearch.h"

#include <windows.h>

namespace orvik {

void HardenDllSearch() {
    // Windows 7 has SetDefaultDllDirectories only with KB2533623, so it is
    // looked up; kernel32 is always loaded, so no search is involved here.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefault == nullptr || !setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32))
        SetDllDirectoryW(L"");
}

}  // namespace orvik
