// Last-write times as DOS date-times in local time (bits: year-1980:7,
// month:4, day:5 | hour:5, minute:6, second/2:5).
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <ctime>

namespace orvik {

uint32_t SetLastWriteDosTime(const std::u16string& path, uint32_t dosDateTime) {
    std::tm local{};
    local.tm_year = static_cast<int>(dosDateTime >> 25) + 80;
    local.tm_mon = static_cast<int>((dosDateTime >> 21) & 0x0F) - 1;
    local.tm_mday = static_cast<int>((dosDateTime >> 16) & 0x1F);
    local.tm_hour = static_cast<int>((dosDateTime >> 11) & 0x1F);
    local.tm_min = static_cast<int>((dosDateTime >> 5) & 0x3F);
    local.tm_sec = static_cast<int>(dosDateTime & 0x1F) * 2;
    local.tm_isdst = -1;
    const bool valid = local.tm_mon >= 0 && local.tm_mon < 12 && local.tm_mday >= 1 && local.tm_hour < 24 &&
                       local.tm_min < 60 && local.tm_sec < 60;
    if (!valid)
        return 87;
    const timespec times[2] = {{0, UTIME_OMIT}, {std::mktime(&local), 0}};
    return ::utimensat(AT_FDCWD, ToHostPath(path).c_str(), times, 0) == 0 ? 0 : LastOSError();
}

uint32_t GetLastWriteDosTime(const std::u16string& path) {
    struct stat info {};
    std::tm local{};
    if (::stat(ToHostPath(path).c_str(), &info) != 0 || localtime_r(&info.st_mtim.tv_sec, &local) == nullptr)
        return 0;
    if (local.tm_year < 80 || local.tm_year > 207)
        return 0;
    return static_cast<uint32_t>(local.tm_year - 80) << 25 | static_cast<uint32_t>(local.tm_mon + 1) << 21 |
           static_cast<uint32_t>(local.tm_mday) << 16 | static_cast<uint32_t>(local.tm_hour) << 11 |
           static_cast<uint32_t>(local.tm_min) << 5 | static_cast<uint32_t>(local.tm_sec / 2);
}

}  // namespace orvik
