// The modification time an entry's extra fields hold more exactly than its
// DOS date-time (two-second steps, local time): the extended timestamp
// (0x5455, Unix seconds in UTC) or the NTFS times (0x000a, file times).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace orvik {

// 100-nanosecond ticks since 1601-01-01 UTC from the extended timestamp,
// else from the NTFS times; none when the extra field holds neither whole.
std::optional<int64_t> ExactModificationTime(const std::vector<uint8_t>& extra);

}  // namespace orvik
