// The installer's controls (the setup window's and the unpack window's) by
// name and fixed window ID: the one table a test driver, or any tool that
// reads the windows from outside, names them by. The IDs do not depend on
// the creation order.
#pragma once

#include <array>
#include <string_view>

namespace orvik::installer {

struct TSetupControlId {
    std::u16string_view Name;
    int Id;
};

inline constexpr std::array<TSetupControlId, 32> kSetupControlIds = {{
    {u"Image1", 1001},
    {u"pnlSetup", 1100},
    {u"lblSetupTitle", 1101},
    {u"lblMessageSetup", 1102},
    {u"lblInstallTo", 1103},
    {u"imgApp", 1104},
    {u"butInstall", 1105},
    {u"butClose", 1106},
    {u"radInstallNimbra", 1107},
    {u"radInstallTKE", 1108},
    {u"pnlInstalling", 1200},
    {u"lblInstallingTitle", 1201},
    {u"ImageInstalling", 1202},
    {u"lblInstallingMessage", 1203},
    {u"lblSettingUpFor", 1204},
    {u"lblFileProgress", 1205},
    {u"btnInstallingStart", 1206},
    {u"butInstallingClose", 1207},
    {u"prgInstalling", 1208},
    {u"lblFileCount", 1209},
    {u"pnlInstallComplete", 1300},
    {u"lblHeaderInstallComplete", 1301},
    {u"ImageComplete", 1302},
    {u"lblCompleteMessage", 1303},
    {u"btnStartApplication", 1304},
    {u"butCompleteClose", 1305},
    {u"imgUnpackBanner", 1401},
    {u"lblUnpackTitle", 1402},
    {u"lblUnpackMessage", 1403},
    {u"prgUnpack", 1404},
    {u"lblUnpackCount", 1405},
    {u"butUnpackClose", 1406},
}};

// The control's ID, or 0 for a name the table does not hold.
constexpr int SetupControlId(std::u16string_view name) {
    for (const TSetupControlId& control : kSetupControlIds)
        if (control.Name == name)
            return control.Id;
    return 0;
}

}  // namespace orvik::installer
