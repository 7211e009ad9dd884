// An icon file (.ico) split into what an executable carries: one RT_ICON
// resource per picture and the RT_GROUP_ICON directory that lists them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvik::pack {

struct TIconFile {
    std::string directory;  // the file's own directory entries, 16 bytes each
    std::vector<std::string> pictures;

    // The group directory for pictures numbered firstId, firstId + 1, ...
    std::string GroupBytes(uint16_t firstId) const;
};

// Nothing when the bytes are not an icon file.
std::optional<TIconFile> ParseIconFile(const std::string& bytes);

}  // namespace orvik::pack
