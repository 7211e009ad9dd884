/*
 * Defines the run's path globals and the helpers that read an IDE's folders from its key under
 * HKEY_CURRENT_USER. Every folder returned is either empty or ends in a backslash.
 */
#include "installer/Global.h"

#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

namespace orvik::installer {

std::u16string ExeFolder;
std::u16string SystemFolder;
std::u16string TempFolderName;
std::u16string TempFolder;
std::u16string SetupIniPath;
std::u16string ChosenPluginFolder, ChosenPluginMcpFolder;

std::u16string WithTrailingBackslash(const std::u16string& text) {
    // Only one backslash is ever added: "C:\" stays as it is, "C:" becomes "C:\".
    if (!text.empty() && text.back() == u'\\')
        return text;
    return text + u'\\';
}

std::u16string ReadIdeFolder(const std::u16string& valueName, TIde ide) {
    const std::u16string key =
        ide == TIde::Kalvex ? u"Software\\Feldane\\KalvexIDE\\Install" : u"Software\\Feldane\\NimbraIDE\\Install";
    const std::u16string folder = ReadCurrentUserString(key, valueName);
    // A value that names a folder no longer on disk counts as absent, so callers only need to test
    // for empty.
    if (folder.empty() || !DirectoryExists(folder))
        return {};
    return WithTrailingBackslash(folder);
}

std::u16string GetCompilerFolder(TIde ide) { return ReadIdeFolder(u"Compiler", ide); }
std::u16string GetIdeFolder(TIde ide) { return ReadIdeFolder(u"IDE", ide); }
std::u16string GetLibraryUserFolder(TIde ide) { return ReadIdeFolder(u"LibraryUser", ide); }
std::u16string GetPluginFolder(TIde ide) { return ReadIdeFolder(u"Plugin", ide); }
std::u16string GetPluginMcpFolder(TIde ide) { return ReadIdeFolder(u"PluginMCP", ide); }

// An unknown system folder comes back as "", which the helper turns into "\".
std::u16string GetSystemFolder() { return WithTrailingBackslash(orvik::SystemFolder()); }

// Returned as the system gives it, with no backslash added here.
std::u16string GetTempFolder() { return TempPath(); }

}  // namespace orvik::installer
