// The uninstall record: an ini text naming the package and every installed
// file, read by the IDE's own uninstaller.
#pragma once

#include "platform/StringList.h"

#include <string>

namespace orvik::installer {

TStringList BuildUninstallRecord(const std::u16string& title, const std::u16string& packageId,
                                 const std::u16string& pluginFolder, const TStringList& installedFiles);

// Where a package's record and copies go: the record next to the
// executable, its copy in the chosen IDE's plugin folder, the descriptor's
// copy in its PluginMCP folder.
struct TRecordPlaces {
    std::u16string PackageId;
    std::u16string Record, RecordCopy, DescriptorCopy;
};
TRecordPlaces RecordPlacesFor(const std::u16string& packageId);

// Saves the record at places.Record (ANSI, CR LF after every line). A
// record that cannot be created raises the file error.
void WriteUninstallRecord(const std::u16string& title, const TRecordPlaces& places, const TStringList& chosenTargets);

}  // namespace orvik::installer
