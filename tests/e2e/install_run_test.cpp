// "Start Installation" end to end: files copied, verified, the record left,
// and the result shown a second later.
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/installer_session.h"

using namespace orvik;
using namespace orvik::e2e;
using orvik::test::ReadWholeFile;
using orvik::test::WriteWholeFile;

namespace {

// A plugin package: its setup.ini maps four package files to shorthand folders. One file is a
// program, which the icon lookup uses, and one is a .mcpXXX descriptor whose name becomes the
// package's name, as the tests below show.
std::vector<TPackageFile> PluginPackage() {
    return {
        {"setup.ini",
         "[CONFIG]\r\nTitle=My Plugin\r\nInstallTo=2\r\nInstallType=0\r\n[FILES]\r\n"
         "FILE_1.PKG=$PLUGIN$\\MyPlugin.dll\r\n"
         "FILE_2.PKG=$PLUGIN$\\Tools\\MyTool.EXE\r\n"
         "FILE_3.PKG=$INCLUDES_USER$\\MyPlugin.inc\r\n"
         "FILE_4.PKG=$PLUGIN_MCP$\\MyPlugin.mcpXXX\r\n",
         false},
        {"FILE_1.PKG", "library code"},
        {"FILE_2.PKG", "MZ tool program"},
        {"FILE_3.PKG", "include text"},
        {"FILE_4.PKG", "descriptor"},
    };
}

}  // namespace

TEST_F(InstallerSession, LibraryPackageInstallsIntoTheFirstIdeAndLeavesTheRecord) {
    InstallIde("Kalvex");
    InstallIde("Nimbra");
    // With two IDEs installed and no choice made, the first is the target and the second gets
    // nothing.
    Start(LibraryPackage());
    // The click runs every copy before it returns; the installing panel stays up until the timer
    // further down fires.
    ASSERT_TRUE(User().Click(*form->butInstall));
    EXPECT_FALSE(form->pnlSetup->Visible());
    EXPECT_TRUE(form->pnlInstalling->Visible());
    EXPECT_EQ(form->lblSettingUpFor->Caption(), u"Setting up for the Kalvex IDE");
    // The record's copy into the plugin folder is the last progress line.
    EXPECT_EQ(form->lblFileProgress->Caption(), u"...\\Uninstall\\.ini");
    // There are at least five message pumps during the run, one for each of the five progress
    // updates seen in the next test.
    EXPECT_GE(User().ProcessMessagesCount, 5);

    for (const auto& [name, content] : {std::pair{"Example.chm", "help pages"}, std::pair{"Example.pbp", "project"}})
        EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", std::string("LibraryUser/Graphics/") + name)), content);
    // Only the size is checked for this file, 3003 bytes.
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "LibraryUser/Graphics/Example.mcd")).size(), 3003u);
    EXPECT_FALSE(std::filesystem::exists(IdePath("Nimbra", "LibraryUser/Graphics")));

    // Folder paths keep their trailing separator, so file names are appended directly. This
    // package has no package name, which leaves ID empty and names the record file just .ini.
    // Entries are numbered from FILES_0 in install order.
    const std::string lib = ToUtf8(scratch / "Kalvex/LibraryUser/Graphics/");
    const std::string record = "[CONFIG]\r\nTitle=Example Library Files Install\r\nID=\r\nAdmin=1\r\nDate=\r\nSetup=" +
                               ToUtf8(scratch / "Kalvex/Plugin/") + "Uninstall\\setup.exe\r\n[FILES]\r\n" +
                               "FILES_0=" + lib + "Example.chm\r\nFILES_1=" + lib + "Example.mcd\r\nFILES_2=" + lib +
                               "Example.pbp\r\n";
    // One record goes beside Setup.exe, in the dist folder, and an identical copy goes to the
    // IDE's Plugin\Uninstall folder. A library package makes nothing under PluginMCP.
    EXPECT_EQ(ReadWholeFile(scratch.Host("dist/.ini")), record);
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "Plugin/Uninstall/.ini")), record);
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "PluginMCP/Uninstall")));

    // The completion panel comes one second after the run, once.
    User().AdvanceTime(999);
    // At 999 ms the installing panel still shows. The 1000th millisecond brings the completion
    // panel and turns the timer off, so it cannot fire twice.
    EXPECT_TRUE(form->pnlInstalling->Visible());
    User().AdvanceTime(1);
    EXPECT_TRUE(form->pnlInstallComplete->Visible());
    EXPECT_FALSE(form->pnlInstalling->Visible());
    EXPECT_FALSE(form->pnlSetup->Visible());
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->lblHeaderInstallComplete->Caption(), u"Installation Complete");
    EXPECT_EQ(form->lblCompleteMessage->Caption(),
              u"The package files for the Kalvex IDE have been successfully installed onto your machine");
    // A successful run shows no dialog and keeps the window open until Close is clicked.
    EXPECT_TRUE(User().Dialogs.empty());
    EXPECT_FALSE(Ended());

    EXPECT_TRUE(User().Click(*form->butCompleteClose));
    EXPECT_TRUE(Ended());
}

