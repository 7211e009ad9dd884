// Unpacking the ZIP archive appended to the installer's own file into the
// extraction folder.
#include "archive/AbUtils.h"
#include "decompress/AbUnzPrc.h"
#include "installer/Global.h"
#include "installer/frmPluginInstall.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "zip/AbZipArchive.h"

namespace orvik::installer {

namespace {

// The archive's extract helper: one entry to one file.
class THelper {
public:
    void ExtractItem(TAbZipArchive& sender, TAbZipItem* item, const std::u16string& outputName) {
        ExtractEntryToFile(sender, item, outputName);
    }
};

void MakeCurrentFolder(const std::u16string& folder) {
    if (!SetCurrentDir(folder)) {
        const uint32_t error = LastOSError();
        throw EInOutError(SysErrorMessage(error) + u" (" + folder + u")", static_cast<int32_t>(error));
    }
}

}  // namespace

// True when the archive loaded and its entries were unpacked; an entry that
// fails alone leaves the others unpacked and the result true.
bool TFormSetup::ExtractPayload() {
    // Reading its own file while it runs needs sharing allowed.
    TAbZipArchive archive(programFile_, fmOpenRead | fmShareDenyNone);
    // Relative destinations refer to the installer's folder from here on.
    MakeCurrentFolder(PathPartOf(programFile_));
    THelper helper;
    try {
        archive.Load();
        archive.SetRootFolder(TempFolder);
        archive.ExtractHelper = [&helper](TAbZipArchive& sender, TAbZipItem* item, const std::u16string& outputName) {
            helper.ExtractItem(sender, item, outputName);
        };
        archive.UnpackMatching(u"*.*");
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace orvik::installer
