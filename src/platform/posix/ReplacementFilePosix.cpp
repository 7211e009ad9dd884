#include "platform/ReplacementFile.h"

#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace orvik::detail {

TFileHandle CreatePrivateFile(const std::u16string& name) {
    return ::open(ToHostPath(name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

bool SetFinalMode(TFileHandle handle, uint32_t mode) {
    return ::fchmod(static_cast<int>(handle), static_cast<mode_t>(mode)) == 0;
}

}  // namespace orvik::detail