TEST_F(InstallerSession, InstallingPanelCountsTheFilesOnItsBarAndFitsEachPathToItsLabel) {
    InstallIde("Kalvex");
    Start(LibraryPackage());
    // 35 characters fit the progress line (281 pixels); the scratch paths are longer.
    User().CharWidth = 8;
    std::vector<std::u16string> counts, paths;
    std::vector<std::pair<int, int>> bar;
    // Samples all three controls at each message pump of the run, so the vectors hold what the
    // user could see at each update.
    User().OnProcessMessages = [&] {
        counts.push_back(form->lblFileCount->Caption());
        paths.push_back(form->lblFileProgress->Caption());
        bar.emplace_back(form->prgInstalling->Position(), form->prgInstalling->Max());
    };
    ASSERT_TRUE(User().Click(*form->butInstall));
    // Shown once before the first file, then per file; the record's copy comes last.
    EXPECT_EQ(counts, (std::vector<std::u16string>{u"", u"1 of 3", u"2 of 3", u"3 of 3", u"3 of 3"}));
    // The first sample shows the bar at 0 of 100. After that its maximum is the file count, 3, and
    // it steps once per file; the record's copy does not move it.
    EXPECT_EQ(bar, (std::vector<std::pair<int, int>>{{0, 100}, {1, 3}, {2, 3}, {3, 3}, {3, 3}}));
    ASSERT_EQ(paths.size(), 5u);
    const char16_t* names[] = {u"\\Graphics\\Example.chm", u"\\Graphics\\Example.mcd", u"\\Graphics\\Example.pbp"};
    for (size_t i = 0; i < std::size(names); ++i) {
        // Skips the first sample, which comes before any file; samples 1 to 3 are the three copies
        // in order.
        const std::u16string& shown = paths[i + 1];
        EXPECT_LE(shown.size(), 35u) << ToUtf8(shown);
        EXPECT_TRUE(shown.starts_with(u"Z:\\") || shown.starts_with(u"C:\\")) << ToUtf8(shown);
        EXPECT_NE(shown.find(u"\\...\\"), std::u16string::npos) << ToUtf8(shown);
        EXPECT_TRUE(shown.ends_with(names[i])) << ToUtf8(shown);
    }
    EXPECT_EQ(paths.back(), u"...\\Uninstall\\.ini");
}

TEST_F(InstallerSession, SecondIdeChosenByTheUser) {
    InstallIde("Kalvex");
    InstallIde("Nimbra");
    Start(LibraryPackage());
    // Choosing the second IDE's radio button unchecks the first one's, and Enter then starts the
    // run.
    ASSERT_TRUE(User().Click(*form->radInstallNimbra));
    EXPECT_FALSE(form->radInstallTKE->Checked());
    ASSERT_TRUE(User().PressEnter(*form));
    // Moves past the one-second delay so that the completion panel is up.
    User().AdvanceTime(1000);
    // Captions use the IDE's display name, which here differs from the folder name passed to
    // InstallIde.
    EXPECT_EQ(form->lblSettingUpFor->Caption(), u"Setting up for the Nimbra18 IDE");
    EXPECT_EQ(ReadWholeFile(IdePath("Nimbra", "LibraryUser/Graphics/Example.chm")), "help pages");
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Graphics")));
    EXPECT_TRUE(std::filesystem::exists(IdePath("Nimbra", "Plugin/Uninstall/.ini")));
    EXPECT_EQ(form->lblCompleteMessage->Caption(),
              u"The package files for the Nimbra18 IDE have been successfully installed onto your machine");
}

