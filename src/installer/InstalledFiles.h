// A package's own list of what its install put where, kept beside the IDE's
// uninstall record as <plugin folder>Uninstall\<identity>.files: the files
// the install created (not those kept from before), each with the size and
// CRC-32 it was installed with, and the folders it made. The uninstaller
// and the next version's install read it to touch only what the package
// made and the user left alone.
//
// Plain UTF-8 text with a byte order mark, one "Name=value" line each;
// readers skip names they do not know:
//
//   Orvik Packer installed files
//   Identity=Example_Graphics_Library
//   Title=Example Graphics Library
//   Version=2.1
//   Ide=Kalvex
//   Uninstaller=C:\Kalvex\Plugins\Uninstall\setup.exe
//   Record=C:\Kalvex\Plugins\Uninstall\Example_Graphics_Library.ini   (the record's copies)
//   Folder=C:\Kalvex\Library\Graphics           (made by the install, outermost first)
//   File=1234 0A1B2C3D C:\Kalvex\Library\Graphics\Graphics.h   (size, CRC-32 in hex, path)
#pragma once

#include "installer/FileCheck.h"

#include <optional>
#include <string>
#include <vector>

namespace orvik::installer {

struct TInstalledFile {
    std::u16string Path;
    TFileCheck Check;
};

struct TInstalledPackage {
    std::u16string Identity, Title, Version, Ide, Uninstaller;
    std::vector<std::u16string> Records;
    std::vector<std::u16string> Folders;
    std::vector<TInstalledFile> Files;
};

std::u16string InstalledListPath(const std::u16string& uninstallFolder, const std::u16string& identity);

// Written whole under a temporary name, then put in place: an earlier list
// is replaced only by a complete one. Raises the file error.
void SaveInstalledPackage(const TInstalledPackage& package, const std::u16string& path);
// Nothing when there is no list there or it is not one.
std::optional<TInstalledPackage> LoadInstalledPackage(const std::u16string& path);

}  // namespace orvik::installer
