#include "installer/InstallProgress.h"

#include "installer/Global.h"
#include "installer/PathText.h"
#include "platform/FileSystem.h"

namespace orvik::installer {

std::u16string ProgressText(const std::u16string& destination) {
    return ReplaceAll(ReplaceAll(destination, ChosenPluginFolder, u"...\\"), ChosenPluginMcpFolder, u"...\\");
}

int CountExistingFiles(const TStringList& paths) {
    int count = 0;
    for (const std::u16string& path : paths.Lines())
        count += FileExists(path) ? 1 : 0;
    return count;
}

}  // namespace orvik::installer
