// Choosing the package picture: kind icons and the plugin's executable.
#include "installer/PackageIcon.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

using namespace orvik;
using namespace orvik::installer;

// Kinds 1, 2 and 3 give icons 0, 1 and 2. Kinds 0, 4 and -1 have no icon and give -1.
TEST(PackageIcon, KindIcons) {
    const int expected[][2] = {{0, -1}, {1, 0}, {2, 1}, {3, 2}, {4, -1}, {-1, -1}};
    for (const auto& [kind, index] : expected)
        EXPECT_EQ(KindIconIndex(kind), index) << kind;
}

// FirstExeDestination returns the index of the first destination holding the exe extension text in
// any letter case, even inside a folder name as in tools.exe.d. It returns -1 when no destination
// holds it or the list is empty.
TEST(PackageIcon, FirstDestinationWithExeInAnyCase) {
    const struct {
        std::initializer_list<std::u16string> destinations;
        int index;
    } cases[] = {
        {{u"K:\\Plug\\a.dll", u"K:\\Plug\\MyTool.EXE", u"K:\\Plug\\b.exe"}, 1},
        {{u"K:\\Plug\\a.exe"}, 0},
        {{u"K:\\Plug\\a.dll", u"K:\\Plug\\readme.txt"}, -1},
        {{u"K:\\tools.exe.d\\a.dll"}, 0},  // anywhere in the text, as the IDE's own installer did
        {{}, -1},
    };
    for (const auto& c : cases) {
        TStringList list;
        for (const auto& d : c.destinations)
            list.Add(d);
        // &c - cases is the row's index, printed when a row fails.
        EXPECT_EQ(FirstExeDestination(list), c.index) << (&c - cases);
    }
}

// ExeNameFor replaces only what follows the last dot of the file name with .exe. A name with no
// dot gets .exe appended even when a folder name holds a dot, and a trailing lone dot is replaced
// as well.
TEST(PackageIcon, ExeNameReplacesTheFileNamesExtension) {
    const struct {
        std::u16string source, exe;
    } cases[] = {
        {u"T:\\Temp\\0A1B\\FILE_2.PKG", u"T:\\Temp\\0A1B\\FILE_2.exe"},
        {u"T:\\Temp\\0A1B\\FILE2", u"T:\\Temp\\0A1B\\FILE2.exe"},
        {u"T:\\Te.mp\\0A1B\\FILE2", u"T:\\Te.mp\\0A1B\\FILE2.exe"},
        {u"T:\\Temp\\0A1B\\a.b.PKG", u"T:\\Temp\\0A1B\\a.b.exe"},
        {u"T:\\Temp\\0A1B\\FILE_2.", u"T:\\Temp\\0A1B\\FILE_2.exe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExeNameFor(c.source), c.exe) << ToUtf8(c.source);
}

// Only a non-empty name placed right after the folder text counts. Parent steps with either
// separator, a subfolder, a drive-relative name, the folder itself and a different folder all give
// false.
TEST(PackageIcon, OnlyFilesDirectlyInTheExtractionFolder) {
    const std::u16string folder = u"T:\\Temp\\0A1B\\";
    const struct {
        std::u16string path;
        bool inside;
    } cases[] = {
        {u"T:\\Temp\\0A1B\\FILE_1.PKG", true},
        {u"T:\\Temp\\0A1B\\..\\FILE_1.PKG", false},
        {u"T:\\Temp\\0A1B\\sub\\FILE_1.PKG", false},
        {u"T:\\Temp\\0A1B\\..", false},
        {u"T:\\Temp\\0A1B\\", false},
        {u"T:\\Temp\\0A1B\\../x", false},
        {u"T:\\Temp\\0A1B\\C:x", false},
        {u"T:\\Temp\\Other\\FILE_1.PKG", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDirectlyInFolder(c.path, folder), c.inside) << ToUtf8(c.path);
}
