/*
 * Deletes the listed files that still match their recorded size and CRC-32. It sorts the rest into
 * changed or unremovable, and removes empty listed folders from the innermost one out.
 */
#include "installer/PackageRemoval.h"

#include "installer/InstallLog.h"
#include "platform/FileSystem.h"

namespace orvik::installer {

TRemoval RemoveUnchangedFiles(const std::vector<TInstalledFile>& files) {
    TRemoval removal;
    for (const TInstalledFile& file : files) {
        const std::optional<TFileCheck> now = CheckFile(file.Path);
        // CheckFile gives nothing both for a missing file and for one it cannot read. An
        // unreadable file that exists therefore fails the comparison below and is kept as changed.
        if (!now && !FileExists(file.Path)) {
            LogLine(u"Already gone: " + file.Path);
        } else if (now != file.Check) {
            removal.Changed.push_back(file.Path);
            LogLine(u"Kept " + file.Path + u": it was changed after it was installed");
        } else if (DeleteFileAt(file.Path)) {
            ++removal.Removed;
            LogLine(u"Removed " + file.Path);
        } else {
            removal.Unremoved.push_back(file.Path);
            // The OS error is read right after the failed delete.
            LogLine(u"Could not remove " + file.Path + u": " + SysErrorMessage(LastOSError()));
        }
    }
    return removal;
}

void RemoveEmptyFolders(const std::vector<std::u16string>& folders) {
    // Walking backwards removes a chain's inner folders before their parents.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        if (DirectoryExists(*folder) && RemoveEmptyFolder(*folder))
            LogLine(u"Removed the empty folder " + *folder);
    }
}

}  // namespace orvik::installer
