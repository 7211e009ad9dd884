/*
 * Splits an .ico file into its 16-byte directory entries and its picture bytes, then rebuilds the
 * entries as an executable's icon group, which keeps each entry's first 12 bytes and follows them
 * with a 2-byte resource number.
 */
#include "pack/IconFile.h"

#include "pack/LittleEndian.h"

namespace orvik::pack {

namespace {

constexpr size_t kHeaderSize = 6;
constexpr size_t kFileEntrySize = 16;
constexpr uint16_t kIconType = 1;

}  // namespace

std::optional<TIconFile> ParseIconFile(const std::string& bytes) {
    // Six header bytes: a zero field, type 1, then the picture count.
    if (bytes.size() < kHeaderSize || GetLe(bytes, 0, 2) != 0 || GetLe(bytes, 2, 2) != kIconType)
        return std::nullopt;
    const size_t count = GetLe(bytes, 4, 2);
    if (count == 0 || kHeaderSize + count * kFileEntrySize > bytes.size())
        return std::nullopt;
    TIconFile icon;
    icon.directory = bytes.substr(kHeaderSize, count * kFileEntrySize);
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = kHeaderSize + i * kFileEntrySize;
        // Size sits at +8 and offset at +12; both are held in 64 bits so that offset + size cannot
        // wrap.
        const uint64_t size = GetLe(bytes, entry + 8, 4);
        const uint64_t offset = GetLe(bytes, entry + 12, 4);
        if (size == 0 || offset + size > bytes.size())
            return std::nullopt;
        icon.pictures.push_back(bytes.substr(offset, size));
    }
    return icon;
}

// The group's entries are the file's, with the picture's resource number
// (16 bits) where the file has its offset (32 bits).
std::string TIconFile::GroupBytes(uint16_t firstId) const {
    std::string group = {0, 0, char(kIconType), 0, char(pictures.size()), char(pictures.size() >> 8)};
    for (size_t i = 0; i < pictures.size(); ++i) {
        group += directory.substr(i * kFileEntrySize, 12);
        // firstId 1 with three pictures gives the numbers 1, 2 and 3.
        AppendLe(group, uint16_t(firstId + i), 2);
    }
    return group;
}

}  // namespace orvik::pack
