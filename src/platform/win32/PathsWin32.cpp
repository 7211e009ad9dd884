#include "platform/FileSystem.h"

#include "platform/Text.h"

namespace orvik {

// Windows paths are the host's own.
std::string ToHostPath(const std::u16string& windowsPath) { return ToUtf8(windowsPath); }

}  // namespace orvik
