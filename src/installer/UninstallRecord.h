// The uninstall record: an ini text naming the package and every installed
// file, read by the IDE's own uninstaller.
#pragma once

#include "platform/StringList.h"

#include <string>

namespace orvik::installer {

TStringList BuildUninstallRecord(const std::u16string& title, const std::u16string& packageId,
                                 const std::u16string& pluginFolder, const TStringList& installedFiles);

// Sets UninstallRecordPath, UninstallRecordTarget and DescriptorTarget and
// saves the record next to the executable (ANSI, CR LF after every line).
// A record that cannot be created raises the file error.
void WriteUninstallRecord(const std::u16string& packageId, const TStringList& chosenTargets);

}  // namespace orvik::installer
