/*
 * Turns a package folder into a TPackage. The script is parsed the way the installer parses it,
 * and each file line becomes an entry: its key is both the archive name and the file name inside
 * the folder.
 */
#include "pack/PackageFolder.h"

#include "pack/FileBytes.h"
#include "pack/PackError.h"
#include "pack/ScriptReading.h"
#include "pack/ShownPath.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace orvik::pack {

TPackage LoadPackageFolder(const std::u16string& folder) {
    TPackage package;
    package.scriptOrigin = folder + u"setup.ini";
    if (!FileExists(package.scriptOrigin))
        throw EPackError(u"The package folder has no setup.ini: " + ShownPath(folder));
    package.scriptBytes = ReadFileBytes(package.scriptOrigin);
    TStringList script;
    script.SetTextFromBytes(package.scriptBytes);
    // Files that do not exist are still listed here; CheckSourceFiles reports them.
    for (const TScriptFileLine& line : ReadScriptAsInstaller(script).fileLines)
        package.files.push_back({ToUtf8(line.key), folder + line.key, line.isDescriptor});
    return package;
}

}  // namespace orvik::pack
