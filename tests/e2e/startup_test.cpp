// Start-up of the installer: the window, the IDE choice, the payload and the
// script, and every stop with its text.
#include "tests/support/installer_session.h"

#include "installer/SetupControlIds.h"
#include "ui/StockResources.h"

#include <set>

using namespace orvik;
using namespace orvik::e2e;

namespace {

// One row of the expected window. Left, top, width and height are the control's place after
// AlignPanels, and the test turns width and height into a right and bottom edge. The caption is
// compared as it stands, so an empty caption must stay empty.
struct TDesign {
    const char16_t* name;
    const char16_t* parent;
    int left, top, width, height;
    const char16_t* caption;
};

// Places after AlignPanels; texts as designed.
const TDesign kWindow[] = {
    {u"Image1", u"FormSetup", 0, 0, 73, 131, u""},
    {u"pnlInstalling", u"FormSetup", 79, -1, 308, 130, u""},
    {u"lblInstallingTitle", u"pnlInstalling", 21, 16, 59, 16, u"Installing"},
    {u"ImageInstalling", u"pnlInstalling", 267, 7, 32, 32, u""},
    {u"lblInstallingMessage", u"pnlInstalling", 21, 44, 153, 13, u"Setup is Installing please wait..."},
    {u"lblSettingUpFor", u"pnlInstalling", 21, 79, 207, 16, u"Setting up for the Nimbra18 IDE"},
    {u"lblFileProgress", u"pnlInstalling", 21, 61, 281, 26, u"File Progress"},
    {u"btnInstallingStart", u"pnlInstalling", 143, 102, 115, 25, u"Start Installation"},
    {u"butInstallingClose", u"pnlInstalling", 45, 102, 75, 25, u"Close"},
    {u"prgInstalling", u"pnlInstalling", 90, 18, 170, 13, u""},
    {u"lblFileCount", u"pnlInstalling", 184, 44, 96, 13, u""},
    {u"pnlInstallComplete", u"FormSetup", 74, 1, 308, 130, u""},
    {u"lblHeaderInstallComplete", u"pnlInstallComplete", 21, 16, 137, 16, u"Installation Complete"},
    {u"ImageComplete", u"pnlInstallComplete", 267, 7, 32, 32, u""},
    {u"lblCompleteMessage", u"pnlInstallComplete", 21, 44, 265, 26,
     u"The plugin files for the XXX IDE have been successfully installed onto your machine"},
    {u"btnStartApplication", u"pnlInstallComplete", 143, 102, 115, 25, u"Start Application..."},
    {u"butCompleteClose", u"pnlInstallComplete", 45, 102, 75, 25, u"Close"},
    {u"pnlSetup", u"FormSetup", 79, -1, 308, 130, u""},
    {u"lblSetupTitle", u"pnlSetup", 21, 16, 69, 16, u"Example Library Files Install"},
    {u"lblMessageSetup", u"pnlSetup", 21, 44, 249, 26,
     u"This will install the package above on your computer\rYou can cancel now by pressing the close button."},
    {u"lblInstallTo", u"pnlSetup", 21, 79, 58, 16, u"Install to"},
    {u"imgApp", u"pnlSetup", 267, 7, 32, 32, u""},
    {u"butInstall", u"pnlSetup", 143, 102, 115, 25, u"Start Installation"},
    {u"butClose", u"pnlSetup", 45, 102, 75, 25, u"Close"},
    {u"radInstallNimbra", u"pnlSetup", 92, 79, 93, 17, u" Nimbra18 IDE"},
    {u"radInstallTKE", u"pnlSetup", 187, 79, 82, 17, u" Kalvex IDE"},
};

}  // namespace

