// Unpacking the ZIP archive appended to the installer's own file into the
// extraction folder.
#include "archive/AbUtils.h"
#include "archive/DiskPrompts.h"
#include "installer/Global.h"
#include "installer/frmPluginInstall.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "zip/AbZipArchive.h"

namespace orvik::installer {

namespace {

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
    AskTheUserForDisks(archive);
    try {
        archive.Load();
        archive.SetRootFolder(TempFolder);
        archive.UnpackMatching(u"*.*");
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace orvik::installer
