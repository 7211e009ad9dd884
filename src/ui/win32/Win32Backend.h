// The backend that shows the controls as real Win32 windows.
#pragma once

#include "ui/Backend.h"

namespace orvik {

std::unique_ptr<TBackend> CreateWin32Backend();

}  // namespace orvik
