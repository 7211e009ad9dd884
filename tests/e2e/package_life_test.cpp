// A package's life after its install, end to end on the headless backend:
// its own list of what the install made, its entry in Windows' list of
// programs, removal with /UNINSTALL= and an upgrade to a newer version.
#include "tests/support/installer_session.h"

#include "installer/SetupRun.h"
#include "platform/Registry.h"

using namespace orvik;
using namespace orvik::e2e;
using orvik::test::ReadWholeFile;
using orvik::test::WriteWholeFile;

namespace {

// The package's entry in Windows' list of programs, under the current user's hive. Once the
// uninstall has run, it reads back as empty.
const std::u16string kAppsKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvik.Example.Graphics";

// The library package at a version, with these files under
// $LIBRARY_USER$\Graphics\ (name, content).
std::vector<TPackageFile> GraphicsPackage(const std::string& version,
                                          const std::vector<std::pair<std::string, std::string>>& files) {
    // Builds the script with CRLF line ends. For files {{"a.h","x"}} the [FILES] section holds
    // "FILE_1.PKG=$LIBRARY_USER$\Graphics\a.h", and FILE_1.PKG carries "x".
    std::string script = "[CONFIG]\r\nversion=" + version +
                         "\r\nTitle=Example Graphics\r\nAppId=Example.Graphics\r\nInstallTo=2\r\nInstallType=1\r\n"
                         "[FILES]\r\n";
    // setup.ini goes first with empty content. Its script is filled in only after the loop has
    // appended every FILES line.
    std::vector<TPackageFile> package{{"setup.ini", "", false}};
    for (size_t i = 0; i < files.size(); ++i) {
        // Keys count from 1, so the i-th file is FILE_(i+1).PKG.
        const std::string key = "FILE_" + std::to_string(i + 1) + ".PKG";
        script += key + "=$LIBRARY_USER$\\Graphics\\" + files[i].first + "\r\n";
        package.push_back({key, files[i].second});
    }
    package[0].Content = script;
    return package;
}

class PackageLife : public InstallerSession {
protected:
    void SetUp() override {
        InstallerSession::SetUp();
        InstallIde("Kalvex");
    }
    // Setup.exe (or the uninstaller) with these switches and a log; the
    // log's text in `log`.
    int Run(const std::string& program, std::vector<std::u16string> arguments, std::deque<int> answers = {}) {
        // Each run starts on a fresh application, and a queued answer is consumed by a dialog that
        // asks.
        NewApplication();
        User().Answers = std::move(answers);
        ui->App().SetTitle(u"Orvik Packer");
        // Removing the old log ensures that `log` holds only this run's text.
        std::filesystem::remove(scratch.Host("setup.log"));
        arguments.push_back(u"/LOG=" + (scratch / "setup.log"));
        // The installer's exit code is the result. 0 is success, and the tests also expect 1602
        // when the user declines and 1605 when nothing is installed under the name.
        const int code = installer::RunSetup(ui->App(), arguments, FromHostPath(program));
        // Restores the current folder so that later runs and tests start from the same place.
        std::filesystem::current_path(startFolder);
        log = ReadWholeFile(scratch.Host("setup.log"));
        return code;
    }
    // By default the install runs silent with /S, so no dialogs need answers.
    int Install(const std::vector<TPackageFile>& package, std::vector<std::u16string> arguments = {u"/S"}) {
        WriteSetupExe(SetupExeBytes(package));
        return Run(scratch.Host("dist/Setup.exe").string(), arguments);
    }
    std::filesystem::path Graphics(const std::string& name) {
        return IdePath("Kalvex", "LibraryUser/Graphics/" + name);
    }
    std::filesystem::path Uninstall(const std::string& name) { return IdePath("Kalvex", "Plugin/Uninstall/" + name); }
    std::string List() { return ReadWholeFile(Uninstall("Example.Graphics.files")); }
    void ExpectLogged(const std::string& text) { EXPECT_NE(log.find(text), std::string::npos) << log; }
    // The expected list entry for one installed file is its size, its CRC-32 as eight hex digits,
    // then its full path. For "header" that gives "File=6 <crc> <path>\r\n".
    std::string Line(const std::string& name, const std::string& content) {
        return ToUtf8(Format(u"File=%d %.8x ", {content.size(), test::Crc32Of(content)})) +
               ToUtf8(scratch / ("Kalvex/LibraryUser/Graphics/" + name)) + "\r\n";
    }

