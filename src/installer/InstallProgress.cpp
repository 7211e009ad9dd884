#include "installer/InstallProgress.h"

#include "installer/Global.h"
#include "installer/PathText.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

namespace orvik::installer {

std::u16string ProgressText(const std::u16string& destination) {
    return ReplaceAll(ReplaceAll(destination, ChosenPluginFolder, u"...\\"), ChosenPluginMcpFolder, u"...\\");
}

void CreateFolderChain(const std::u16string& folder) {
    const std::u16string full = WithCurrentDrive(folder);
    const std::u16string firstFolder = full.substr(0, full.find(u'\\'));
    if (full.empty() || (!IsFullPath(full) && !DirectoryExists(firstFolder)))
        throw EInOutError(u"Unable to create directory", 0);
    ForceDirectories(full);
}

int CountExistingFiles(const TStringList& paths) {
    int count = 0;
    for (const std::u16string& path : paths.Lines())
        count += FileExists(path) ? 1 : 0;
    return count;
}

}  // namespace orvik::installer
