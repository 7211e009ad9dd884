// Nothing of the payload stays in the temporary folder once the program has
// ended, however it ended: installed, failed, stopped at start-up, closed
// at any panel, silent. The record beside Setup.exe stays.
#include "tests/support/installer_session.h"

#include "installer/SetupRun.h"

#include <functional>

using namespace orvik;
using namespace orvik::e2e;

namespace {

class Leftovers : public InstallerSession {
protected:
    void SetUp() override {
        InstallerSession::SetUp();
        InstallIde("Kalvex");
    }
    // The library package with a read-only file, which Windows refuses to
    // delete as it is.
    static std::vector<TPackageFile> Package(const std::string& installTo = "InstallTo=2") {
        std::vector<TPackageFile> files = LibraryPackage(installTo);
        files.push_back({"README.TXT", "read me", true, faArchive | faReadOnly});
        return files;
    }
    // A file where a folder must go fails the run.
    std::vector<TPackageFile> Blocked() {
        test::WriteWholeFile(IdePath("Kalvex", "LibraryUser/Blocked"), "a file");
        std::vector<TPackageFile> files = Package();
        files[0].Content += "FILE_4.PKG=$LIBRARY_USER$\\Blocked\\Sub\\x.txt\r\n";
        files.push_back({"FILE_4.PKG", "x"});
        return files;
    }
    // The program ends: its application and window go.
    void EndProgram() {
        NewApplication();
        std::filesystem::current_path(startFolder);
    }
    void ExpectTemporaryFolderEmpty() {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.Host("temp")))
            left.push_back(entry.path().string());
        EXPECT_TRUE(left.empty()) << left.front();
    }
};

TEST_F(Leftovers, EveryWayOutOfTheWindowRemovesTheExtractionFolder) {
    const struct {
        const char* way;
        std::vector<TPackageFile> package;
        std::function<void(TFormSetup&)> act;
    } ways[] = {
        {"installed and closed", Package(),
         [this](TFormSetup& f) {
             InstallAndWait();
             EXPECT_TRUE(User().Click(*f.butCompleteClose));
         }},
        {"Close on the setup panel", Package(), [this](TFormSetup& f) { EXPECT_TRUE(User().Click(*f.butClose)); }},
        {"close box on the setup panel", Package(), [this](TFormSetup& f) { User().RequestClose(f); }},
        {"failed install", Blocked(), [this](TFormSetup&) { InstallAndWait(); }},
        {"stopped at start-up (no script)", {{"FILE_1.PKG", "data"}}, [](TFormSetup&) {}},
        {"left open", Package(), [](TFormSetup&) {}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        NewApplication();
        Start(way.package);
        ASSERT_TRUE(std::filesystem::exists(ExtractionFolder() / "FILE_1.PKG"));
        way.act(*form);
        EndProgram();
        ExpectTemporaryFolderEmpty();
    }
    EXPECT_TRUE(std::filesystem::exists(scratch.Host("dist/.ini")));
}

TEST_F(Leftovers, SilentRunsRemoveTheExtractionFolder) {
    for (const auto& [package, code] : {std::pair{Package(), 0}, std::pair{Package("InstallTo=1"), 2003}}) {
        SCOPED_TRACE(code);
        WriteSetupExe(SetupExeBytes(package));
        EXPECT_EQ(installer::RunSetup(ui->App(), {u"/S"}, scratch / "dist/Setup.exe"), code);
        EndProgram();
        ExpectTemporaryFolderEmpty();
    }
    EXPECT_TRUE(std::filesystem::exists(scratch.Host("dist/.ini")));
}

}  // namespace
