/*
 * Shortens destinations for the progress line, creates folder chains with the library's checks,
 * and copies or moves files into place. An existing target is never overwritten, and each copy or
 * move logs its outcome.
 */
#include "installer/InstallProgress.h"

#include "installer/Global.h"
#include "installer/InstallLog.h"
#include "installer/PathText.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

namespace orvik::installer {

std::u16string ProgressText(const std::u16string& destination) {
    // The plugin folder is replaced first: with ChosenPluginFolder "C:\P\", "C:\P\x.dll" becomes
    // "...\x.dll".
    return ReplaceAll(ReplaceAll(destination, ChosenPluginFolder, u"...\\"), ChosenPluginMcpFolder, u"...\\");
}

bool CreateFolderChain(const std::u16string& folder, std::vector<std::u16string>& made) {
    const std::u16string full = WithCurrentDrive(folder);
    // The text before the first backslash: "Work\Lib" gives "Work", and text without a backslash
    // is taken whole because npos reaches the end.
    const std::u16string firstFolder = full.substr(0, full.find(u'\\'));
    if (full.empty() || (!IsFullPath(full) && !DirectoryExists(firstFolder)))
        throw EInOutError(u"Unable to create directory", 0);
    return ForceDirectories(full, &made);
}

TCopyResult MoveNewFile(const std::u16string& source, const std::u16string& target) {
    // The rename refuses an existing target, and then the copy logs it as kept.
    if (RenameFileNoReplace(source, target)) {
        LogLine(u"Moved " + source + u" to " + target);
        return TCopyResult::crMoved;
    }
    // The target exists (the copy keeps it) or is on another drive; the copy
    // says why when it fails too.
    return CopyNewFile(source, target);
}

TCopyResult CopyNewFile(const std::u16string& source, const std::u16string& target) {
    // Checked before copying, so an existing target is kept and never overwritten.
    if (FileExists(target)) {
        LogLine(u"Kept " + target + u": it exists already");
        return TCopyResult::crKept;
    }
    if (CopyFileTo(source, target, true)) {
        LogLine(u"Copied " + source + u" to " + target);
        return TCopyResult::crCopied;
    }
    // The error code is read before DeleteFileAt, whose own result would otherwise replace it.
    const uint32_t error = LastOSError();
    // Removes whatever part of the target the failed copy left behind.
    DeleteFileAt(target);
    LogLine(u"Failed to copy " + source + u" to " + target + u": " + SysErrorMessage(error));
    return TCopyResult::crFailed;
}

}  // namespace orvik::installer
