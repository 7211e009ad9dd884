#include "zip/EntryTimes.h"

#include <cstring>
#include <span>

namespace orvik {

namespace {

constexpr uint16_t kExtendedTimestampId = 0x5455;
constexpr uint16_t kNtfsId = 0x000a;
constexpr uint16_t kNtfsTimesTag = 0x0001;
constexpr uint8_t kHasModificationTime = 0x01;
constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kUnixEpoch = 11'644'473'600;  // 1970-01-01 in seconds since 1601

template <typename Value>
Value LittleEndian(const uint8_t* bytes) {
    Value value{};
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The data of the first block with the ID in a run of blocks (ID and size,
// 16 bits each, then the data), or none. A block running past the end ends
// the walk: some writers pad the extra field.
std::optional<std::span<const uint8_t>> BlockOf(std::span<const uint8_t> blocks, uint16_t id) {
    while (blocks.size() >= 4) {
        const auto length = LittleEndian<uint16_t>(&blocks[2]);
        if (blocks.size() - 4 < length)
            break;
        if (LittleEndian<uint16_t>(&blocks[0]) == id)
            return blocks.subspan(4, length);
        blocks = blocks.subspan(4 + length);
    }
    return std::nullopt;
}

// Flags, then the modification time first when the flags say so; unsigned,
// as current writers store times beyond 2038.
std::optional<int64_t> FromExtendedTimestamp(std::span<const uint8_t> data) {
    if (data.size() < 5 || (data[0] & kHasModificationTime) == 0)
        return std::nullopt;
    return (LittleEndian<uint32_t>(&data[1]) + kUnixEpoch) * kTicksPerSecond;
}

// Four reserved bytes, then tagged blocks; tag 1 holds the modification,
// access and creation times.
std::optional<int64_t> FromNtfsTimes(std::span<const uint8_t> data) {
    if (data.size() < 4)
        return std::nullopt;
    const auto times = BlockOf(data.subspan(4), kNtfsTimesTag);
    if (!times || times->size() < 8)
        return std::nullopt;
    return LittleEndian<int64_t>(times->data());
}

}  // namespace

std::optional<int64_t> ExactModificationTime(const std::vector<uint8_t>& extra) {
    if (const auto stamp = BlockOf(extra, kExtendedTimestampId))
        if (const auto time = FromExtendedTimestamp(*stamp))
            return time;
    if (const auto ntfs = BlockOf(extra, kNtfsId))
        return FromNtfsTimes(*ntfs);
    return std::nullopt;
}

}  // namespace orvik
