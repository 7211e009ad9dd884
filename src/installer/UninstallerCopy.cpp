#include "installer/UninstallerCopy.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/LittleEndian.h"
#include "zip/AbZipArchive.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace orvik::installer {

namespace {

uint32_t Le32(const char* bytes) { return static_cast<uint32_t>(ReadLittleEndian(bytes, 4)); }

// A signed package's certificate table lies behind its payload, past the
// end of the copy: the copy's headers must not point at it (a signature
// entry pointing past the end makes a damaged signature of an unsigned
// program). `head` holds the program's first `size` bytes.
void DropCertificateEntry(char* head, size_t size) {
    constexpr size_t kNewHeaderPointerAt = 0x3C;         // e_lfanew
    constexpr size_t kOptionalHeaderAfterPe = 24;        // signature (4) and file header (20)
    constexpr uint16_t kPe32PlusMagic = 0x20B;           // else PE32
    constexpr size_t kCountAt32 = 92, kCountAt64 = 108;  // NumberOfRvaAndSizes, then the directories
    constexpr uint32_t kCertificateIndex = 4;
    if (size < kNewHeaderPointerAt + 4 || head[0] != 'M' || head[1] != 'Z')
        return;
    const size_t optional = size_t(Le32(head + kNewHeaderPointerAt)) + kOptionalHeaderAfterPe;
    if (optional + kCountAt64 + 4 > size ||
        std::string_view(head + optional - kOptionalHeaderAfterPe, 4) != std::string_view("PE\0\0", 4))
        return;
    const bool plus = ReadLittleEndian(head + optional, 2) == kPe32PlusMagic;
    const size_t countAt = optional + (plus ? kCountAt64 : kCountAt32);
    const size_t entry = countAt + 4 + 8 * kCertificateIndex;
    if (Le32(head + countAt) > kCertificateIndex && entry + 8 <= size)
        std::fill_n(head + entry, 8, '\0');
}

}  // namespace

std::optional<int64_t> PayloadStart(const TAbZipArchive& archive) {
    if (archive.ItemCount() == 0)
        return std::nullopt;
    int64_t start = archive.ZipItemAt(0)->RelativeOffset();
    for (int i = 1; i < archive.ItemCount(); ++i)
        start = std::min(start, archive.ZipItemAt(i)->RelativeOffset());
    return start;
}

bool PlaceUninstaller(const std::u16string& programFile, int64_t payloadStart, const std::u16string& target) {
    if (FileExists(target))
        return false;
    // Written aside and moved in, which fails rather than replace a file
    // that appeared meanwhile: no half-written program under its name.
    const std::u16string partial = target + u".new";
    try {
        TFileStream in(programFile, fmOpenRead | fmShareDenyNone);
        TFileStream out(partial, fmCreate);
        std::vector<char> buffer(64 * 1024);
        for (int64_t left = payloadStart; left > 0;) {
            const int32_t count = static_cast<int32_t>(std::min<int64_t>(left, int64_t(buffer.size())));
            in.ReadBuffer(buffer.data(), count);
            if (left == payloadStart)
                DropCertificateEntry(buffer.data(), size_t(count));
            out.WriteBuffer(buffer.data(), count);
            left -= count;
        }
    } catch (const EStreamError&) {
        DeleteFileAt(partial);
        return false;
    }
    if (MoveFileTo(partial, target))
        return true;
    DeleteFileAt(partial);
    return false;
}

}  // namespace orvik::installer
