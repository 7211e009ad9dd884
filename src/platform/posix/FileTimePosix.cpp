// Last-write times as DOS date-times in local time (bits: year-1980:7,
// month:4, day:5 | hour:5, minute:6, second/2:5), or exact as file times.
#include "platform/FileSystem.h"
#include "platform/posix/UnixTime.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <ctime>

namespace orvik {

namespace {

// Ticks are 100-nanosecond units, so one second is ten million ticks.
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpoch = 11'644'473'600;  // 1970-01-01 in seconds since 1601

}  // namespace

// Unpacks the packed fields into a local struct tm and lets mktime convert it to seconds. Example:
// 0x586F53CA gives year field 44 (tm_year 124), month 3, day 15, 10:30, second field 10, so
// 2024-03-15 10:30:20 local time.
std::optional<int64_t> DosTimeToFileTime(uint32_t dosDateTime) {
    std::tm local{};
    local.tm_year = static_cast<int>(dosDateTime >> 25) + 80;
    local.tm_mon = static_cast<int>((dosDateTime >> 21) & 0x0F) - 1;
    local.tm_mday = static_cast<int>((dosDateTime >> 16) & 0x1F);
    local.tm_hour = static_cast<int>((dosDateTime >> 11) & 0x1F);
    local.tm_min = static_cast<int>((dosDateTime >> 5) & 0x3F);
    // The five-bit field holds half the seconds, so 0..29 becomes the even seconds 0..58.
    local.tm_sec = static_cast<int>(dosDateTime & 0x1F) * 2;
    // -1 lets mktime work out whether daylight saving applies on that date.
    local.tm_isdst = -1;
    // Checked here because mktime would otherwise normalise bad fields, for example carrying hour
    // 25 into the next day.
    const bool valid = local.tm_mon >= 0 && local.tm_mon < 12 && local.tm_mday >= 1 && local.tm_hour < 24 &&
                       local.tm_min < 60 && local.tm_sec < 60;
    const time_t seconds = std::mktime(&local);
    if (!valid || seconds == -1)
        return std::nullopt;
    // Moves the count from the 1970 epoch to the 1601 epoch, then scales it to ticks.
    return (static_cast<int64_t>(seconds) + kUnixEpoch) * kTicksPerSecond;
}

namespace detail {

// Converts ticks since 1601 into a timespec since 1970. Example: five ticks before 1970 gives
// ticks -5, so seconds is -1 and rest is 9,999,995, which is 999,999,500 ns.
timespec UnixTimeOf(int64_t fileTime) {
    // Rounded down, so that a time before 1970 keeps a positive fraction.
    const int64_t ticks = fileTime - kUnixEpoch * kTicksPerSecond;
    const int64_t seconds = ticks / kTicksPerSecond - (ticks % kTicksPerSecond < 0 ? 1 : 0);
    const int64_t rest = ticks - seconds * kTicksPerSecond;
    // One tick is 100 ns.
    return {static_cast<time_t>(seconds), static_cast<long>(rest * 100)};
}

}  // namespace detail

uint32_t SetLastWriteFileTime(const std::u16string& path, int64_t fileTime) {
    // UTIME_OMIT in the first slot leaves the access time unchanged; the call returns 0 or the
    // mapped OS error.
    const timespec times[2] = {{0, UTIME_OMIT}, detail::UnixTimeOf(fileTime)};
    return ::utimensat(AT_FDCWD, ToHostPath(path).c_str(), times, 0) == 0 ? 0 : LastOSError();
}

uint32_t GetLastWriteDosTime(const std::u16string& path) {
    struct stat info {};
    std::tm local{};
    if (::stat(ToHostPath(path).c_str(), &info) != 0 || localtime_r(&info.st_mtim.tv_sec, &local) == nullptr)
        return 0;
    // The seven-bit year field holds 0..127, which is tm_year 80..207 (years 1980..2107). Outside
    // that range the result is 0, as it is when stat fails.
    if (local.tm_year < 80 || local.tm_year > 207)
        return 0;
    // tm_mon is 0-based, hence +1; halving the seconds drops an odd second.
    return static_cast<uint32_t>(local.tm_year - 80) << 25 | static_cast<uint32_t>(local.tm_mon + 1) << 21 |
           static_cast<uint32_t>(local.tm_mday) << 16 | static_cast<uint32_t>(local.tm_hour) << 11 |
           static_cast<uint32_t>(local.tm_min) << 5 | static_cast<uint32_t>(local.tm_sec / 2);
}

}  // namespace orvik
