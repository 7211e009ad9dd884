#include "ui/Backend.h"

#include "ui/headless/HeadlessBackend.h"

namespace orvik {

// The Win32 backend takes over on Windows once it lands.
std::unique_ptr<TBackend> CreateDefaultBackend() {
    return std::make_unique<headless::THeadlessBackend>();
}

}  // namespace orvik