TEST_F(InstallerSession, PluginPackageShowsItsToolsIconAndCopiesTheDescriptor) {
    InstallIde("Kalvex");
    Start(PluginPackage());
    ASSERT_FALSE(Ended());
    EXPECT_EQ(form->Caption(), u"Plugin Setup - Install");
    // The icon was asked for under the program's name, then the name came back.
    const std::u16string exeName = scratch / "temp/" + installer::TempFolderName + u"\\FILE_2.exe";
    // There is exactly one shell query, and all three panel images show its icon.
    EXPECT_EQ(User().ShellIconQueries, std::vector<std::u16string>{exeName});
    for (TImage* image : {form->imgApp, form->ImageInstalling, form->ImageComplete})
        EXPECT_EQ(User().DescribeIcon(image->Picture().Icon()), u"shell:" + exeName);
    EXPECT_TRUE(std::filesystem::exists(Extracted("FILE_2.PKG")));
    EXPECT_FALSE(std::filesystem::exists(Extracted("FILE_2.exe")));

    // After the run, $PLUGIN$ maps to Plugin and $INCLUDES_USER$ maps to
    // Compiler\Includes\Sources\User. The .mcpXXX line is installed as MyPlugin.mcp in
    // PluginMCP\Uninstall, not at its own path.
    InstallAndWait();
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "Plugin/Tools/MyTool.EXE")), "MZ tool program");
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "Compiler/Includes/Sources/User/MyPlugin.inc")), "include text");
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "PluginMCP/Uninstall/MyPlugin.mcp")), "descriptor");
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "PluginMCP/MyPlugin.mcpXXX")));
    // The record is named after the descriptor and carries ID=MyPlugin. Its file list ends at
    // FILES_2, the include file, so the descriptor is not listed.
    const std::string record = ReadWholeFile(scratch.Host("dist/MyPlugin.ini"));
    EXPECT_NE(record.find("\r\nID=MyPlugin\r\n"), std::string::npos);
    EXPECT_NE(record.find("FILES_2=" + ToUtf8(scratch / "Kalvex/Compiler/Includes/Sources/User/MyPlugin.inc")),
              std::string::npos);
    EXPECT_EQ(record.find("FILES_3"), std::string::npos);
    // The IDE's copy of the record goes to Plugin\Uninstall under the same name.
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "Plugin/Uninstall/MyPlugin.ini")), record);
    // The descriptor's copy is the last progress line, with the MCP folder shortened.
    EXPECT_EQ(form->lblFileProgress->Caption(), u"...\\Uninstall\\MyPlugin.mcp");
    EXPECT_TRUE(form->pnlInstallComplete->Visible());
}

TEST_F(InstallerSession, PluginWithoutAProgramShowsNoIcon) {
    InstallIde("Kalvex");
    // This setup.ini has no [CONFIG] section, and its only destination is a library, so there is
    // no program to take an icon from.
    Start({{"setup.ini", "InstallType=0\r\n[FILES]\r\nFILE_1.PKG=$PLUGIN$\\MyPlugin.dll\r\n", false},
           {"FILE_1.PKG", "code"}});
    ASSERT_FALSE(Ended());
    EXPECT_TRUE(User().ShellIconQueries.empty());
    for (TImage* image : {form->imgApp, form->ImageInstalling, form->ImageComplete})
        EXPECT_TRUE(image->Picture().Empty());
}

TEST_F(InstallerSession, PluginIconLookupNeverRenamesOutsideTheExtractionFolder) {
    InstallIde("Kalvex");
    // Placed in temp, the parent of the extraction folder, which is where the source name
    // ..\victim.PKG points.
    WriteWholeFile(scratch.Host("temp/victim.PKG"), "not the package's");
    // A Tool.exe destination would ask for an icon, but its source leads out of the extraction
    // folder. So no query is made and the outside file is not renamed to .exe.
    Start({{"setup.ini", "InstallType=0\r\n[FILES]\r\n..\\victim.PKG=$PLUGIN$\\Tool.exe\r\n", false},
           {"FILE_1.PKG", "code"}});
    ASSERT_FALSE(Ended());
    EXPECT_TRUE(User().ShellIconQueries.empty());
    EXPECT_TRUE(std::filesystem::exists(scratch.Host("temp/victim.PKG")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("temp/victim.exe")));
}

