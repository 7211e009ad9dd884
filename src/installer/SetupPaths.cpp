/*
 * Builds the extraction folder's random name and fills the path globals from it. `SetupPaths` asks
 * `MakeTempFolderName` for a name that has no folder under the temp folder yet. That name is drawn
 * by `DrawTempFolderName` from a generator seeded by `ClockSeed` unless a caller passes another
 * seed source.
 */
#include "installer/SetupPaths.h"

#include "archive/AbUtils.h"
#include "installer/Global.h"
#include "platform/FileSystem.h"

namespace orvik::installer {

namespace {
bool IsTempNameCharacter(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }
}  // namespace

std::u16string DrawTempFolderName(TRandom& random) {
    std::u16string name;
    while (name.size() < 8) {
        // Draws are repeated until eight characters pass the filter; a rejected code costs a draw
        // but adds nothing.
        const auto c = static_cast<char16_t>(random.Next(23) + 47);
        if (IsTempNameCharacter(c))
            name += c;
    }
    return name;
}

uint32_t ClockSeed() {
    TRandom random;
    random.Randomize();
    return random.Seed();
}

std::u16string MakeTempFolderName(const std::u16string& base, const TSeedSource& seed) {
    for (;;) {
        // A seed source that returns the same value on every call draws the same name each time,
        // so the loop would not end while that folder exists.
        TRandom random(seed());
        std::u16string name = DrawTempFolderName(random);
        if (!DirectoryExists(base + name))
            return name;
    }
}

void SetupPaths(const std::u16string& exeFileName) {
    ExeFolder = PathPartOf(exeFileName);
    SystemFolder = GetSystemFolder();
    // The temp folder must end in "\" before the name is looked up under it. For example,
    // "C:\Temp" becomes "C:\Temp\", then "C:\Temp\3A07B1C9\", and SetupIniPath becomes
    // "C:\Temp\3A07B1C9\setup.ini".
    TempFolder = WithTrailingBackslash(GetTempFolder());
    TempFolderName = MakeTempFolderName(TempFolder);
    TempFolder += WithTrailingBackslash(TempFolderName);
    SetupIniPath = TempFolder + u"setup.ini";
}

}  // namespace orvik::installer
