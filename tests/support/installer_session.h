// One run of the installer on the headless backend against real files: a
// packed Setup.exe (a stub with a ZIP appended, offsets from the start of
// the file), a registry naming scratch IDE folders, and a scratch temporary
// folder. The test plays the user through the backend.
#pragma once

#include "installer/Global.h"
#include "installer/frmPluginInstall.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/crc32.h"
#include "tests/support/deflate_writer.h"
#include "tests/support/installer_fixture.h"
#include "tests/support/pe_image.h"
#include "tests/support/whole_file.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace orvik::e2e {

using installer::TFormSetup;

// TFormSetup over the test's Setup.exe instead of the test program itself.
class TTestFormSetup : public TFormSetup {
public:
    static inline std::u16string ProgramFile;
    explicit TTestFormSetup(TComponent* owner) : TFormSetup(owner, ProgramFile) {}
};

struct TPackageFile {
    std::string Name;
    std::string Content;
    bool Deflated = true;
    uint32_t Attributes = faArchive;
};

// The library example as packages carry it: a script and three files.
inline std::vector<TPackageFile> LibraryPackage(const std::string& installTo = "InstallTo=2") {
    return {
        {"setup.ini",
         "[CONFIG]\r\nversion=1\r\nheader=512\r\nTitle=Example Library Files Install\r\n" + installTo +
             "\r\nInstallType=1\r\nOverwrite=1\r\nCheckForIDEs=1\r\nUninstall=1\r\nUninstallDate=1\r\n[FILES]\r\n"
             "FILE_1.PKG=$LIBRARY_USER$\\Graphics\\Example.chm\r\n"
             "FILE_2.PKG=$LIBRARY_USER$\\Graphics\\Example.mcd\r\n"
             "FILE_3.PKG=$LIBRARY_USER$\\Graphics\\Example.pbp\r\n",
         false},
        {"FILE_1.PKG", "help pages"},
        {"FILE_2.PKG", std::string(3000, 'm') + "end"},
        {"FILE_3.PKG", "project"},
    };
}

class InstallerSession : public ::testing::Test {
protected:
    test::TScratchFolder scratch;
    test::TTestRegistry registry{scratch};
    test::TScopedEnv temp{"TMPDIR", scratch.Host("temp").string()};
#ifdef _WIN32
    test::TScopedEnv winTemp{"TMP", scratch.Host("temp").string()};
#endif
    std::filesystem::path startFolder = std::filesystem::current_path();
    // One application at a time; a test that starts the installer again
    // makes a new one.
    std::unique_ptr<test::THeadlessApp> ui = std::make_unique<test::THeadlessApp>();
    TFormSetup* form = nullptr;

    void NewApplication() {
        form = nullptr;
        ui.reset();
        ui = std::make_unique<test::THeadlessApp>();
    }

    void SetUp() override { std::filesystem::create_directories(scratch.Host("temp")); }
    // The installer makes its own folder current.
    void TearDown() override { std::filesystem::current_path(startFolder); }

    headless::THeadlessBackend& User() { return ui->User(); }
    bool Ended() { return ui->App().Terminated(); }

    // Registry values and folders of an installed IDE ("Kalvex" or "Nimbra").
    void InstallIde(const std::string& ide) {
        for (const char* value : {"IDE", "Plugin", "PluginMCP", "Compiler", "LibraryUser"}) {
            std::filesystem::create_directories(scratch.Host(ide + "/" + value));
            registry.SetText(ide, value, scratch / (ide + "/" + value));
        }
    }
    std::filesystem::path IdePath(const std::string& ide, const std::string& relative) {
        return scratch.Host(ide + "/" + relative);
    }

    static test::Bytes SetupExeBytes(const std::vector<TPackageFile>& files) {
        std::string stub = test::MinimalPeImage();
        stub.resize(2048, '\0');
        test::ZipBuilder zip(test::ToBytes(stub));
        for (const TPackageFile& file : files) {
            test::EntrySpec entry;
            entry.name = file.Name;
            entry.crc = test::Crc32Of(file.Content);
            entry.uncompressedSize = static_cast<uint32_t>(file.Content.size());
            entry.method = file.Deflated ? 8 : 0;
            entry.data =
                test::ToBytes(file.Deflated ? test::TDeflateWriter().Stored(true, file.Content).Bytes() : file.Content);
            entry.externalAttributes = file.Attributes;
            zip.Add(entry);
        }
        return zip.Build();
    }

    // The package with one byte of `inside` (a text the entry's data holds
    // as it is, as stored deflate blocks do) flipped, as in a damaged download.
    static test::Bytes DamagedSetupExeBytes(const std::vector<TPackageFile>& files, const std::string& inside) {
        test::Bytes bytes = SetupExeBytes(files);
        const auto at = std::search(bytes.begin(), bytes.end(), inside.begin(), inside.end());
        EXPECT_NE(at, bytes.end()) << inside;
        if (at != bytes.end())
            *at ^= 0x20;
        return bytes;
    }

    void WriteSetupExe(const test::Bytes& bytes) {
        std::filesystem::create_directories(scratch.Host("dist"));
        test::WriteWholeFile(scratch / "dist/Setup.exe", bytes);
    }

    // Writes dist/Setup.exe and starts it as the program entry does.
    TFormSetup* Start(const std::vector<TPackageFile>& files) {
        WriteSetupExe(SetupExeBytes(files));
        return StartWritten();
    }
    TFormSetup* StartWritten() {
        TTestFormSetup::ProgramFile = scratch / "dist/Setup.exe";
        ui->App().SetMainFormOnTaskBar(true);
        ui->App().SetTitle(u"Orvik Packer");
        form = ui->App().CreateForm<TTestFormSetup>();
        return form;
    }

    std::filesystem::path ExtractionFolder() { return scratch.Host("temp") / ToUtf8(installer::TempFolderName); }
    std::filesystem::path Extracted(const std::string& name) { return ExtractionFolder() / name; }

    // Presses "Start Installation" and lets the completion timer fire.
    void InstallAndWait() {
        ASSERT_TRUE(User().Click(*form->butInstall));
        User().AdvanceTime(1000);
    }

    std::vector<headless::TDialogRecord> DialogsOf(TDialogKind kind) {
        std::vector<headless::TDialogRecord> found;
        for (const auto& dialog : User().Dialogs)
            if (dialog.Kind == kind)
                found.push_back(dialog);
        return found;
    }
    // The one dialog shown, whatever its kind; fails when there were others.
    headless::TDialogRecord OnlyDialog() {
        EXPECT_EQ(User().Dialogs.size(), 1u);
        return User().Dialogs.empty() ? headless::TDialogRecord{} : User().Dialogs.front();
    }
    void ExpectStartupStop(const std::u16string& text) {
        const headless::TDialogRecord dialog = OnlyDialog();
        EXPECT_EQ(dialog.Kind, dkMessageDlg);
        EXPECT_EQ(ToUtf8(dialog.Text), ToUtf8(text));
        EXPECT_EQ(dialog.Caption, u"Error");
        EXPECT_EQ(dialog.Flags, kMbOk | kMbIconError);
        EXPECT_TRUE(Ended());
        EXPECT_FALSE(form->Visible());
    }
};

}  // namespace orvik::e2e