// On one drive the unpacked files are moved, not copied again; a file that
// a later line installs too stays until that line.
TEST_F(InstallerSession, FilesAreMovedOutOfTheExtractionFolderAtTheirLastLine) {
    InstallIde("Kalvex");
    auto files = LibraryPackage();
    // FILE_1 gets a second line, so its first install must be a copy and only the last one a move;
    // both destinations end up with the content.
    files[0].Content += "FILE_1.PKG=$LIBRARY_USER$\\Graphics\\Copy\\Example.chm\r\n";
    Start(files);
    InstallAndWait();
    EXPECT_EQ(form->lblHeaderInstallComplete->Caption(), u"Installation Complete");
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "LibraryUser/Graphics/Example.chm")), "help pages");
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "LibraryUser/Graphics/Copy/Example.chm")), "help pages");
    // Compared with the package entry's own content, so the whole file must arrive.
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "LibraryUser/Graphics/Example.mcd")), files[2].Content);
    // Every installed package file has left the extraction folder, while setup.ini, which no line
    // installs, stays.
    for (const char* name : {"FILE_1.PKG", "FILE_2.PKG", "FILE_3.PKG"})
        EXPECT_FALSE(std::filesystem::exists(Extracted(name))) << name;
    EXPECT_TRUE(std::filesystem::exists(Extracted("setup.ini")));
}

TEST_F(InstallerSession, ExistingDestinationIsKeptAndCountsAsInstalled) {
    InstallIde("Kalvex");
    // A file already at the destination is neither overwritten nor reported. The run still
    // completes and writes its record.
    WriteWholeFile(IdePath("Kalvex", "LibraryUser/Graphics/Example.mcd"), "older version");
    Start(LibraryPackage());
    InstallAndWait();
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "LibraryUser/Graphics/Example.mcd")), "older version");
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "LibraryUser/Graphics/Example.chm")), "help pages");
    EXPECT_EQ(form->lblHeaderInstallComplete->Caption(), u"Installation Complete");
    EXPECT_TRUE(std::filesystem::exists(IdePath("Kalvex", "Plugin/Uninstall/.ini")));
}

#ifndef _WIN32
// A disk that fills up during a copy: the file is a failed file, its part
// is gone, the run ends in red and claims no install with a record.
TEST_F(InstallerSession, ACopyThatFailsMidwayFailsTheRunAndLeavesNoPart) {
    InstallIde("Kalvex");
    // A later line installs Example.mcd again, so the first is a copy (the
    // last one moves the unpacked file, which writes no byte).
    auto files = LibraryPackage();
    files[0].Content += "FILE_2.PKG=$LIBRARY_USER$\\Again.mcd\r\n";
    Start(files);
    {
        // The limit holds only inside this block, so the checks below can read again. The
        // 3003-byte copy fails past 2048 bytes, while the small files fit.
        test::TFileSizeLimit full(2048);  // Example.mcd has 3003 bytes
        InstallAndWait();
    }
    // The failed copy leaves no partial file, and the next file is still installed, so one failure
    // does not stop the run.
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Graphics/Example.mcd")));
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "LibraryUser/Graphics/Example.pbp")), "project");
    EXPECT_TRUE(form->pnlInstallComplete->Visible());
    EXPECT_EQ(form->lblHeaderInstallComplete->Caption(), u"Installation Error");
    EXPECT_EQ(form->lblCompleteMessage->Caption(),
              u"There was an Error installing files for the Kalvex IDE onto your machine, Hard Luck");
    // A failed run writes no record beside Setup.exe and shows no dialog.
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("dist/.ini")));
    EXPECT_TRUE(User().Dialogs.empty());
}
#endif

TEST_F(InstallerSession, SecondRunKeepsTheFirstRunsRecordAtItsTarget) {
    InstallIde("Kalvex");
    // A record already in the IDE from an earlier run is not replaced, but the new one is still
    // written beside Setup.exe.
    WriteWholeFile(IdePath("Kalvex", "Plugin/Uninstall/.ini"), "first run's record");
    Start(LibraryPackage());
    InstallAndWait();
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "Plugin/Uninstall/.ini")), "first run's record");
    EXPECT_NE(ReadWholeFile(scratch.Host("dist/.ini")).find("[FILES]"), std::string::npos);
}

TEST_F(InstallerSession, PackageFileRemovedBeforeTheRunEndsTheProgram) {
    InstallIde("Kalvex");
    Start(LibraryPackage());
    // Removes the second file's source after Start, so the first copy succeeds and the second
    // finds nothing.
    std::filesystem::remove(Extracted("FILE_2.PKG"));
    ASSERT_TRUE(User().Click(*form->butInstall));
    const headless::TDialogRecord box = OnlyDialog();
    EXPECT_EQ(box.Kind, dkPlainMessageBox);
    EXPECT_EQ(box.Text, u"File Missing please report");
    EXPECT_EQ(box.Caption, u"ERROR");
    EXPECT_EQ(box.Flags, kMbOk);
    // The box ends the program at once: no later file is tried, no record is written and the
    // completion timer is never started.
    EXPECT_TRUE(Ended());
    // What was copied before stays; nothing after it is tried.
    EXPECT_TRUE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Graphics/Example.chm")));
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Graphics/Example.pbp")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("dist/.ini")));
    EXPECT_FALSE(form->Timer1->Enabled());
}

