/*
 * Read fills one IDE's folders from the registry getters and derives its include folders;
 * Installed tests only the IDE folder.
 */
#include "installer/IdeFolders.h"

#include "platform/FileSystem.h"

namespace orvik::installer {

TIdeFolders TIdeFolders::Read(TIde which) {
    TIdeFolders folders;
    folders.Which = which;
    folders.PluginMcp = GetPluginMcpFolder(which);
    folders.Plugin = GetPluginFolder(which);
    folders.Ide = GetIdeFolder(which);
    folders.Compiler = GetCompilerFolder(which);
    folders.LibraryUser = GetLibraryUserFolder(which);
    // Compiler is empty or ends in a backslash, so a plain append works: "C:\K\" gives
    // "C:\K\Includes\" and then "C:\K\Includes\Sources\User\".
    folders.Includes = folders.Compiler + u"Includes\\";
    folders.UserIncludes = folders.Includes + u"Sources\\User\\";
    return folders;
}

bool TIdeFolders::Installed() const { return DirectoryExists(Ide); }

std::u16string TIdeFolders::Word() const { return Which == TIde::Kalvex ? u"Kalvex" : u"Nimbra18"; }

}  // namespace orvik::installer
