// The parts of a Windows executable image that the packer edits: the
// section table and the data directories. The image is held as bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvik::pack {

struct TPeSection {
    std::string name;
    uint32_t virtualSize;
    uint32_t virtualAddress;
    uint32_t rawSize;
    uint32_t rawOffset;
};

struct TPeDirectory {
    uint32_t rva;
    uint32_t size;
};

class TPeImage {
public:
    // Raises EPackError when the headers are not those of a PE image.
    explicit TPeImage(std::string bytes);

    const std::string& Bytes() const { return bytes_; }
    TPeDirectory ResourceDirectory() const { return Directory(kResourceIndex); }
    bool IsSigned() const { return Directory(kCertificateIndex).size != 0; }
    // The file offset of `size` bytes at `rva`; raises EPackError outside
    // every section.
    uint32_t OffsetOf(uint32_t rva, uint32_t size) const;

    // Where a section added now would be mapped.
    uint32_t NextSectionRva() const;
    // Adds a read-only data section holding `content` (which must have been
    // built for NextSectionRva) and makes it the resource directory.
    // Raises EPackError when the headers have no room for one more section
    // or data follows the last section.
    void AddResourceSection(const std::string& content);

private:
    static constexpr int kResourceIndex = 2;
    static constexpr int kCertificateIndex = 4;

    TPeDirectory Directory(int index) const;
    uint32_t Get(size_t at, int width) const;  // raises EPackError past the end
    uint32_t EndOfSections() const;

    std::string bytes_;
    size_t fileHeaderAt_ = 0;
    size_t optionalHeaderAt_ = 0;
    size_t directoriesAt_ = 0;
    uint32_t directoryCount_ = 0;
    size_t sectionTableAt_ = 0;
    std::vector<TPeSection> sections_;
};

}  // namespace orvik::pack
