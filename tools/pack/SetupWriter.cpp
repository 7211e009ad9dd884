/*
 * Writes Setup.exe in one pass: the stub's bytes first, then a ZIP archive on the same stream that
 * holds the script first and each package file after it, in package order.
 */
#include "pack/SetupWriter.h"

#include "platform/FileSystem.h"
#include "zipwrite/DosDateTime.h"

namespace orvik::pack {

namespace {

// A fixed time wins for every entry; otherwise the source's last-write time is used, and a zero
// stamp is replaced by kEarliestDosDateTime.
uint32_t StampOf(const std::u16string& source, std::optional<uint32_t> fixedDosTime) {
    if (fixedDosTime)
        return *fixedDosTime;
    uint32_t stamp = GetLastWriteDosTime(source);
    return stamp != 0 ? stamp : kEarliestDosDateTime;
}

}  // namespace

std::vector<TZipWrittenEntry> WriteSetup(const TPackage& package, const std::string& stub, const std::u16string& target,
                                         std::optional<uint32_t> fixedDosTime) {
    TFileStream out(target, fmCreate);
    out.WriteBuffer(stub.data(), int32_t(stub.size()));
    TZipWriter writer(out);
    TMemoryStream script;
    script.WriteBuffer(package.scriptBytes.data(), int32_t(package.scriptBytes.size()));
    // Rewound so that AddEntry reads the script from its first byte.
    script.SetPosition(0);
    writer.AddEntry(kScriptEntryName, script, StampOf(package.scriptOrigin, fixedDosTime), TZipWriteMethod::zmDeflated);
    for (const TPackageFile& file : package.files) {
        TFileStream source(file.sourcePath, fmOpenRead | fmShareDenyWrite);
        writer.AddEntry(file.entryName, source, StampOf(file.sourcePath, fixedDosTime), TZipWriteMethod::zmDeflated);
    }
    writer.Finish();
    return writer.Entries();
}

}  // namespace orvik::pack