// Every row of kWindow is checked against the form's component at the same index. The rows must
// therefore follow the form's creation order: inserting a control anywhere shifts every later
// index, including the two non-visual components expected after the last row.
TEST_F(InstallerSession, WindowControlsInCreationOrderAfterAlignPanelsWithTheirIds) {
    InstallIde("Kalvex");
    Start(LibraryPackage());
    ASSERT_FALSE(Ended());
    EXPECT_EQ(form->Caption(), u"Library Setup - Install");
    EXPECT_EQ(form->ClientWidth(), 382);
    EXPECT_EQ(form->ClientHeight(), 131);
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_EQ(form->Position(), poScreenCenter);
    EXPECT_EQ(form->Font(), TFont{});
    // kWindow has 26 rows, so at least 28 components are needed. This keeps Components(i) and the
    // two trailing lookups in range; failing here stops the test before any out-of-range index is
    // read.
    ASSERT_GE(form->ComponentCount(), std::size(kWindow) + 2);
    for (size_t i = 0; i < std::size(kWindow); ++i) {
        const TDesign& design = kWindow[i];
        // A null result means the component at this index is not a control. The ASSERT ends the
        // test before the pointer is used.
        auto* control = dynamic_cast<TControl*>(form->Components(i));
        ASSERT_NE(control, nullptr) << i;
        const std::string name = ToUtf8(design.name);
        EXPECT_EQ(control->Name(), design.name) << i;
        EXPECT_EQ(control->Parent()->Name(), design.parent) << name;
        // The expected rectangle is built as left, top, left+width, top+height. For butInstall's
        // row (143, 102, 115, 25) that gives {143, 102, 258, 127}.
        EXPECT_EQ(control->BoundsRect(),
                  (TRect{design.left, design.top, design.left + design.width, design.top + design.height}))
            << name;
        EXPECT_EQ(control->Caption(), design.caption) << name;
        // The fixed window ID by which the Wine driver names the control.
        EXPECT_NE(control->ControlId(), 0) << name;
        // The control's ID must be the one the installer's table gives for that name, so a renamed
        // control fails here even if it still has some nonzero ID.
        EXPECT_EQ(control->ControlId(), installer::SetupControlId(design.name)) << name;
    }
    // The set drops repeated IDs, so its size equals the table's size only if no two entries share
    // an Id.
    std::set<int> ids;
    for (const auto& control : installer::kSetupControlIds)
        ids.insert(control.Id);
    EXPECT_EQ(ids.size(), installer::kSetupControlIds.size()) << "every control has an ID of its own";
    EXPECT_EQ(form->Components(std::size(kWindow))->Name(), u"imgLst32Plugin_32");
    EXPECT_EQ(form->Components(std::size(kWindow) + 1)->Name(), u"Timer1");

    // All five heading labels must carry exactly this font and draw transparently, so no label can
    // fall back to the default TFont checked on the form above.
    const TFont title{u"Tahoma", -13, true, clWindowText};
    for (TLabel* label : {form->lblInstallingTitle, form->lblSettingUpFor, form->lblHeaderInstallComplete,
                          form->lblSetupTitle, form->lblInstallTo}) {
        EXPECT_EQ(label->Font(), title) << ToUtf8(label->Name());
        EXPECT_TRUE(label->Transparent());
    }
    // lblFileProgress keeps its designed size and wraps inside it, so a long progress text stays
    // within its 281 by 26 box instead of resizing the label.
    EXPECT_FALSE(form->lblFileProgress->AutoSize());
    EXPECT_TRUE(form->lblFileProgress->WordWrap());
    // pnlSetup comes first in the form's tab order. Within it the order runs Install, Close, then
    // the Nimbra and Kalvex choices.
    EXPECT_EQ(form->pnlSetup->TabOrder(), 0);
    EXPECT_EQ(form->butInstall->TabOrder(), 0);
    EXPECT_EQ(form->butClose->TabOrder(), 1);
    EXPECT_EQ(form->radInstallNimbra->TabOrder(), 2);
    EXPECT_EQ(form->radInstallTKE->TabOrder(), 3);
    // As the default button, butInstall is what Enter presses. Tests that expect PressEnter to do
    // nothing rely on it being disabled.
    EXPECT_TRUE(form->butInstall->Default());
    // The Installing panel's two buttons start disabled.
    EXPECT_FALSE(form->btnInstallingStart->Enabled());
    EXPECT_FALSE(form->butInstallingClose->Enabled());
    EXPECT_EQ(form->imgApp->Anchors(), akTop | akRight);
    EXPECT_EQ(form->pnlSetup->Anchors(), akLeft | akTop | akRight | akBottom);
    EXPECT_EQ(User().DescribeBitmap(form->Image1->Picture().Bitmap()), kBannerResource);
    // The timer is set to a one-second interval but starts off.
    EXPECT_EQ(form->Timer1->Interval(), 1000u);
    EXPECT_FALSE(form->Timer1->Enabled());
    // pnlSetup and pnlInstalling share the same place, so only one of the three panels may be
    // visible at start-up, and it is the setup panel.
    EXPECT_TRUE(form->pnlSetup->Visible());
    EXPECT_FALSE(form->pnlInstalling->Visible());
    EXPECT_FALSE(form->pnlInstallComplete->Visible());
    EXPECT_EQ(ui->App().MainForm(), form);
    EXPECT_TRUE(User().Dialogs.empty());
}

