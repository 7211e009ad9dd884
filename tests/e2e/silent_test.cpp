// Setup.exe's command line, run end to end on the headless backend: a
// silent install (/S) shows nothing, installs for the IDE the window would
// preselect or /IDE= names, ends every stop with its exit code and a log
// line; /? and a bad switch show the switches.
#include "tests/support/installer_session.h"

#include "installer/ExtractPayload.h"
#include "installer/SetupRun.h"
#include "platform/SingleRun.h"

#include <algorithm>
#include <filesystem>
#include <optional>

using namespace orvik;
using namespace orvik::e2e;

namespace {

class SilentSetup : public InstallerSession {
protected:
    int Run(const std::vector<std::u16string>& arguments) {
        ui->App().SetTitle(u"Orvik Packer");  // as the program entry sets it
        return installer::RunSetup(ui->App(), arguments, (scratch / "dist/Setup.exe"));
    }
    // /S with a log; the log's text in `log`.
    int RunSilent(std::vector<std::u16string> arguments = {}) {
        arguments.insert(arguments.begin(), {u"/S", u"/LOG=" + (scratch / "setup.log")});
        const int code = Run(arguments);
        log = test::ReadWholeFile(scratch.Host("setup.log"));
        return code;
    }
    void ExpectLogged(const std::string& text) { EXPECT_NE(log.find(text), std::string::npos) << log; }
    // A fresh run with only these IDEs installed (an IDE whose folders are
    // gone counts as not installed) and this package (none: nothing
    // appended to the stub).
    void Prepare(const std::vector<std::string>& ides, const std::vector<TPackageFile>& package) {
        std::filesystem::remove_all(scratch.Host("Kalvex"));
        std::filesystem::remove_all(scratch.Host("Nimbra"));
        for (const std::string& ide : ides)
            InstallIde(ide);
        NewApplication();
        std::string stub = test::MinimalPeImage();
        stub.resize(4096, '\0');
        WriteSetupExe(package.empty() ? test::ToBytes(stub) : SetupExeBytes(package));
    }
    bool Installed(const std::string& ide) {
        return std::filesystem::exists(IdePath(ide, "LibraryUser/Graphics/Example.pbp"));
    }

