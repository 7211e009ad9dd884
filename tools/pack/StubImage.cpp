/*
 * Checks that a file can serve as the stub: it reads the DOS header, follows e_lfanew to the PE
 * signature and reads the optional header's magic. StubProblem turns a failure to open or read the
 * file into a message instead of letting the exception escape.
 */
#include "pack/StubImage.h"

#include "pack/ShownPath.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/LittleEndian.h"
#include "platform/Text.h"

#include <cstdint>

namespace orvik::pack {

namespace {

constexpr int32_t kDosHeaderSize = 64;
constexpr int64_t kNewHeaderPointerAt = 0x3C;  // e_lfanew
// PE signature (4) + file header (20) + optional header magic (2).
constexpr int32_t kPeHeadSize = 26;
constexpr uint16_t kPe32Magic = 0x10B;
constexpr uint16_t kPe32PlusMagic = 0x20B;

uint32_t Le32(const uint8_t* p) { return static_cast<uint32_t>(ReadLittleEndian(p, 4)); }

std::optional<std::u16string> ImageProblem(TStream& image) {
    uint8_t dos[kDosHeaderSize];
    if (image.Read(dos, kDosHeaderSize) != kDosHeaderSize || dos[0] != 'M' || dos[1] != 'Z')
        return u"it does not start with a DOS header (\"MZ\")";
    // e_lfanew is read as unsigned, so the offset is never negative, and the bounds check keeps
    // the 26-byte read inside the file.
    int64_t peAt = Le32(dos + kNewHeaderPointerAt);
    if (peAt + kPeHeadSize > image.Size())
        return u"its DOS header points past the end of the file";
    uint8_t pe[kPeHeadSize];
    image.SetPosition(peAt);
    image.ReadBuffer(pe, kPeHeadSize);
    if (pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0)
        return u"it has no PE signature";
    // The magic sits at offset 24, after the 4-byte signature and the 20-byte file header; both
    // PE32 and PE32+ images pass.
    uint16_t magic = uint16_t(pe[24] | pe[25] << 8);
    if (magic != kPe32Magic && magic != kPe32PlusMagic)
        return u"its PE optional header is missing";
    return std::nullopt;
}

}  // namespace

std::optional<std::u16string> StubProblem(const std::u16string& path) {
    std::u16string name = u"The stub " + ShownPath(path);
    try {
        TFileStream image(path, fmOpenRead | fmShareDenyWrite);
        if (std::optional<std::u16string> problem = ImageProblem(image))
            return name + u" is not a Windows executable: " + *problem;
        return std::nullopt;
    } catch (const Exception& e) {
        return name + u" cannot be read: " + e.Message();
    }
}

}  // namespace orvik::pack