// With both IDEs present, the Kalvex choice (radInstallTKE) is the one checked. Nimbra stays
// selectable, and installing is allowed.
TEST_F(InstallerSession, BothIdesCheckTheFirst) {
    InstallIde("Kalvex");
    InstallIde("Nimbra");
    Start(LibraryPackage());
    EXPECT_TRUE(form->radInstallTKE->Checked());
    EXPECT_TRUE(form->radInstallNimbra->Enabled());
    EXPECT_FALSE(form->radInstallNimbra->Checked());
    EXPECT_TRUE(form->butInstall->Enabled());
}

// Each round makes a fresh application and installs one IDE only. The offered IDE's choice is
// checked and enabled, while the other is unchecked and disabled.
TEST_F(InstallerSession, OnlyOneIdeIsOfferedWhicheverItIs) {
    for (const std::string ide : {"Kalvex", "Nimbra"}) {
        SCOPED_TRACE(ide);
        NewApplication();
        InstallIde(ide);
        Start(LibraryPackage());
        // The IDE name picks which radio button is expected present and which missing.
        TRadioButton* present = ide == "Kalvex" ? form->radInstallTKE : form->radInstallNimbra;
        TRadioButton* missing = ide == "Kalvex" ? form->radInstallNimbra : form->radInstallTKE;
        EXPECT_TRUE(present->Checked());
        EXPECT_TRUE(present->Enabled());
        EXPECT_FALSE(missing->Checked());
        // Clearing the IDE's registry text makes the next round's IDE the only one found.
        EXPECT_FALSE(missing->Enabled());
        // The next round starts from no IDE at all.
        registry.SetText(ide, "IDE", u"");
    }
}

// Kalvex's registry entry points to a folder that does not exist, and Nimbra was never installed.
// Both therefore count as not installed, and the stop text names both.
TEST_F(InstallerSession, NoIdeStopsBeforeExtracting) {
    registry.SetText("Kalvex", "IDE", scratch / "NotThere");
    Start(LibraryPackage());
    ExpectStartupStop(u"Nimbra18 IDE and Kalvex IDE\r\nNot Installed");
    // The temp folder staying empty shows the stop came before any extraction.
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Host("temp")));
}