    std::string log;
};

TEST_F(SilentSetup, InstallsForThePreselectedIdeOrTheOneNamedWithoutAnyWindow) {
    struct Case {
        const char* name;
        std::vector<std::string> ides;
        std::vector<std::u16string> switches;
        std::string installedFor, otherIde, ideWord;
    } cases[] = {
        {"both IDEs: the first", {"Kalvex", "Nimbra"}, {}, "Kalvex", "Nimbra", "Kalvex"},
        {"only the second", {"Nimbra"}, {}, "Nimbra", "Kalvex", "Nimbra18"},
        {"both, the second named", {"Kalvex", "Nimbra"}, {u"-ide=nimbra"}, "Nimbra", "Kalvex", "Nimbra18"},
        {"both, the first named", {"Kalvex", "Nimbra"}, {u"/IDE=Kalvex"}, "Kalvex", "Nimbra", "Kalvex"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(c.ides, LibraryPackage());
        EXPECT_EQ(RunSilent(c.switches), 0) << log;
        EXPECT_TRUE(Installed(c.installedFor));
        EXPECT_FALSE(Installed(c.otherIde));
        EXPECT_TRUE(std::filesystem::exists(IdePath(c.installedFor, "Plugin/Uninstall/.ini")));
        EXPECT_TRUE(User().Dialogs.empty());
        EXPECT_EQ(ui->App().MainForm(), nullptr) << "a silent run makes no window";
        ExpectLogged("Installing for the " + c.ideWord + " IDE");
        ExpectLogged("Copied ");
        ExpectLogged("3 of 3 destinations exist");
        ExpectLogged("Uninstall record written");
        ExpectLogged("Exit code 0");
    }
}

// Every condition that shows a box in the window ends a silent run with
// its own code, says why in the log, and shows nothing.
TEST_F(SilentSetup, EachStopEndsWithItsExitCodeAndLogLine) {
    const std::string library = LibraryPackage()[0].Content;
    struct Case {
        const char* name;
        std::vector<std::string> ides;
        std::vector<TPackageFile> package;  // empty: nothing appended
        std::vector<std::u16string> switches;
        int code;
        const char* logged;
    } cases[] = {
        {"neither IDE", {}, LibraryPackage(), {}, 2001, "Not Installed"},
        {"nothing appended", {"Kalvex"}, {}, {}, 1619, "Extract error"},
        {"no script", {"Kalvex"}, {{"FILE_1.PKG", "x"}}, {}, 1620, "FILE INI ERROR"},
        {"no files", {"Kalvex"}, {{"setup.ini", "Title=Empty\r\n[FILES]\r\n", false}}, {}, 2004, "FILE COUNT ERROR"},
        {"named IDE missing",
         {"Kalvex"},
         LibraryPackage(),
         {u"/IDE=Nimbra"},
         2002,
         "The Nimbra18 IDE asked for by /IDE= is not installed"},
        {"package for a missing IDE",
         {"Kalvex"},
         LibraryPackage("InstallTo=1"),
         {},
         2003,
         "The IDE this package is made for is not installed"},
        {"named IDE excluded by the package",
         {"Kalvex", "Nimbra"},
         LibraryPackage("InstallTo=1"),
         {u"/IDE=Kalvex"},
         2003,
         "This package is not made for the Kalvex IDE"},
        {"package file missing",
         {"Kalvex"},
         {{"setup.ini", library, false}, {"FILE_1.PKG", "a"}, {"FILE_2.PKG", "b"}},
         {},
         2006,
         "Package file missing: "},
        {"unknown shorthand",
         {"Kalvex"},
         {{"setup.ini", "Title=T\r\nInstallType=1\r\n[FILES]\r\nFILE_1.PKG=$NOWHERE$\\x.txt\r\n", false},
          {"FILE_1.PKG", "x"}},
         {},
         2007,
         "Unknown shorthand in $NOWHERE$\\x.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(c.ides, c.package);
        EXPECT_EQ(RunSilent(c.switches), c.code) << log;
        ExpectLogged(c.logged);
        ExpectLogged("Exit code " + std::to_string(c.code));
        EXPECT_TRUE(User().Dialogs.empty());
        EXPECT_FALSE(Installed("Kalvex"));
        EXPECT_FALSE(Installed("Nimbra"));
    }
}

// A damaged download installs nothing; the log names the entry and the
// archive's reason.
TEST_F(SilentSetup, DamagedPayloadEndsOn1619WithTheArchivesReasonAndInstallsNothing) {
    Prepare({"Kalvex"}, {});
    WriteSetupExe(DamagedSetupExeBytes(LibraryPackage(), "mmmend"));
    EXPECT_EQ(RunSilent(), 1619) << log;
    ExpectLogged("Not unpacked: FILE_2.PKG: Failed CRC Check");
    ExpectLogged("Extract error: The package is damaged: 1 of its files could not be unpacked.");
    ExpectLogged("Exit code 1619");
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Graphics")));
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("dist/.ini")));
    EXPECT_TRUE(User().Dialogs.empty());
}

// The unpack runs on two threads after the script, which share the entries
// out by name (FILE_4.PKG falls to the second, FILE_5.PKG to the first):
// damage on both sides is reported whole, in the entries' order, and the
// undamaged entries of both are unpacked.
TEST_F(SilentSetup, DamageOnBothUnpackThreadsIsReportedInEntryOrder) {
    std::string script = "[CONFIG]\r\nTitle=Eight\r\nInstallType=1\r\n[FILES]\r\n";
    std::vector<TPackageFile> package{{"setup.ini", "", false}};
    for (int i = 1; i <= 8; ++i) {
        const std::string name = "FILE_" + std::to_string(i) + ".PKG";
        script += name + "=$LIBRARY_USER$\\Eight\\" + std::to_string(i) + ".txt\r\n";
        package.push_back({name, "content of entry " + std::to_string(i) + " mark" + std::to_string(i)});
    }
    package[0].Content = script;
    test::Bytes bytes = SetupExeBytes(package);
    for (const std::string mark : {"mark5", "mark4"}) {
        const auto at = std::search(bytes.begin(), bytes.end(), mark.begin(), mark.end());
        ASSERT_NE(at, bytes.end());
        *at ^= 0x20;
    }
    Prepare({"Kalvex"}, {});
    WriteSetupExe(bytes);
    EXPECT_EQ(RunSilent(), 1619) << log;
    const size_t fourth = log.find("Not unpacked: FILE_4.PKG: Failed CRC Check");
    const size_t fifth = log.find("Not unpacked: FILE_5.PKG: Failed CRC Check");
    EXPECT_NE(fourth, std::string::npos) << log;
    EXPECT_NE(fifth, std::string::npos) << log;
    EXPECT_LT(fourth, fifth) << log;
    ExpectLogged("The package is damaged: 2 of its files could not be unpacked.");
    EXPECT_FALSE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser/Eight")));

    Prepare({"Kalvex"}, package);
    EXPECT_EQ(RunSilent(), 0) << log;
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(test::ReadWholeFile(IdePath("Kalvex", "LibraryUser/Eight/" + std::to_string(i) + ".txt")),
                  "content of entry " + std::to_string(i) + " mark" + std::to_string(i));
    }
}

