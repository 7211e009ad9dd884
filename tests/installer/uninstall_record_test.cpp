// The uninstall record's exact bytes and where it is written.
#include "installer/Global.h"
#include "installer/UninstallRecord.h"
#include "platform/Exceptions.h"
#include "tests/support/installer_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orvik;
using namespace orvik::installer;
using orvik::test::ListOf;
using orvik::test::ReadWholeFile;
using orvik::test::TScratchFolder;

// The record is a [CONFIG] section followed by a [FILES] section. Date= is left empty and Admin=
// is always 1. Setup= is the third argument with "Uninstall\\setup.exe" appended directly, so that
// folder must end in a backslash. The FILES_ keys count from 0 in list order.
TEST(UninstallRecord, LinesInOrderNumberedFromZero) {
    const TStringList record = BuildUninstallRecord(u"Example", u"MyPlugin", u"C:\\Kalvex\\Plugins\\",
                                                    ListOf({u"C:\\a.dll", u"C:\\b\\c.chm", u"D:\\d.txt"}));
    EXPECT_EQ(record.Lines(),
              (std::vector<std::u16string>{u"[CONFIG]", u"Title=Example", u"ID=MyPlugin", u"Admin=1", u"Date=",
                                           u"Setup=C:\\Kalvex\\Plugins\\Uninstall\\setup.exe", u"[FILES]",
                                           u"FILES_0=C:\\a.dll", u"FILES_1=C:\\b\\c.chm", u"FILES_2=D:\\d.txt"}));
}

// The title mixes a character the ANSI code page holds with one it cannot, so that the file test
// below checks both outcomes of the conversion.
const std::u16string kTitle = u"Caf\u00E9 \u4E2D Pack";

class UninstallRecordFile : public ::testing::Test {
protected:
    TScratchFolder scratch;
    // RecordPlacesFor takes its folders from these globals, so each test sets them before calling
    // it. The record goes in ExeFolder, and its copies go under the chosen plugin and MCP folders.
    void SetUp() override {
        ExeFolder = scratch.Path();
        ChosenPluginFolder = u"C:\\Kalvex\\Plugins\\";
        ChosenPluginMcpFolder = u"C:\\Kalvex\\MCP\\";
    }
};

TEST_F(UninstallRecordFile, AnsiBytesWithCrLfAfterEveryLineAndNoMark) {
    // The record is named after the package id plus ".ini". Its copy goes in the plugin folder's
    // Uninstall subfolder, and the descriptor copy goes in the MCP folder's Uninstall subfolder
    // with ".mcp".
    const TRecordPlaces places = RecordPlacesFor(u"MyPlugin");
    WriteUninstallRecord(kTitle, places, ListOf({u"C:\\Kalvex\\Plugins\\x.dll", u"C:\\Kalvex\\Plugins\\y.exe"}));
    EXPECT_EQ(places.Record, scratch / "MyPlugin.ini");
    EXPECT_EQ(places.RecordCopy, u"C:\\Kalvex\\Plugins\\Uninstall\\MyPlugin.ini");
    EXPECT_EQ(places.DescriptorCopy, u"C:\\Kalvex\\MCP\\Uninstall\\MyPlugin.mcp");
    // A character the ANSI page cannot hold becomes its default character.
    EXPECT_EQ(ReadWholeFile(scratch.Host("MyPlugin.ini")),
              "[CONFIG]\r\nTitle=Caf\xE9 ? Pack\r\nID=MyPlugin\r\nAdmin=1\r\nDate=\r\n"
              "Setup=C:\\Kalvex\\Plugins\\Uninstall\\setup.exe\r\n[FILES]\r\n"
              "FILES_0=C:\\Kalvex\\Plugins\\x.dll\r\nFILES_1=C:\\Kalvex\\Plugins\\y.exe\r\n");
}

// An empty id is not refused: the file names become just ".ini", and the record's ID= line is left
// empty.
TEST_F(UninstallRecordFile, LibraryPackageWithoutIdWritesDotIni) {
    const TRecordPlaces places = RecordPlacesFor(u"");
    WriteUninstallRecord(kTitle, places, ListOf({u"C:\\Lib\\a.chm"}));
    EXPECT_EQ(places.Record, scratch / ".ini");
    EXPECT_EQ(places.RecordCopy, u"C:\\Kalvex\\Plugins\\Uninstall\\.ini");
    const std::string bytes = ReadWholeFile(scratch.Host(".ini"));
    EXPECT_NE(bytes.find("\r\nID=\r\n"), std::string::npos);
}

// The old file is emptied before writing, so none of the 500 bytes of older, longer content
// survive after the shorter new record.
TEST_F(UninstallRecordFile, ExistingRecordIsEmptiedAndRewritten) {
    orvik::test::WriteWholeFile(scratch.Host("P.ini"), std::string(500, '#'));
    WriteUninstallRecord(kTitle, RecordPlacesFor(u"P"), ListOf({u"C:\\a"}));
    EXPECT_EQ(ReadWholeFile(scratch.Host("P.ini")).substr(0, 10), "[CONFIG]\r\n");
    EXPECT_EQ(ReadWholeFile(scratch.Host("P.ini")).find('#'), std::string::npos);
}

// Writing into a folder that does not exist throws, and the folder is not created along the way.
TEST_F(UninstallRecordFile, UnwritableFolderRaisesAFileError) {
    ExeFolder = scratch / "missing\\";
    EXPECT_THROW(WriteUninstallRecord(kTitle, RecordPlacesFor(u"P"), ListOf({u"C:\\a"})), Exception);
    EXPECT_FALSE(std::filesystem::exists(scratch.Host("missing")));
}
