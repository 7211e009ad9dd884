#include "installer/UninstallerCopy.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "zip/AbZipArchive.h"

#include <algorithm>
#include <vector>

namespace orvik::installer {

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