// Entries of one name (in folders of their own, unpacked flat) end as the
// archive's later one: the two unpack threads must not both take a name
// (here the two of a name lie an odd number of entries apart).
TEST_F(SilentSetup, OfEntriesWithOneNameTheLaterIsInstalled) {
    std::vector<TPackageFile> package{{"setup.ini", "[CONFIG]\r\nTitle=Twice\r\nInstallType=1\r\n[FILES]\r\n", false}};
    for (int round = 1; round <= 2; ++round) {
        for (int i = 1; i <= 5; ++i) {
            const std::string name = "FILE_" + std::to_string(i) + ".PKG";
            if (round == 1)
                package[0].Content += name + "=$LIBRARY_USER$\\Twice\\" + std::to_string(i) + ".txt\r\n";
            package.push_back({"round" + std::to_string(round) + "/" + name, "round " + std::to_string(round)});
        }
    }
    Prepare({"Kalvex"}, package);
    EXPECT_EQ(RunSilent(), 0) << log;
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(test::ReadWholeFile(IdePath("Kalvex", "LibraryUser/Twice/" + std::to_string(i) + ".txt")), "round 2");
}

// Other tools may write setup.ini anywhere in the archive: it is unpacked
// first all the same, so that the unpack's watch, which names the package
// from it once an entry is done, never reads it half-written.
TEST_F(SilentSetup, ScriptAnywhereInTheArchiveIsUnpackedFirst) {
    std::vector<TPackageFile> package;
    std::string script = "[CONFIG]\r\nTitle=Script Last\r\nInstallType=1\r\n[FILES]\r\n";
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "FILE_" + std::to_string(i) + ".PKG";
        script += name + "=$LIBRARY_USER$\\Last\\" + std::to_string(i) + ".txt\r\n";
        package.push_back({name, std::string(size_t(10'000 * i), char('a' + i))});
    }
    script += std::string(200'000, ';');
    package.push_back({"setup.ini", script, false});
    Prepare({"Kalvex"}, package);
    WriteSetupExe(SetupExeBytes(package));
    std::filesystem::create_directories(scratch.Host("unpacked"));
    std::optional<uintmax_t> scriptSize;
    const installer::TUnpackReport report = installer::ExtractPayload(
        scratch / "dist/Setup.exe", scratch / "unpacked/", [&](const installer::TUnpackProgress& progress) {
            if (progress.Done > 0 && !scriptSize) {
                std::error_code error;
                scriptSize = std::filesystem::file_size(scratch.Host("unpacked/setup.ini"), error);
            }
            return true;
        });
    EXPECT_TRUE(report.EntryErrors.empty());
    EXPECT_EQ(scriptSize, script.size()) << "setup.ini when the first entry is done";
    EXPECT_EQ(report.Unpacked.size(), 7u);

    EXPECT_EQ(RunSilent(), 0) << log;
    ExpectLogged("Script: \"Script Last\", 6 files");
    EXPECT_EQ(test::ReadWholeFile(IdePath("Kalvex", "LibraryUser/Last/6.txt")), std::string(60'000, 'g'));
}

// A record saved nowhere fails a silent run too, with the window's code.
TEST_F(SilentSetup, RecordLeftNowhereEndsOn2010AndRecordInTheIdeOnlyOn0) {
    Prepare({"Kalvex"}, LibraryPackage());
    std::filesystem::create_directories(scratch.Host("dist/.ini"));
    EXPECT_EQ(RunSilent(), 0) << log;
    ExpectLogged("The uninstall record could not be saved beside Setup.exe: ");
    ExpectLogged("Uninstall record written: " + ToUtf8(scratch / "Kalvex/Plugin/Uninstall/.ini"));

    Prepare({"Kalvex"}, LibraryPackage());
    test::WriteWholeFile(IdePath("Kalvex", "Plugin/Uninstall"), "a file where the record's folder must go");
    EXPECT_EQ(RunSilent(), 2010) << log;
    ExpectLogged("No uninstall record was left in the IDE's folder");
    EXPECT_TRUE(Installed("Kalvex"));
    EXPECT_TRUE(User().Dialogs.empty());
}

// One run per package file: a second launch, silent or not, ends on 1618 at
// once and touches nothing; once the first has ended, a run goes ahead.
TEST_F(SilentSetup, SecondRunOfTheSamePackageEndsOn1618) {
    Prepare({"Kalvex"}, LibraryPackage());
    {
        const TSingleRun first(installer::SingleRunName(scratch / "dist/Setup.exe"));
        ASSERT_TRUE(first.First());
        EXPECT_EQ(RunSilent(), 1618) << log;
        ExpectLogged("Another run of " + ToUtf8(scratch / "dist/Setup.exe") + " is in progress");
        EXPECT_EQ(Run({}), 1618);
        EXPECT_EQ(ui->App().MainForm(), nullptr) << "no second window";
        EXPECT_TRUE(User().Dialogs.empty());
        EXPECT_FALSE(Installed("Kalvex"));
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Host("temp")))
            EXPECT_FALSE(entry.is_directory()) << "nothing unpacked: " << entry.path();
    }
    EXPECT_EQ(RunSilent(), 0) << log;
    EXPECT_TRUE(Installed("Kalvex"));
}

// A destination that exists is kept, as in the window, and the install
// counts; a folder that cannot be made fails it.
TEST_F(SilentSetup, KeptDestinationsCountAndAFolderThatCannotBeMadeFails) {
    InstallIde("Kalvex");
    std::filesystem::create_directories(IdePath("Kalvex", "LibraryUser/Graphics"));
    test::WriteWholeFile(IdePath("Kalvex", "LibraryUser/Graphics/Example.mcd"), "the user's own");
    WriteSetupExe(SetupExeBytes(LibraryPackage()));
    EXPECT_EQ(RunSilent(), 0) << log;
    EXPECT_EQ(test::ReadWholeFile(IdePath("Kalvex", "LibraryUser/Graphics/Example.mcd")), "the user's own");
    ExpectLogged("Example.mcd: it exists already");

    // Without its list the package counts as not installed, so the run
    // copies again rather than find the same version there.
    std::filesystem::remove_all(IdePath("Kalvex", "LibraryUser/Graphics"));
    std::filesystem::remove_all(IdePath("Kalvex", "Plugin/Uninstall"));
    test::WriteWholeFile(IdePath("Kalvex", "LibraryUser/Graphics"), "a file where the folder goes");
    NewApplication();
    EXPECT_EQ(RunSilent(), 1603) << log;
    ExpectLogged("Unable to create the destination folder");
    EXPECT_TRUE(User().Dialogs.empty());
}

// What the window would show in its error report ends a silent run too.
TEST_F(SilentSetup, AnUnexpectedErrorIsLoggedWithItsText) {
    InstallIde("Kalvex");
    registry.SetDword("Kalvex", "Plugin", 7);
    WriteSetupExe(SetupExeBytes(LibraryPackage()));
    EXPECT_EQ(RunSilent(), 2008) << log;
    ExpectLogged("Unexpected error: Invalid data type for 'Plugin'");
    EXPECT_TRUE(User().Dialogs.empty());
}

// Without /S the window's exit code follows the same table, and closing it
// before the install completed is 1602: a script that runs Setup.exe
// without switches no longer sees success where there was none.
TEST_F(SilentSetup, TheWindowsExitCodeSaysHowItsRunEnded) {
    const std::string library = LibraryPackage()[0].Content;
    struct Case {
        const char* name;
        std::vector<std::string> ides;
        std::vector<TPackageFile> package;
        bool install;  // the user presses "Start Installation" before closing
        int code;
    } cases[] = {
        {"closed without installing", {"Kalvex"}, LibraryPackage(), false, 1602},
        {"installed, then closed", {"Kalvex"}, LibraryPackage(), true, 0},
        {"start-up stop", {}, LibraryPackage(), false, 2001},
        {"package for a missing IDE", {"Kalvex"}, LibraryPackage("InstallTo=1"), true, 2003},
        {"package file missing",
         {"Kalvex"},
         {{"setup.ini", library, false}, {"FILE_1.PKG", "a"}, {"FILE_2.PKG", "b"}},
         true,
         2006},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(c.ides, c.package);
        int step = 0;
        User().OnIdle = [&] {
            auto* window = dynamic_cast<TFormSetup*>(ui->App().MainForm());
            if (step++ == 0 && c.install)
                User().Click(*window->butInstall);
            else
                User().RequestClose(*window);
            User().AdvanceTime(1000);
            return step < 3;
        };
        EXPECT_EQ(Run({u"/LOG=" + (scratch / "setup.log")}), c.code);
        EXPECT_NE(test::ReadWholeFile(scratch.Host("setup.log")).find("Exit code " + std::to_string(c.code)),
                  std::string::npos);
    }
}

TEST_F(SilentSetup, TheSwitchesBoxListsSwitchesAndCodesAndABadSwitchShowsIt) {
    WriteSetupExe(SetupExeBytes(LibraryPackage()));
    EXPECT_EQ(Run({u"/?"}), 0);
    ASSERT_EQ(User().Dialogs.size(), 1u);
    for (const char* text : {"/S, /SILENT or /VERYSILENT", "/IDE=Kalvex", "/IDE=Nimbra", "/LOG=file",
                             "/SUPPRESSMSGBOXES", "/NORESTART", "1602", "1603", "1619", "2008"})
        EXPECT_NE(ToUtf8(User().Dialogs[0].Text).find(text), std::string::npos) << text;
    EXPECT_EQ(User().Dialogs[0].Caption, u"Orvik Packer");

    NewApplication();
    EXPECT_EQ(Run({u"/Q"}), 1639);
    ASSERT_EQ(User().Dialogs.size(), 1u);
    EXPECT_NE(ToUtf8(User().Dialogs[0].Text).find("\"/Q\""), std::string::npos);
    EXPECT_NE(ToUtf8(User().Dialogs[0].Text).find("/S, /SILENT or /VERYSILENT"), std::string::npos);

    // A silent run's bad switch shows nothing and installs nothing.
    NewApplication();
    InstallIde("Kalvex");
    EXPECT_EQ(Run({u"/S", u"/IDE=Other"}), 1639);
    EXPECT_TRUE(User().Dialogs.empty());
    EXPECT_FALSE(Installed("Kalvex"));
}

// What packagers try first: /VERYSILENT is /S, /SUPPRESSMSGBOXES and
// /NORESTART are taken, a command line that asks for silence never gets a
// box, /LOG= is written also for a refused command line, and a repeated
// switch is refused rather than silently overriding the first.
TEST_F(SilentSetup, PackagersCommandLinesAreTakenOrRefusedWithoutABoxWhenSilent) {
    Prepare({"Kalvex", "Nimbra"}, LibraryPackage());
    EXPECT_EQ(RunSilent({u"/VERYSILENT", u"/SUPPRESSMSGBOXES", u"/NORESTART"}), 0) << log;
    EXPECT_TRUE(Installed("Kalvex"));
    EXPECT_TRUE(User().Dialogs.empty());
    EXPECT_EQ(ui->App().MainForm(), nullptr);

    Prepare({"Kalvex"}, LibraryPackage());
    EXPECT_EQ(Run({u"/S", u"/?"}), 0);
    EXPECT_TRUE(User().Dialogs.empty());
    EXPECT_FALSE(Installed("Kalvex"));

    Prepare({"Kalvex"}, LibraryPackage());
    EXPECT_EQ(Run({u"/Q", u"/SUPPRESSMSGBOXES"}), 1639);
    EXPECT_TRUE(User().Dialogs.empty());

    Prepare({"Kalvex"}, LibraryPackage());
    EXPECT_EQ(Run({u"/Q", u"/LOG=" + (scratch / "refused.log")}), 1639);
    EXPECT_EQ(User().Dialogs.size(), 1u) << "no silence asked: the switches are shown";
    const std::string refused = test::ReadWholeFile(scratch.Host("refused.log"));
    EXPECT_NE(refused.find("Setup.exe cannot take \"/Q\""), std::string::npos) << refused;
    EXPECT_NE(refused.find("Exit code 1639"), std::string::npos) << refused;

    Prepare({"Kalvex", "Nimbra"}, LibraryPackage());
    EXPECT_EQ(RunSilent({u"/IDE=Kalvex", u"/IDE=Nimbra"}), 1639) << log;
    ExpectLogged("each switch may be given once");
    EXPECT_FALSE(Installed("Kalvex"));
    EXPECT_FALSE(Installed("Nimbra"));
}

}  // namespace
