// The file stream's open and create failures, shared by both OS versions.
#pragma once

#include <cstdint>
#include <string>

namespace orvik {

// Raises EFCreateError ("Cannot create file "%s". %s") or EFOpenError
// ("Cannot open file "%s". %s") with the full file name and the OS reason.
[[noreturn]] void RaiseFileOpenError(const std::u16string& fileName, bool create, uint32_t errorCode);

}  // namespace orvik