TEST_F(InstallerSession, FolderThatCannotBeCreatedFailsTheRunInRed) {
    InstallIde("Kalvex");
    // A file where a folder must go: no system lets a folder be made there.
    WriteWholeFile(IdePath("Kalvex", "LibraryUser/Blocked"), "a file");
    auto files = LibraryPackage();
    // An extra line whose folder path goes through the Blocked file; the pushed entry gives it a
    // source.
    files[0].Content += "FILE_4.PKG=$LIBRARY_USER$\\Blocked\\Sub\\x.txt\r\n";
    files.push_back({"FILE_4.PKG", "x"});
    Start(files);
    InstallAndWait();
    const headless::TDialogRecord box = OnlyDialog();
    EXPECT_EQ(box.Kind, dkPlainMessageBox);
    // The box names the folder that could not be made, with its trailing separator, not the file.
    EXPECT_EQ(box.Text, u"Unable to Create Destination Folder\r\n" + scratch / "Kalvex/LibraryUser/Blocked/Sub/");
    EXPECT_EQ(box.Caption, u"ERROR");
    // The other files went in; the run is a failure and leaves no record.
    EXPECT_TRUE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Graphics/Example.pbp")));
    EXPECT_TRUE(form->pnlInstallComplete->Visible());
    EXPECT_EQ(form->lblHeaderInstallComplete->Caption(), u"Installation Error");
    // A failed run colours the completion header red.
    EXPECT_EQ(form->lblHeaderInstallComplete->Font().Color, clRed);
    EXPECT_EQ(form->lblCompleteMessage->Caption(),
              u"There was an Error installing files for the Kalvex IDE onto your machine, Hard Luck");
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("dist/.ini")));
    // With no record, the IDE's Uninstall folder is not even created.
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "Plugin/Uninstall")));
}

TEST_F(InstallerSession, UnknownShorthandLineIsCopiedNowhereAndFailsTheRun) {
    InstallIde("Kalvex");
    auto files = LibraryPackage();
    // Shorthands are matched with their case, so the lowercase $library_user$ is unknown, while
    // the next line's $IDE$ is valid.
    files[0].Content += "FILE_4.PKG=$library_user$\\Graphics\\Lost.txt\r\nFILE_5.PKG=$IDE$\\After.txt\r\n";
    files.push_back({"FILE_4.PKG", "lost"});
    files.push_back({"FILE_5.PKG", "after"});
    Start(files);
    ASSERT_FALSE(Ended());
    // The unknown shorthand is reported when the package is loaded, before any install, and the
    // program goes on.
    ASSERT_EQ(User().Dialogs.size(), 1u);
    EXPECT_EQ(User().Dialogs[0].Kind, dkPlainMessageBox);
    EXPECT_EQ(User().Dialogs[0].Text, u"Unknown shorthand please report");
    EXPECT_EQ(User().Dialogs[0].Caption, u"ERROR");

    InstallAndWait();
    // Not over the line before it, nor anywhere else.
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "LibraryUser/Graphics/Example.pbp")), "project");
    // The line after the unknown one is still installed. The unknown line only fails the run and
    // brings no second box.
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "IDE/After.txt")), "after");
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Graphics/Lost.txt")));
    EXPECT_EQ(form->lblHeaderInstallComplete->Caption(), u"Installation Error");
    EXPECT_EQ(User().Dialogs.size(), 1u);
}

