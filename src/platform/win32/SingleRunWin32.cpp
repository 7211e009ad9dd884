#include "platform/SingleRun.h"

#include "platform/win32/Wide.h"

#include <windows.h>

namespace orvik {

namespace {

HANDLE HandleOf(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The other run's top-level window: restored and brought to the front. A
// launch by the user may set the foreground window.
BOOL CALLBACK ShowIfOfProcess(HWND window, LPARAM process) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != static_cast<DWORD>(process) || !IsWindowVisible(window) || GetWindow(window, GW_OWNER))
        return TRUE;
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
    return FALSE;
}

}  // namespace

// A named section of one word rather than a bare mutex: it carries the
// first run's process, whose window a second launch brings forward.
TSingleRun::TSingleRun(const std::u16string& name) {
    HANDLE section =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DWORD), Wide(u"Local\\" + name));
    if (!section)
        return;
    first_ = GetLastError() != ERROR_ALREADY_EXISTS;
    handle_ = reinterpret_cast<intptr_t>(section);
    auto* process = static_cast<DWORD*>(MapViewOfFile(section, FILE_MAP_WRITE, 0, 0, sizeof(DWORD)));
    if (!process)
        return;
    if (first_)
        *process = GetCurrentProcessId();
    else
        otherProcess_ = *process;
    UnmapViewOfFile(process);
}

TSingleRun::~TSingleRun() {
    if (handle_ != -1)
        CloseHandle(HandleOf(handle_));
}

void TSingleRun::ShowOtherRun() const {
    if (otherProcess_ != 0)
        EnumWindows(ShowIfOfProcess, static_cast<LPARAM>(otherProcess_));
}

}  // namespace orvik
