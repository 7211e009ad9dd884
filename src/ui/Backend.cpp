/*
 * Chooses the default backend at compile time: the Win32 backend on Windows, the headless one
 * elsewhere.
 */
#include "ui/Backend.h"

#ifdef _WIN32
#include "ui/win32/Win32Backend.h"
#else
#include "ui/headless/HeadlessBackend.h"
#endif

namespace orvik {

std::unique_ptr<TBackend> CreateDefaultBackend() {
#ifdef _WIN32
    return CreateWin32Backend();
#else
    return std::make_unique<headless::THeadlessBackend>();
#endif
}

}  // namespace orvik
