#include "platform/ReplacementFile.h"

#include "platform/FileSystem.h"
#include "platform/posix/UnixTime.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace orvik::detail {

TFileHandle CreatePrivateFile(const std::u16string& name) {
    return ::open(ToHostPath(name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// The read-only attribute stands for a file made without Unix permission
// bits: the default mode less its write bits.
bool SetFinalMode(TFileHandle handle, const TFileFinish& finish) {
    const int file = static_cast<int>(handle);
    constexpr mode_t kWritable = S_IWUSR | S_IWGRP | S_IWOTH;
    mode_t mode = WithUmask(finish.HostMode != 0 ? finish.HostMode : 0666);
    if (finish.HostMode == 0)
        mode = (finish.Attributes & faReadOnly) != 0 ? mode & ~kWritable : mode | S_IWUSR;
    if (::fchmod(file, mode) != 0)
        return false;
    if (!finish.WriteTime)
        return true;
    const timespec times[2] = {{0, UTIME_OMIT}, UnixTimeOf(*finish.WriteTime)};
    return ::futimens(file, times) == 0;
}

}  // namespace orvik::detail
