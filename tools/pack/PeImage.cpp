/*
 * Reads and edits a PE image held as a single byte string. The constructor finds the file header,
 * optional header, data directories and section table once, and caches their offsets and the
 * section list. Every read goes through Get, which raises EPackError past the end of the bytes.
 * AddResourceSection places the new section at NextSectionRva and updates the cached section list
 * along with the bytes, so later queries see the new section.
 */
#include "pack/PeImage.h"

#include "pack/LittleEndian.h"
#include "pack/PackError.h"

#include <algorithm>

namespace orvik::pack {

namespace {

constexpr size_t kSectionHeaderSize = 40;
constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr uint32_t kReadOnlyData = 0x40000040;  // initialized data, readable
// Fields of the optional header, by their offset in it.
constexpr size_t kSectionAlignment = 32;
constexpr size_t kFileAlignment = 36;
constexpr size_t kSizeOfImage = 56;
constexpr size_t kSizeOfHeaders = 60;

uint32_t AlignUp(uint32_t value, uint32_t alignment) {
    return alignment == 0 ? value : (value + alignment - 1) / alignment * alignment;
}

[[noreturn]] void Fail(const std::u16string& why) { throw EPackError(u"The stub's headers " + why); }

}  // namespace

TPeImage::TPeImage(std::string bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() < 0x40)
        Fail(u"are cut short");
    // The dword at 0x3C gives the position of the 4-byte PE signature. The 20-byte file header
    // follows the signature, and the optional header follows the file header.
    fileHeaderAt_ = size_t(Get(0x3C, 4)) + 4;
    optionalHeaderAt_ = fileHeaderAt_ + 20;
    const bool plus = Get(optionalHeaderAt_, 2) == kPe32PlusMagic;
    directoryCount_ = Get(optionalHeaderAt_ + (plus ? 108 : 92), 4);
    directoriesAt_ = optionalHeaderAt_ + (plus ? 112 : 96);
    // The optional header's size is the file header field at offset 16, and the section count is
    // the field at offset 2.
    sectionTableAt_ = optionalHeaderAt_ + Get(fileHeaderAt_ + 16, 2);
    const uint16_t count = uint16_t(Get(fileHeaderAt_ + 2, 2));
    if (sectionTableAt_ + count * kSectionHeaderSize > bytes_.size())
        Fail(u"point past the end of the file");
    for (uint16_t i = 0; i < count; ++i) {
        const size_t at = sectionTableAt_ + i * kSectionHeaderSize;
        // Names fill 8 bytes and are cut at the first NUL.
        const std::string name = bytes_.substr(at, 8);
        sections_.push_back(
            {name.substr(0, name.find('\0')), Get(at + 8, 4), Get(at + 12, 4), Get(at + 16, 4), Get(at + 20, 4)});
    }
}

uint32_t TPeImage::Get(size_t at, int width) const {
    if (at + width > bytes_.size())
        Fail(u"point past the end of the file");
    return GetLe(bytes_, at, width);
}

TPeDirectory TPeImage::Directory(int index) const {
    if (uint32_t(index) >= directoryCount_)
        return {0, 0};
    return {Get(directoriesAt_ + 8 * index, 4), Get(directoriesAt_ + 8 * index + 4, 4)};
}

// Only a section's raw data is searched. For example, a section at RVA 0x3000 with raw data at
// 0x1400 maps RVA 0x3010 to offset 0x1410.
uint32_t TPeImage::OffsetOf(uint32_t rva, uint32_t size) const {
    for (const TPeSection& section : sections_) {
        if (rva >= section.virtualAddress &&
            uint64_t(rva) + size <= uint64_t(section.virtualAddress) + section.rawSize &&
            uint64_t(section.rawOffset) + section.rawSize <= bytes_.size())
            return section.rawOffset + (rva - section.virtualAddress);
    }
    throw EPackError(u"The stub's resources point outside its sections");
}

