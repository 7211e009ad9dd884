// "Start Application..." and the ways out of the completion panel.
#include "tests/support/installer_session.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace orvik;
using namespace orvik::e2e;

#ifndef _WIN32
namespace {

// Polls up to 200 times with a 10 ms sleep between checks, so it waits about two seconds at most
// for the started program to leave its file. It answers with one last check, so a file that
// appears during the final sleep still counts.
bool WaitForFile(const std::filesystem::path& path) {
    for (int i = 0; i < 200 && !std::filesystem::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(path);
}

}  // namespace
#endif

// Every full-path form Windows takes for the IDE's registered folder: with
// backslashes, with slashes, and rooted on the current drive.
TEST_F(InstallerSession, StartApplicationRunsTheChosenIdeAndEnds) {
#ifdef _WIN32
    // The IDE program here is a shell script, which Windows cannot start as an .exe.
    GTEST_SKIP() << "needs a program to start; the Wine scenarios start a real IDE stand-in";
#else
    // Both IDEs are installed, but only Kalvex's program writes the marker file. The marker
    // appearing therefore proves that the chosen IDE's program was the one started.
    InstallIde("Kalvex");
    InstallIde("Nimbra");
    const std::filesystem::path started = scratch.Host("started");
    const std::filesystem::path ide = IdePath("Kalvex", "IDE/KalvexIDE.exe");
    // Written aside and renamed, so that the file is whole once it exists.
    orvik::test::WriteWholeFile(ide, "#!/bin/sh\necho kalvex > '" + started.string() + ".part' && mv '" +
                                         started.string() + ".part' '" + started.string() + "'\n");
    // The script must be executable. Without owner rights to run it, the start fails and no marker
    // appears.
    std::filesystem::permissions(ide, std::filesystem::perms::owner_all);
    orvik::test::WriteWholeFile(IdePath("Nimbra", "IDE/NimbraIDE.exe"), "not to be started");
    // The folder comes back with backslashes, as the replace on the next lines assumes.
    const std::u16string folder = scratch / "Kalvex/IDE";
    std::u16string slashed = folder;
    std::replace(slashed.begin(), slashed.end(), u'\\', u'/');
    // The third form drops the first two characters, the drive and its colon, so "C:\s\Kalvex\IDE"
    // becomes "\s\Kalvex\IDE".
    for (const std::u16string& registered : {folder, slashed, folder.substr(2)}) {
        SCOPED_TRACE(ToUtf8(registered));
        // The previous round ended the program, so each round needs a fresh application and
        // window.
        NewApplication();
        // Each round installs afresh (the same version again would change nothing).
        std::filesystem::remove_all(IdePath("Kalvex", "Plugin/Uninstall"));
        // Set before Start, so that the installer reads this form of the folder when it looks up
        // the IDE.
        registry.SetText("Kalvex", "IDE", registered);
        Start(LibraryPackage());
        InstallAndWait();
        ASSERT_TRUE(form->pnlInstallComplete->Visible());
        ASSERT_TRUE(User().Click(*form->btnStartApplication));
        // A clean start shows no dialog, hides the window and ends the program.
        EXPECT_TRUE(User().Dialogs.empty());
        EXPECT_FALSE(form->Visible());
        EXPECT_TRUE(Ended());
        // The script runs on its own, so its marker may appear only after the click returns.
        ASSERT_TRUE(WaitForFile(started));
        EXPECT_EQ(orvik::test::ReadWholeFile(started), "kalvex\n");
        // Removed so that the next round's wait cannot be satisfied by this round's marker.
        std::filesystem::remove(started);
        std::filesystem::current_path(startFolder);
    }
#endif
}

// Only Nimbra is installed, and its program file is never written. Start Application therefore has
// nothing to run, and it still ends the program after the error.
TEST_F(InstallerSession, MissingIdeProgramIsReportedAndTheProgramEnds) {
    InstallIde("Nimbra");
    Start(LibraryPackage());
    InstallAndWait();
    ASSERT_TRUE(User().Click(*form->btnStartApplication));
    const headless::TDialogRecord dialog = OnlyDialog();
    EXPECT_EQ(dialog.Kind, dkMessageDlg);
    // The message gives the full path built from the registered folder and the program name.
    EXPECT_EQ(dialog.Text, u"Unable to locate IDE.exe !\r\nAt " + scratch / "Nimbra/IDE/" + u"NimbraIDE.exe");
    EXPECT_EQ(dialog.Caption, u"Error");
    EXPECT_TRUE(Ended());
}

TEST_F(InstallerSession, ProgramBesideTheInstallerIsNeverStarted) {
    // The IDE's folder is a relative registry value that exists only as
    // seen from the test's folder: the IDE counts as installed, but its
    // program is not looked for relative to the current folder.
    std::filesystem::create_directories(scratch.Host("dist/Rel"));
    orvik::test::WriteWholeFile(scratch.Host("dist/Rel/KalvexIDE.exe"), "#!/bin/sh\nexit 0\n");
    std::filesystem::current_path(scratch.Host("dist"));
    InstallIde("Kalvex");
    registry.SetText("Kalvex", "IDE", u"Rel");
    Start(LibraryPackage());
    // The option being checked shows that the relative folder still counts as an installed IDE.
    ASSERT_TRUE(form->radInstallTKE->Checked());
    InstallAndWait();
    ASSERT_TRUE(User().Click(*form->btnStartApplication));
    const headless::TDialogRecord dialog = OnlyDialog();
    EXPECT_EQ(dialog.Kind, dkMessageDlg);
    // The reported path is the relative value joined to the program name with a backslash, not
    // resolved against the current folder.
    EXPECT_EQ(dialog.Text, u"Unable to locate IDE.exe !\r\nAt Rel\\KalvexIDE.exe");
    EXPECT_TRUE(Ended());
}

// Each way is a close action. afterRun says whether an install runs first, so the completion panel
// is the one showing when the action happens.
TEST_F(InstallerSession, EveryCloseLeadsOut) {
    InstallIde("Kalvex");
    const struct {
        const char* way;
        std::function<void(TFormSetup&)> close;
        bool afterRun;
    } ways[] = {
        {"setup Close", [this](TFormSetup& f) { EXPECT_TRUE(User().Click(*f.butClose)); }, false},
        {"close box on setup", [this](TFormSetup& f) { User().RequestClose(f); }, false},
        {"completion Close", [this](TFormSetup& f) { EXPECT_TRUE(User().Click(*f.butCompleteClose)); }, true},
        {"click on the completion panel", [this](TFormSetup& f) { EXPECT_TRUE(User().Click(*f.pnlInstallComplete)); },
         true},
        {"close box on completion", [this](TFormSetup& f) { User().RequestClose(f); }, true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        NewApplication();
        Start(LibraryPackage());
        if (way.afterRun)
            InstallAndWait();
        way.close(*form);
        EXPECT_TRUE(Ended());
        // However the window closed, no install targets are left on the core.
        EXPECT_EQ(form->Core().Kalvex().Targets.Count(), 0);
        std::filesystem::current_path(startFolder);
        // Clears what the earlier install made, so the next round installs afresh instead of
        // finding the package already there.
        std::filesystem::remove_all(scratch.Host("Kalvex/LibraryUser/Graphics"));
        std::filesystem::remove_all(scratch.Host("Kalvex/Plugin/Uninstall"));
    }
}