// Closing the window during the run stops it after the file being copied:
// the completion panel says what was installed, and the record lists it so
// that it can be removed.
TEST_F(InstallerSession, CloseDuringTheRunCancelsItAfterTheCurrentFile) {
    InstallIde("Kalvex");
    Start(LibraryPackage());
    bool asked = false;
    // Requests a close at the first message pump while the run is going; later pumps do nothing.
    User().OnProcessMessages = [&] {
        if (!asked && form->InstallRunning()) {
            asked = true;
            User().RequestClose(*form);
        }
    };
    InstallAndWait();
    ASSERT_TRUE(asked);
    EXPECT_FALSE(Ended()) << "the window stays to show the result";
    EXPECT_TRUE(form->pnlInstallComplete->Visible());
    EXPECT_EQ(form->lblHeaderInstallComplete->Caption(), u"Installation Cancelled");
    EXPECT_EQ(form->lblCompleteMessage->Caption(),
              u"Installation cancelled: 1 of 3 files were installed for the Kalvex IDE.");
    EXPECT_EQ(form->ExitCode(), installer::TSetupExit::seUserCancelled);
    EXPECT_TRUE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Graphics/Example.chm")));
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Graphics/Example.mcd")));
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Graphics/Example.pbp")));
    // The record lists just that one file so it can be removed, and the same record is copied into
    // the IDE.
    const std::string record = ReadWholeFile(scratch.Host("dist/.ini"));
    EXPECT_NE(record.find("[FILES]\r\nFILES_0=" + ToUtf8(scratch / "Kalvex/LibraryUser/Graphics/") + "Example.chm\r\n"),
              std::string::npos)
        << record;
    EXPECT_EQ(record.find("FILES_1"), std::string::npos) << record;
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "Plugin/Uninstall/.ini")), record);
    EXPECT_TRUE(User().Dialogs.empty());

    EXPECT_TRUE(User().Click(*form->butCompleteClose));
    EXPECT_TRUE(Ended());
}

// A read-only destination with many files: one box per folder, not per
// file; every file under such a folder fails the run.
TEST_F(InstallerSession, EachFolderThatCannotBeCreatedIsReportedOnce) {
    InstallIde("Kalvex");
    WriteWholeFile(IdePath("Kalvex", "LibraryUser/Blocked"), "a file where folders must go");
    auto files = LibraryPackage();
    for (int i = 0; i < 12; ++i) {
        const std::string name = "FILE_" + std::to_string(10 + i) + ".PKG";
        // Twelve extra lines alternate between two folders under the Blocked file: even i goes to
        // even and odd i goes to Odd, six files each.
        files[0].Content +=
            name + "=$LIBRARY_USER$\\Blocked\\" + (i % 2 ? "Odd" : "even") + "\\f" + std::to_string(i) + ".txt\r\n";
        files.push_back({name, "x"});
    }
    Start(files);
    InstallAndWait();
    // Each of the two folders gets one box however many files fail in it, in the order first met:
    // even, for i = 0, before Odd.
    ASSERT_EQ(User().Dialogs.size(), 2u);
    EXPECT_EQ(User().Dialogs[0].Text,
              u"Unable to Create Destination Folder\r\n" + scratch / "Kalvex/LibraryUser/Blocked/even/");
    EXPECT_EQ(User().Dialogs[1].Text,
              u"Unable to Create Destination Folder\r\n" + scratch / "Kalvex/LibraryUser/Blocked/Odd/");
    EXPECT_TRUE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Graphics/Example.pbp")));
    EXPECT_EQ(form->lblHeaderInstallComplete->Caption(), u"Installation Error");
    // Folder failures give the install-failed exit code and leave no record.
    EXPECT_EQ(form->ExitCode(), installer::TSetupExit::seInstallFailed);
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("dist/.ini")));
}

TEST_F(InstallerSession, DestinationWithoutAFolderIsReportedAndTheRunEndsInRed) {
    InstallIde("Kalvex");
    // InstallType=1 with a destination that has no folder part; the second line is valid but is
    // never reached.
    Start({{"setup.ini", "InstallType=1\r\n[FILES]\r\nFILE_1.PKG=loose.txt\r\nFILE_2.PKG=$IDE$\\b.txt\r\n", false},
           {"FILE_1.PKG", "a"},
           {"FILE_2.PKG", "b"}});
    InstallAndWait();
    const headless::TDialogRecord report = OnlyDialog();
    // This failure comes as an error report, not as a plain message box.
    EXPECT_EQ(report.Kind, dkErrorReport);
    EXPECT_EQ(report.Text, u"Unable to create directory.");
    EXPECT_EQ(report.Caption, u"Orvik Packer");
    // The run stopped there, and the window still leads on to its result.
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "IDE/b.txt")));
    // The loose file is not put beside Setup.exe either.
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("dist/loose.txt")));
    EXPECT_TRUE(form->pnlInstallComplete->Visible());
    EXPECT_EQ(form->lblHeaderInstallComplete->Caption(), u"Installation Error");
    EXPECT_EQ(form->lblCompleteMessage->Caption(),
              u"There was an Error installing files for the Kalvex IDE onto your machine, Hard Luck");
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("dist/.ini")));
}

