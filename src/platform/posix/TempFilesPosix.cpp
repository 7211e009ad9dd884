#include "platform/FileSystem.h"

#include "platform/Text.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace orvik {

// $TMPDIR (or /tmp) as a Windows path, as Wine reports the host's folder.
std::u16string TempPath() {
    const char* folder = std::getenv("TMPDIR");
    std::u16string path = FromHostPath(folder != nullptr && *folder == '/' ? folder : "/tmp");
    return path.ends_with(u'\\') ? path : path + u'\\';
}

// GetTempFileNameW's scheme: up to three characters of the prefix and a hex
// number from 1 to FFFF, starting at a time-based value and counting up
// until a name is free; the file is created empty.
std::u16string TempFileName(const std::u16string& folder, const std::u16string& prefix) {
    const std::u16string base = (folder.ends_with(u'\\') ? folder : folder + u'\\') + prefix.substr(0, 3);
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const uint32_t start = static_cast<uint32_t>(now.tv_nsec / 1000 + now.tv_sec * 1000);
    for (uint32_t attempt = 0; attempt < 0xFFFF; ++attempt) {
        const uint32_t unique = (start + attempt) % 0xFFFF + 1;
        const std::u16string name = base + Format(u"%x.tmp", {unique});
        const int fd = ::open(ToHostPath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            return u"";
    }
    return u"";
}

}  // namespace orvik
