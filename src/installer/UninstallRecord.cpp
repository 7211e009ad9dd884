#include "installer/UninstallRecord.h"

#include "installer/Global.h"
#include "platform/Text.h"

namespace orvik::installer {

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

void WriteUninstallRecord(const std::u16string& packageId, const TStringList& chosenTargets) {
    const TStringList record = BuildUninstallRecord(PackageTitle, packageId, ChosenPluginFolder, chosenTargets);
    UninstallRecordPath = ExeFolder + packageId + u".ini";
    UninstallRecordTarget = ChosenPluginFolder + u"Uninstall\\" + packageId + u".ini";
    // Set before saving: the descriptor's copy does not depend on the record.
    DescriptorTarget = ChosenPluginMcpFolder + u"Uninstall\\" + packageId + u".mcp";
    record.SaveToFile(UninstallRecordPath);
}

}  // namespace orvik::installer