// An entry stored under docs/nested/ lands directly in the extraction folder under its own file
// name. The names are sorted so the result does not depend on directory iteration order.
TEST_F(InstallerSession, PayloadIsUnpackedFlatUnderStoredNames) {
    InstallIde("Kalvex");
    auto files = LibraryPackage();
    files.push_back({"docs/nested/FILE_9.PKG", "nested"});
    Start(files);
    ASSERT_FALSE(Ended());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ExtractionFolder()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"FILE_1.PKG", "FILE_2.PKG", "FILE_3.PKG", "FILE_9.PKG", "setup.ini"}));
    EXPECT_EQ(orvik::test::ReadWholeFile(Extracted("FILE_2.PKG")), files[2].Content);
    EXPECT_EQ(orvik::test::ReadWholeFile(Extracted("FILE_9.PKG")), "nested");
    // The temp folder name is 8 bytes long in UTF-8.
    EXPECT_EQ(ToUtf8(installer::TempFolderName).size(), 8u);
    // Relative destinations refer to the installer's own folder.
    EXPECT_EQ(std::filesystem::current_path(), scratch.Host("dist"));
}

// A minimal PE image padded with zeros to 4096 bytes has no payload appended, so extraction finds
// nothing to unpack.
TEST_F(InstallerSession, ExecutableWithNothingAppendedIsAnExtractError) {
    InstallIde("Kalvex");
    std::string stub = test::MinimalPeImage();
    stub.resize(4096, '\0');
    WriteSetupExe(test::ToBytes(stub));
    StartWritten();
    ExpectStartupStop(u"Extract error");
}

// One flipped byte fails its entry's CRC-32: the run stops before the
// first file is copied and says why in words the user can act on.
TEST_F(InstallerSession, DamagedPayloadStopsBeforeAnyFileIsCopied) {
    InstallIde("Kalvex");
    // In the silent test, the same damage makes FILE_2.PKG fail its CRC check.
    WriteSetupExe(DamagedSetupExeBytes(LibraryPackage(), "mmmend"));
    StartWritten();
    ExpectStartupStop(
        u"Extract error\r\nThe package is damaged: 1 of its files could not be unpacked. Nothing was "
        u"installed. Please download the package again.");
    // The window keeps this stop's exit code; the silent test ends on 1619 for the same damage.
    EXPECT_EQ(form->ExitCode(), installer::TSetupExit::sePayloadUnreadable);
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Graphics")));
    // Neither the IDE's destination folder nor the uninstall record beside Setup.exe (dist/.ini)
    // may exist after the stop.
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("dist/.ini")));
}

// The package has no setup.ini. The stop names the path where the script was looked for, which is
// built from the temp folder, the temp folder name and a backslash.
TEST_F(InstallerSession, MissingScriptNamesItsPath) {
    InstallIde("Nimbra");
    Start({{"FILE_1.PKG", "data"}});
    ExpectStartupStop(u"FILE INI ERROR\r\n" + installer::SetupIniPath);
    // Only the first separator is written as '/'.
    EXPECT_EQ(installer::SetupIniPath, scratch / "temp/" + installer::TempFolderName + u"\\setup.ini");
}

// Each of the three scripts ends on the same count stop: one has an empty [FILES] section, one's
// only entry is titled as a descriptor, and one lists its entry before the section starts.
TEST_F(InstallerSession, ScriptWithoutPackageFilesIsACountError) {
    InstallIde("Kalvex");
    const std::string scripts[] = {
        "Title=Empty\r\nInstallType=1\r\n[FILES]\r\n",
        "Title=Only descriptor\r\n[FILES]\r\nFILE_4.PKG=$PLUGIN_MCP$\\MyPlugin.mcpXXX\r\n",
        "Title=Files before the section\r\nFILE_1.PKG=$PLUGIN$\\x.dll\r\n",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        // A fresh application per script keeps one stop's window from affecting the next.
        NewApplication();
        Start({{"setup.ini", script, false}, {"FILE_1.PKG", "x"}});
        ExpectStartupStop(u"FILE COUNT ERROR\r\n1");
    }
}