// Takes the furthest extent of the headers and of every section, using the larger of virtual and
// raw size, and rounds up to the section alignment. A section at 0x5000 holding 0x1234 bytes, with
// alignment 0x1000, gives 0x7000.
uint32_t TPeImage::NextSectionRva() const {
    uint32_t end = Get(optionalHeaderAt_ + kSizeOfHeaders, 4);
    for (const TPeSection& section : sections_)
        end = std::max(end, section.virtualAddress + std::max(section.virtualSize, section.rawSize));
    return AlignUp(end, Get(optionalHeaderAt_ + kSectionAlignment, 4));
}

uint32_t TPeImage::EndOfSections() const {
    uint32_t end = Get(optionalHeaderAt_ + kSizeOfHeaders, 4);
    for (const TPeSection& section : sections_)
        end = std::max(end, section.rawOffset + section.rawSize);
    return end;
}

void TPeImage::AddResourceSection(const std::string& content) {
    // The new header goes right behind the last one and must end before the first raw data.
    // Sections without raw data do not limit it.
    const size_t headerAt = sectionTableAt_ + sections_.size() * kSectionHeaderSize;
    uint32_t firstRaw = Get(optionalHeaderAt_ + kSizeOfHeaders, 4);
    for (const TPeSection& section : sections_)
        if (section.rawSize != 0)
            firstRaw = std::min(firstRaw, section.rawOffset);
    if (headerAt + kSectionHeaderSize > firstRaw)
        Fail(u"have no room for one more section");
    if (directoryCount_ <= kResourceIndex)
        Fail(u"have no resource directory entry");
    // The new raw data is appended at the end of the file, which is only right when nothing
    // follows the last section.
    if (EndOfSections() != bytes_.size())
        Fail(u"are followed by data behind the last section (symbols or a signature)");

    const uint32_t fileAlignment = Get(optionalHeaderAt_ + kFileAlignment, 4);
    const uint32_t rva = NextSectionRva();
    // A file of 0x5A10 bytes with file alignment 0x200 places 0x300 bytes of content at 0x5C00,
    // taking 0x400 raw bytes.
    const uint32_t rawOffset = AlignUp(uint32_t(bytes_.size()), fileAlignment);
    const uint32_t rawSize = AlignUp(uint32_t(content.size()), fileAlignment);
    bytes_.resize(rawOffset, '\0');
    bytes_ += content;
    bytes_.resize(rawOffset + rawSize, '\0');

    std::string header(kSectionHeaderSize, '\0');
    header.replace(0, 6, ".rsrc2");
    bytes_.replace(headerAt, kSectionHeaderSize, header);
    SetLe(bytes_, headerAt + 8, uint32_t(content.size()), 4);
    SetLe(bytes_, headerAt + 12, rva, 4);
    SetLe(bytes_, headerAt + 16, rawSize, 4);
    SetLe(bytes_, headerAt + 20, rawOffset, 4);
    SetLe(bytes_, headerAt + 36, kReadOnlyData, 4);
    sections_.push_back({".rsrc2", uint32_t(content.size()), rva, rawSize, rawOffset});

    SetLe(bytes_, fileHeaderAt_ + 2, uint16_t(sections_.size()), 2);
    // The image size comes from the new section's end, because its RVA from NextSectionRva makes
    // it the last section in memory.
    SetLe(bytes_, optionalHeaderAt_ + kSizeOfImage,
          AlignUp(rva + uint32_t(content.size()), Get(optionalHeaderAt_ + kSectionAlignment, 4)), 4);
    // The old resource data stays mapped where it was; only the directory entry moves to the new
    // section.
    SetLe(bytes_, directoriesAt_ + 8 * kResourceIndex, rva, 4);
    SetLe(bytes_, directoriesAt_ + 8 * kResourceIndex + 4, uint32_t(content.size()), 4);
}

}  // namespace orvik::pack
