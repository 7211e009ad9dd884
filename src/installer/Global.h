// The installer's globals: the IDE folders read from the registry, the
// system, temporary and extraction folders, and the values the setup script
// and the install run set. They live for the whole run of the program.
#pragma once

#include <string>

namespace orvik::installer {

// Every folder text that is not empty ends in a backslash.
extern std::u16string ExeFolder;
extern std::u16string KalvexPluginMcpFolder, NimbraPluginMcpFolder;
extern std::u16string KalvexPluginFolder, NimbraPluginFolder;
extern std::u16string KalvexIdeFolder, NimbraIdeFolder;
extern std::u16string KalvexCompilerFolder, NimbraCompilerFolder;
extern std::u16string KalvexLibraryUserFolder, NimbraLibraryUserFolder;
extern std::u16string KalvexIncludesFolder, NimbraIncludesFolder;
extern std::u16string KalvexUserIncludesFolder, NimbraUserIncludesFolder;
extern std::u16string SystemFolder;
extern std::u16string TempFolderName;  // 8 characters, no backslash
extern std::u16string TempFolder;      // the extraction folder
extern std::u16string SetupIniPath;
// Set when the install run starts, from the chosen IDE.
extern std::u16string ChosenPluginFolder, ChosenPluginMcpFolder;

// Set by the setup script.
extern std::u16string PackageTitle;
extern std::u16string PackageId;
extern std::u16string DescriptorSource;
extern int InstallKind;  // 0 plugin, 1 library, 2 support files, 3 user includes

// Set by the uninstall record step.
extern std::u16string UninstallRecordPath, UninstallRecordTarget, DescriptorTarget;

// Which IDE a registry read is for.
enum class TIde { Kalvex, Nimbra };

// The text with "\" appended unless it already ends in one ("" gives "\",
// where the archive's AddFolderSeparator leaves "" and "C:" alone).
std::u16string WithTrailingBackslash(const std::u16string& text);

// The IDE's registry folder value, with a final backslash, when it names an
// existing folder; otherwise empty.
std::u16string ReadIdeFolder(const std::u16string& valueName, TIde ide);
std::u16string GetCompilerFolder(TIde ide);
std::u16string GetIdeFolder(TIde ide);
std::u16string GetLibraryUserFolder(TIde ide);
std::u16string GetPluginFolder(TIde ide);
std::u16string GetPluginMcpFolder(TIde ide);

// The Windows system folder with a final backslash ("\" when unknown).
std::u16string GetSystemFolder();
// The user's temporary folder as the system reports it.
std::u16string GetTempFolder();

}  // namespace orvik::installer