// With only Nimbra installed, InstallTo=0 names an IDE that is not there. Both choices and the
// Install button end disabled, and the message says why.
TEST_F(InstallerSession, ScriptForAMissingIdeLeavesNothingToStart) {
    InstallIde("Nimbra");
    Start(LibraryPackage("InstallTo=0"));
    ASSERT_FALSE(Ended());
    EXPECT_FALSE(form->radInstallTKE->Enabled());
    EXPECT_FALSE(form->radInstallNimbra->Enabled());
    EXPECT_FALSE(form->radInstallNimbra->Checked());
    EXPECT_FALSE(form->butInstall->Enabled());
    EXPECT_EQ(form->lblMessageSetup->Caption(), u"The IDE this package is made for is not installed on your computer.");
    // Both user paths return false because butInstall is disabled.
    EXPECT_FALSE(User().PressEnter(*form));
    EXPECT_FALSE(User().Click(*form->butInstall));
    // Even a direct call reads no destination list.
    form->butInstallClick(form->butInstall);
    EXPECT_TRUE(form->pnlSetup->Visible());
    EXPECT_FALSE(std::filesystem::exists(IdePath("Nimbra", "LibraryUser/Graphics")));
    EXPECT_TRUE(User().Dialogs.empty());
}

// A start-up step that raises leaves the window open with whatever was read
// so far: nothing may be installed from that, and the window says why.
TEST_F(InstallerSession, StartupErrorIsReportedAndLeavesNothingToInstall) {
    // Nimbra's IDE value is stored as a DWORD where text is read. The start-up step raises
    // "Invalid data type for 'IDE'", which shows as an error report with the application title as
    // caption.
    InstallIde("Kalvex");
    registry.SetDword("Nimbra", "IDE", 1);
    Start(LibraryPackage());
    const headless::TDialogRecord report = OnlyDialog();
    EXPECT_EQ(report.Kind, dkErrorReport);
    // No full stop: the text ends in a quote, whose code is below that of the full stop.
    EXPECT_EQ(report.Text, u"Invalid data type for 'IDE'");
    EXPECT_EQ(report.Caption, u"Orvik Packer");
    ASSERT_FALSE(Ended());
    EXPECT_TRUE(form->pnlSetup->Visible());
    EXPECT_FALSE(form->butInstall->Enabled());
    EXPECT_EQ(form->lblMessageSetup->Caption(), u"This package cannot be installed: Invalid data type for 'IDE'");
    // Nothing was read that could be installed.
    EXPECT_EQ(form->Core().SourceFiles().Count(), 0);
    EXPECT_FALSE(User().PressEnter(*form));
    EXPECT_FALSE(User().Click(*form->butInstall));
    form->butInstallClick(form->butInstall);
    // No run, no success, no record anywhere.
    EXPECT_TRUE(form->pnlSetup->Visible());
    // The timer staying off after the direct click shows no install run began.
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("dist/.ini")));
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "Plugin/Uninstall")));
    // The error report is still the only box shown.
    EXPECT_EQ(User().Dialogs.size(), 1u);
}

// Each InstallType value (1, 2, 3) must put the same kind icon into all three pictures, and the
// 32-pixel image list must use 32-bit colour.
TEST_F(InstallerSession, KindIconsShowInAllThreePictures) {
    InstallIde("Kalvex");
    const struct {
        const char* installType;
        const char16_t* resource;
    } kinds[] = {{"1", kLibraryIconResource}, {"2", kDocumentIconResource}, {"3", kIncludeIconResource}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.installType);
        NewApplication();
        Start({{"setup.ini",
                std::string("InstallType=") + kind.installType + "\r\n[FILES]\r\nFILE_1.PKG=$IDE$\\a.txt\r\n", false},
               {"FILE_1.PKG", "a"}});
        ASSERT_FALSE(Ended());
        for (TImage* image : {form->imgApp, form->ImageInstalling, form->ImageComplete})
            EXPECT_EQ(User().DescribeIcon(image->Picture().Icon()), std::u16string(u"resource:") + kind.resource);
        EXPECT_EQ(form->imgLst32Plugin_32->ColorDepth(), 32);
    }
}
