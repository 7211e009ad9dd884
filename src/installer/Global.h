// The installer's path globals: the program's folder, the system folder and
// the extraction folder, and the plugin folders of the IDE the install run
// chose. They live for the whole run of the program; the IDEs' own folders
// are one value per IDE (IdeFolders.h).
#pragma once

#include <string>

namespace orvik::installer {

// Every folder text that is not empty ends in a backslash.
extern std::u16string ExeFolder;
extern std::u16string SystemFolder;
extern std::u16string TempFolderName;  // 8 characters, no backslash
extern std::u16string TempFolder;      // the extraction folder
extern std::u16string SetupIniPath;
// Set when the install run starts, from the chosen IDE.
extern std::u16string ChosenPluginFolder, ChosenPluginMcpFolder;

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
