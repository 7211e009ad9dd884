// What a file holds, as the archive records it for each entry: its size and
// CRC-32. An installed file counts only when it holds what was packed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvik::installer {

struct TFileCheck {
    int64_t Size = 0;
    uint32_t Crc = 0;
    bool operator==(const TFileCheck&) const = default;
};

// The file's size and CRC-32; nothing when it cannot be read.
std::optional<TFileCheck> CheckFile(const std::u16string& path);

}  // namespace orvik::installer
