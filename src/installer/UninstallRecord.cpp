/*
 * Builds the uninstall record as ini lines: a [CONFIG] section naming the package and its
 * uninstaller, then a [FILES] section with every installed file. RecordPlacesFor derives the
 * record's paths from global folders read at call time, and WriteUninstallRecord saves the built
 * record at the first of them.
 */
#include "installer/UninstallRecord.h"

#include "installer/Global.h"
#include "platform/Text.h"

namespace orvik::installer {

// File keys are numbered from 0 in list order, so two files give FILES_0 and FILES_1.
TStringList BuildUninstallRecord(const std::u16string& title, const std::u16string& packageId,
                                 const std::u16string& pluginFolder, const TStringList& installedFiles) {
    TStringList record;
    record.Add(u"[CONFIG]");
    record.Add(u"Title=" + title);
    record.Add(u"ID=" + packageId);
    record.Add(u"Admin=1");
    record.Add(u"Date=");
    record.Add(u"Setup=" + pluginFolder + u"Uninstall\\setup.exe");
    record.Add(u"[FILES]");
    for (int i = 0; i < installedFiles.Count(); ++i)
        record.Add(u"FILES_" + IntToStr(i) + u"=" + installedFiles[i]);
    return record;
}

TRecordPlaces RecordPlacesFor(const std::u16string& packageId) {
    // ExeFolder, ChosenPluginFolder and ChosenPluginMcpFolder are read when this runs, so the
    // paths follow whatever the globals hold at that moment.
    return {packageId, ExeFolder + packageId + u".ini", ChosenPluginFolder + u"Uninstall\\" + packageId + u".ini",
            ChosenPluginMcpFolder + u"Uninstall\\" + packageId + u".mcp"};
}

void WriteUninstallRecord(const std::u16string& title, const TRecordPlaces& places, const TStringList& chosenTargets) {
    BuildUninstallRecord(title, places.PackageId, ChosenPluginFolder, chosenTargets).SaveToFile(places.Record);
}

}  // namespace orvik::installer