// Setup.exe in a folder the user cannot write to: the IDE's record is
// written in place of its copy, and the run is a success.
TEST_F(InstallerSession, RecordThatCannotBeSavedBesideSetupIsWrittenInTheIde) {
    InstallIde("Kalvex");
    // A folder where the record's file must go, as in a folder the user
    // cannot write to.
    std::filesystem::create_directories(scratch.Host("dist/.ini"));
    Start(LibraryPackage());
    InstallAndWait();
    // Falling back is silent: no box, the IDE's record holds the full file list and the exit code
    // is plain success.
    EXPECT_TRUE(User().Dialogs.empty());
    const std::string record = ReadWholeFile(IdePath("Kalvex", "Plugin/Uninstall/.ini"));
    EXPECT_NE(record.find("FILES_2=" + ToUtf8(scratch / "Kalvex/LibraryUser/Graphics/Example.pbp")), std::string::npos)
        << record;
    EXPECT_EQ(form->lblHeaderInstallComplete->Caption(), u"Installation Complete");
    EXPECT_EQ(form->ExitCode(), installer::TSetupExit::seInstalled);
}

// Neither beside Setup.exe nor in the IDE: the files are installed, but
// the run says that nothing can remove them and does not end as a success.
TEST_F(InstallerSession, RunThatLeavesNoRecordInTheIdeSaysSoAndEndsOn2010) {
    InstallIde("Kalvex");
    std::filesystem::create_directories(scratch.Host("dist/.ini"));
    // Also blocks the IDE's Uninstall folder with a file, so the record has nowhere to go.
    WriteWholeFile(IdePath("Kalvex", "Plugin/Uninstall"), "a file where the record's folder must go");
    Start(LibraryPackage());
    InstallAndWait();
    const headless::TDialogRecord box = OnlyDialog();
    EXPECT_EQ(box.Kind, dkPlainMessageBox);
    EXPECT_EQ(box.Caption, u"ERROR");
    EXPECT_TRUE(box.Text.starts_with(u"No uninstall record was left in the IDE's folder\r\n" +
                                     scratch / "Kalvex/Plugin/Uninstall/\r\n"))
        << ToUtf8(box.Text);
    // File errors name the file as the host writes it.
    EXPECT_NE(box.Text.find(FromUtf8(ToHostPath(scratch / "dist/.ini"))), std::u16string::npos) << ToUtf8(box.Text);
    EXPECT_TRUE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Graphics/Example.pbp")));
    // The files are installed and the message says so; only the box and the exit code show that
    // the record is missing.
    EXPECT_EQ(form->lblCompleteMessage->Caption(),
              u"The package files for the Kalvex IDE have been successfully installed onto your machine");
    EXPECT_EQ(form->ExitCode(), installer::TSetupExit::seNoUninstallRecord);
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "Plugin/Uninstall/.ini")));
}

TEST_F(InstallerSession, IdeWithoutPluginFoldersGetsNoCopiesButTheRunSucceeds) {
    InstallIde("Kalvex");
    // Empty registry values for both plugin folders; the package keeps only lines that need
    // neither of them.
    registry.SetText("Kalvex", "Plugin", u"");
    registry.SetText("Kalvex", "PluginMCP", u"");
    auto files = PluginPackage();
    files[0].Content =
        "InstallType=0\r\n[FILES]\r\nFILE_3.PKG=$INCLUDES_USER$\\MyPlugin.inc\r\n"
        "FILE_4.PKG=$PLUGIN_MCP$\\MyPlugin.mcpXXX\r\n";
    Start(files);
    InstallAndWait();
    EXPECT_TRUE(User().Dialogs.empty());
    EXPECT_EQ(form->lblCompleteMessage->Caption(),
              u"The package files for the Kalvex IDE have been successfully installed onto your machine");
    EXPECT_TRUE(form->pnlInstallComplete->Visible());
    // The record stays beside Setup.exe; no "Uninstall" folder relative to it.
    EXPECT_NE(ReadWholeFile(scratch.Host("dist/MyPlugin.ini")).find("Setup=Uninstall\\setup.exe"), std::string::npos);
    // No relative Uninstall folder is created beside Setup.exe for the relative Setup entry.
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("dist/Uninstall")));
}