    std::string log;
};

TEST_F(PackageLife, TheInstallListsWhatItMadeAndRegistersThePackage) {
    // A file that was there before is kept and is not the package's.
    std::filesystem::create_directories(Graphics(""));
    // b.c exists before the install, so it must be kept as it is and left out of the list.
    WriteWholeFile(Graphics("b.c"), "the user's own");
    ASSERT_EQ(Install(GraphicsPackage("2.1", {{"a.h", "header"}, {"b.c", "code"}, {"Docs\\c.txt", "text"}})), 0) << log;

    const std::u16string kalvex = scratch / "Kalvex/";
    // The list starts with a UTF-8 byte order mark. Folder names only Docs, because Graphics was
    // already there before the install. There are File lines for a.h and Docs\c.txt but none for
    // the pre-existing b.c.
    EXPECT_EQ(List(),
              "\xEF\xBB\xBFOrvik Packer installed files\r\nIdentity=Example.Graphics\r\nTitle=Example Graphics\r\n"
              "Version=2.1\r\nIde=Kalvex\r\nUninstaller=" +
                  ToUtf8(kalvex) + "Plugin\\Uninstall\\setup.exe\r\nFolder=" + ToUtf8(kalvex) +
                  "LibraryUser\\Graphics\\Docs\r\n" + Line("a.h", "header") + Line("Docs\\c.txt", "text"));
    EXPECT_EQ(ReadWholeFile(Graphics("b.c")), "the user's own");
    // The uninstaller is the program without its payload.
    const std::string setupExe = ReadWholeFile(scratch.Host("dist/Setup.exe"));
    // The uninstaller copy is the first 2048 bytes of Setup.exe.
    EXPECT_EQ(ReadWholeFile(Uninstall("setup.exe")), setupExe.substr(0, 2048));

    // The uninstaller's path is quoted, so the command still works when the path holds spaces. The
    // quiet form only adds /S.
    const std::u16string uninstaller = u"\"" + kalvex + u"Plugin\\Uninstall\\setup.exe\" /UNINSTALL=Example.Graphics";
    const std::pair<const char16_t*, std::u16string> values[] = {
        {u"DisplayName", u"Example Graphics"},
        {u"DisplayVersion", u"2.1"},
        {u"InstallLocation", kalvex + u"LibraryUser\\Graphics\\"},
        {u"UninstallString", uninstaller},
        {u"QuietUninstallString", uninstaller + u" /S"},
        {u"DisplayIcon", kalvex + u"Plugin\\Uninstall\\setup.exe"},
    };
    for (const auto& [name, value] : values)
        EXPECT_EQ(ToUtf8(ReadCurrentUserString(kAppsKey, name)), ToUtf8(value)) << ToUtf8(name);
}

TEST_F(PackageLife, UninstallRemovesWhatTheInstallMadeAndKeepsWhatTheUserChanged) {
    std::filesystem::create_directories(Graphics(""));
    WriteWholeFile(Graphics("mine.txt"), "there before");
    ASSERT_EQ(Install(GraphicsPackage("1", {{"a.h", "header"}, {"b.c", "code"}, {"Docs\\c.txt", "text"}})), 0) << log;
    // After the change, b.c no longer matches the size and CRC in the list, so the uninstall keeps
    // it.
    WriteWholeFile(Graphics("b.c"), "changed by the user");
    const std::string uninstaller = Uninstall("setup.exe").string();

    ASSERT_EQ(Run(uninstaller, {u"/UNINSTALL=Example.Graphics", u"/S"}), 0) << log;
    EXPECT_FALSE(std::filesystem::exists(Graphics("a.h")));
    // Docs was made by the install and is empty once c.txt goes, so it goes too.
    EXPECT_FALSE(std::filesystem::exists(Graphics("Docs")));
    EXPECT_EQ(ReadWholeFile(Graphics("b.c")), "changed by the user");
    // mine.txt was never in the list, so the uninstall leaves it untouched.
    EXPECT_EQ(ReadWholeFile(Graphics("mine.txt")), "there before");
    ExpectLogged("Kept " + ToUtf8(scratch / "Kalvex/LibraryUser/Graphics/b.c"));
    EXPECT_FALSE(std::filesystem::exists(Uninstall("Example.Graphics.files")));
    // Every library package's record is ".ini": it is no one package's to remove.
    EXPECT_TRUE(std::filesystem::exists(Uninstall(".ini")));
    EXPECT_EQ(ReadCurrentUserString(kAppsKey, u"DisplayName"), u"");

    // Once more: nothing is installed under that name.
    EXPECT_EQ(Run(uninstaller, {u"/UNINSTALL=Example.Graphics", u"/S"}), 1605);
    ExpectLogged("Nothing is installed under the name \"Example.Graphics\"");
}

TEST_F(PackageLife, TheWindowAsksBeforeRemovingAndEmptyFoldersGo) {
    ASSERT_EQ(Install(GraphicsPackage("1", {{"a.h", "header"}})), 0) << log;
    const std::string uninstaller = Uninstall("setup.exe").string();
    // Answering No returns 1602 and removes nothing. The one dialog shown names the file that
    // would go.
    EXPECT_EQ(Run(uninstaller, {u"/UNINSTALL=Example.Graphics"}, {kIdNo}), 1602);
    EXPECT_TRUE(std::filesystem::exists(Graphics("a.h")));
    ASSERT_EQ(User().Dialogs.size(), 1u);
    EXPECT_NE(User().Dialogs[0].Text.find(scratch / "Kalvex/LibraryUser/Graphics/a.h"), std::u16string::npos);

    // Answering Yes removes the file, and a second dialog confirms the removal.
    EXPECT_EQ(Run(uninstaller, {u"/UNINSTALL=Example.Graphics"}, {kIdYes}), 0);
    ASSERT_EQ(User().Dialogs.size(), 2u);
    EXPECT_EQ(User().Dialogs[1].Text, u"Example Graphics (version 1, Kalvex IDE) was removed.");
    // Graphics is left empty and is removed, while LibraryUser, which the install did not make,
    // stays.
    EXPECT_FALSE(std::filesystem::exists(Graphics("")));
    EXPECT_TRUE(std::filesystem::exists(IdePath("Kalvex", "LibraryUser")));
}

TEST_F(PackageLife, UpgradeReplacesRemovesAndKeepsWhatTheUserChanged) {
    ASSERT_EQ(Install(GraphicsPackage("1", {{"a.h", "v1 header"}, {"b.c", "v1 code"}, {"Old\\old.txt", "old"}})), 0);
    // The user's change makes b.c differ from version 1's record, so the upgrade must not
    // overwrite it.
    WriteWholeFile(Graphics("b.c"), "changed by the user");

    ASSERT_EQ(Install(GraphicsPackage("2", {{"a.h", "v2 header"}, {"b.c", "v2 code"}, {"new.txt", "new"}})), 0) << log;
    ExpectLogged("Upgrade from version 1 to 2");
    EXPECT_EQ(ReadWholeFile(Graphics("a.h")), "v2 header");
    EXPECT_EQ(ReadWholeFile(Graphics("new.txt")), "new");
    EXPECT_EQ(ReadWholeFile(Graphics("b.c")), "changed by the user");
    ExpectLogged("Kept " + ToUtf8(scratch / "Kalvex/LibraryUser/Graphics/b.c"));
    // Old is absent from version 2 and was the package's own, so it goes with its file.
    EXPECT_FALSE(std::filesystem::exists(Graphics("Old")));
    EXPECT_NE(List().find("Version=2\r\n"), std::string::npos);
    // The kept b.c is no longer the package's, so it drops out of the new list.
    EXPECT_EQ(List().find("b.c"), std::string::npos);
    EXPECT_EQ(ReadCurrentUserString(kAppsKey, u"DisplayVersion"), u"2");

    // The same version again changes nothing unless /REINSTALL asks.
    WriteWholeFile(Graphics("a.h"), "v2 header");
    // a.h is restored to its listed content so it counts as unchanged. new.txt is removed so that
    // its absence proves the same-version install did nothing.
    std::filesystem::remove(Graphics("new.txt"));
    EXPECT_EQ(Install(GraphicsPackage("2", {{"a.h", "v2 header"}, {"new.txt", "new"}})), 0);
    ExpectLogged("Version 2 of Example Graphics is already installed");
    EXPECT_FALSE(std::filesystem::exists(Graphics("new.txt")));
    // /REINSTALL installs even the lower version 1.9.
    EXPECT_EQ(Install(GraphicsPackage("1.9", {{"new.txt", "new"}}), {u"/S", u"/REINSTALL"}), 0) << log;
    EXPECT_TRUE(std::filesystem::exists(Graphics("new.txt")));
    // a.h goes because it matched its record and is not in the reinstalled package.
    EXPECT_FALSE(std::filesystem::exists(Graphics("a.h")));
}

// The completion panel names both versions when the install replaced an earlier one.
TEST_F(PackageLife, TheWindowSaysItWasAnUpgrade) {
    ASSERT_EQ(Install(GraphicsPackage("1", {{"a.h", "v1"}})), 0);
    NewApplication();
    Start(GraphicsPackage("2", {{"a.h", "v2"}}));
    InstallAndWait();
    EXPECT_EQ(form->lblCompleteMessage->Caption(),
              u"The package files for the Kalvex IDE have been successfully installed onto your machine: upgrade from "
              u"version 1 to 2");
}

}  // namespace
