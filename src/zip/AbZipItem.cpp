#include "zip/AbZipItem.h"

#include "archive/AbUtils.h"
#include "platform/CodePage.h"

namespace orvik {

void TAbZipItem::ReadFromStream(TStream& stream) {
    header_.ReadFromStream(stream);
    DecodeName();
    const bool folderAttribute = (header_.ExternalFileAttributes & 0x10) != 0;
    const bool folderName = !storedName_.empty() && (storedName_.back() == u'/' || storedName_.back() == u'\\');
    SetIsFolder(folderAttribute || folderName);
    LocalPath = storedName_;
    BackslashSeparators(LocalPath);
    PendingChange = TAbItemChange::icUnchanged;
    Marked = false;
}

// Names with the UTF-8 flag are UTF-8; the others are ANSI text, except
// those written by an MS-DOS host, which are OEM text.
void TAbZipItem::DecodeName() {
    const bool msDosHost = (header_.VersionMadeBy >> 8) == kZipHostMsDos;
    if (header_.GeneralPurposeBitFlag & kZipFlagUtf8)
        storedName_ = Utf8ToUnicode(header_.FileName);
    else if (msDosHost && AnsiCodePage() != OemCodePage())
        storedName_ = OemToUnicode(header_.FileName);
    else
        storedName_ = AnsiToUnicode(header_.FileName);
}

void TAbZipItem::SetUnpackedSize(int64_t value) {
    TAbArchiveItem::SetUnpackedSize(value);
    header_.UncompressedSize = static_cast<uint64_t>(value);
}

}  // namespace orvik
