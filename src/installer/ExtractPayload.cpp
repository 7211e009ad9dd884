#include "installer/ExtractPayload.h"

#include "archive/AbUtils.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "ui/Application.h"
#include "zip/AbZipArchive.h"
#include "zip/EntryData.h"

namespace orvik::installer {

namespace {

void MakeCurrentFolder(const std::u16string& folder) {
    if (!SetCurrentDir(folder)) {
        const uint32_t error = LastOSError();
        throw EInOutError(SysErrorMessage(error) + u" (" + folder + u")", static_cast<int32_t>(error));
    }
}

}  // namespace

TUnpackReport ExtractPayload(const std::u16string& programFile, const std::u16string& folder) {
    // Reading its own file while it runs needs sharing allowed.
    TAbZipArchive archive(programFile, fmOpenRead | fmShareDenyNone);
    MakeCurrentFolder(PathPartOf(programFile));
    // The payload is one file behind the program, so nobody is asked for
    // another disk: such a request is cancelled and the unpack fails with the
    // archive's reason (a silent run may show no box).
    TUnpackReport report;
    try {
        archive.Load();
        archive.SetRootFolder(folder);
        // The archive goes on after an entry fails; its reason is kept here.
        archive.ExtractHelper = [&report](TAbZipArchive& sender, TAbZipItem* item, const std::u16string& outputName) {
            try {
                ExtractEntryToFile(sender, item, outputName);
            } catch (const std::exception& error) {
                report.EntryErrors.push_back(item->GetStoredName() + u": " + ErrorMessageOf(error));
                throw;
            }
        };
        archive.UnpackMatching(u"*.*");
    } catch (const std::exception& error) {
        report.ArchiveError = ErrorMessageOf(error);
    }
    return report;
}

}  // namespace orvik::installer
