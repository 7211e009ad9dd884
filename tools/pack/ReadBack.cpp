/*
 * Loads a written Setup.exe with the installer's zip reader and turns every disagreement,
 * including exceptions the reader raises, into an EPackError with one common prefix. Entries are
 * checked by index, in the order they were written.
 */
#include "pack/ReadBack.h"

#include "pack/PackError.h"
#include "platform/CountingSink.h"
#include "platform/FileStream.h"
#include "platform/Text.h"
#include "zip/AbZipArchive.h"
#include "zip/EntryData.h"

namespace orvik::pack {

namespace {

void Require(bool condition, const std::u16string& what) {
    if (!condition)
        throw EPackError(u"Reading the written file back failed: " + what);
}

void VerifyEntry(TAbZipArchive& archive, TAbZipItem* item, const TZipWrittenEntry& written) {
    std::u16string name = FromUtf8(written.name);
    // Names are compared as raw bytes at the same index, so an entry that is missing and one that
    // sits elsewhere both fail here.
    Require(item->RawFileName() == written.name, u"entry \"" + name + u"\" is missing or out of order");
    // The sink only counts bytes, so the size comes from decoding and not from the archive's
    // records. The CRC compared is the one the reader lists for the item.
    TCountingSink sink;
    try {
        DecodeEntry(archive, item, &sink);
    } catch (const Exception& e) {
        Require(false, name + u": " + e.Message());
    }
    Require(item->GetCrc() == written.crc && sink.Written() == int64_t(written.unpackedSize),
            name + u" does not decode to the bytes written");
}

}  // namespace

void VerifySetup(const std::u16string& path, int64_t stubSize, const std::vector<TZipWrittenEntry>& written) {
    TAbZipArchive archive(path, fmOpenRead | fmShareDenyNone);
    try {
        archive.Load();
    } catch (const Exception& e) {
        Require(false, e.Message());
    }
    // A different stub size means the reader found the archive somewhere other than right behind
    // the stub.
    Require(archive.IsExecutable && archive.StubSize == stubSize, u"the archive does not start right behind the stub");
    Require(archive.ItemCount() == int(written.size()), u"the archive lists " + IntToStr(archive.ItemCount()) +
                                                            u" entries, " + IntToStr(int64_t(written.size())) +
                                                            u" were written");
    for (size_t i = 0; i < written.size(); ++i)
        VerifyEntry(archive, archive.ZipItemAt(int(i)), written[i]);
}

}  // namespace orvik::pack