// Windows takes "/" as a separator too: the package's name is what follows
// the last "\", "/" or ":", and a name that is still no plain file name
// never becomes part of a path.
TEST_F(InstallerSession, PackageNameNeverLeadsTheRecordOutOfItsFolders) {
    // The name is taken after the last separator and before mcpXXX. So x/../../victim leaves the
    // plain victim, while x/...mcpXXX leaves .., which is refused like NUL, com1.txt and a<b>.
    const struct {
        const char* destination;
        const char* record;  // beside Setup.exe; none when the name is refused
        const char16_t* refusedName;
    } cases[] = {
        {"$PLUGIN_MCP$\\x/../../victim.mcpXXX", "victim.ini", nullptr},
        {"$PLUGIN_MCP$\\Tools/MyPlugin.mcpXXX", "MyPlugin.ini", nullptr},
        {"$PLUGIN_MCP$\\x/...mcpXXX", nullptr, u".."},
        {"$PLUGIN_MCP$\\NUL.mcpXXX", nullptr, u"NUL"},
        {"$PLUGIN_MCP$\\com1.txt.mcpXXX", nullptr, u"com1.txt"},
        {"$PLUGIN_MCP$\\a<b>.mcpXXX", nullptr, u"a<b>"},
    };
    InstallIde("Kalvex");
    // Where "x/../../victim" would have put the record: two folders up.
    WriteWholeFile(scratch.Host("victim.ini"), "the user's file");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        // Each case runs in a fresh application, and dist is cleared of the previous case's
        // record.
        NewApplication();
        std::filesystem::remove_all(scratch.Host("dist"));
        auto files = PluginPackage();
        files[0].Content = "InstallType=0\r\n[FILES]\r\nFILE_1.PKG=$PLUGIN$\\MyPlugin.dll\r\nFILE_4.PKG=" +
                           std::string(c.destination) + "\r\n";
        Start(files);
        InstallAndWait();
        EXPECT_EQ(form->lblCompleteMessage->Caption(),
                  u"The package files for the Kalvex IDE have been successfully installed onto your machine");
        if (c.record) {
            EXPECT_EQ(form->ExitCode(), installer::TSetupExit::seInstalled);
            EXPECT_TRUE(User().Dialogs.empty());
            EXPECT_TRUE(std::filesystem::exists(scratch.Host("dist") / c.record));
            EXPECT_TRUE(std::filesystem::exists(IdePath("Kalvex", "Plugin/Uninstall") / c.record));
        } else {
            EXPECT_EQ(form->ExitCode(), installer::TSetupExit::seNoUninstallRecord);
            const headless::TDialogRecord box = OnlyDialog();
            EXPECT_EQ(box.Kind, dkPlainMessageBox);
            EXPECT_EQ(box.Text, u"No uninstall record was left: the package's name \"" + std::u16string(c.refusedName) +
                                    u"\" cannot be used as a file name.");
            EXPECT_EQ(box.Caption, u"ERROR");
            // Only Setup.exe remains in dist, so no record file of any name was written.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Host("dist")), {}), 1)
                << "only Setup.exe";
        }
        // No case, refused or not, touches the file two folders up.
        EXPECT_EQ(ReadWholeFile(scratch.Host("victim.ini")), "the user's file");
        // Restores the starting current folder and removes both Uninstall folders so that the next
        // case starts as this one did.
        std::filesystem::current_path(startFolder);
        std::filesystem::remove_all(IdePath("Kalvex", "Plugin/Uninstall"));
        std::filesystem::remove_all(IdePath("Kalvex", "PluginMCP/Uninstall"));
    }
}

// "\Tools\x.dll" is a folder on the current drive, which is the drive of
// Setup.exe's folder during the run.
TEST_F(InstallerSession, DestinationRootedOnTheCurrentDriveIsInstalled) {
    InstallIde("Kalvex");
    const std::u16string rooted = (scratch / "Kalvex/Rooted/Deep/").substr(2);
    ASSERT_TRUE(rooted.starts_with(u"\\")) << ToUtf8(rooted);
    auto files = LibraryPackage();
    files[0].Content += "FILE_4.PKG=" + ToUtf8(rooted) + "x.dll\r\n";
    files.push_back({"FILE_4.PKG", "rooted"});
    Start(files);
    InstallAndWait();
    EXPECT_TRUE(User().Dialogs.empty());
    // The rooted line installs without a box into the scratch folder, and the run completes.
    EXPECT_EQ(ReadWholeFile(IdePath("Kalvex", "Rooted/Deep/x.dll")), "rooted");
    EXPECT_EQ(form->lblHeaderInstallComplete->Caption(), u"Installation Complete");
}
