// Names of the extraction folder: 8 characters drawn by the platform's
// generator, redrawn while the folder exists.
#include "installer/SetupPaths.h"
#include "platform/Text.h"
#include "tests/support/installer_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

using namespace orvik;
using namespace orvik::installer;
using orvik::test::TScratchFolder;

// The 3000 seeds each give one 8-character name, 24000 characters in all. With 15 possible
// characters, each should appear about 1600 times, and the tolerance of a fifth of that allows any
// count from 1280 to 1920.
TEST(TempFolderName, UsesOnlyDigitsAndAToEInEqualMeasure) {
    std::map<char16_t, int> seen;
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        TRandom random(seed * 2654435761u);
        const std::u16string name = DrawTempFolderName(random);
        ASSERT_EQ(name.size(), 8u);
        for (char16_t c : name)
            ++seen[c];
    }
    // Codes 47..69 hold the digits and A..E; "F" (70) can never be drawn.
    EXPECT_EQ(seen.size(), 15u);
    for (const auto& [c, count] : seen) {
        EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'E')) << static_cast<int>(c);
        EXPECT_NEAR(count, 24000 / 15, 24000 / 15 / 5) << static_cast<char>(c);
    }
}

// The name depends only on the generator's seed, so two generators with the same seed must give
// exactly the same name; the pair of differing seeds is only one sample.
TEST(TempFolderName, SameSeedSameNameOtherSeedOtherName) {
    TRandom a(12345), b(12345), c(54321);
    const std::u16string first = DrawTempFolderName(a);
    EXPECT_EQ(first, DrawTempFolderName(b));
    EXPECT_NE(first, DrawTempFolderName(c));
}

// Folders named by the draws for seeds 1 and 2 already exist, so the draw for seed 3 is the first
// free name. The counter shows the seed source is asked once for each draw, three times in all.
TEST(TempFolderName, DrawsAgainWhileTheFolderExists) {
    TScratchFolder scratch;
    auto nameFor = [](uint32_t seed) {
        TRandom random(seed);
        return DrawTempFolderName(random);
    };
    std::filesystem::create_directory(scratch.Host(ToUtf8(nameFor(1))));
    std::filesystem::create_directory(scratch.Host(ToUtf8(nameFor(2))));
    uint32_t next = 1;
    int attempts = 0;
    // The lambda acts as the seed source, and MakeTempFolderName calls it for a fresh seed before
    // every draw it makes.
    const std::u16string name = MakeTempFolderName(scratch.Path(), [&] {
        ++attempts;
        return next++;
    });
    EXPECT_EQ(name, nameFor(3));
    EXPECT_EQ(attempts, 3);
}

// The one-argument form supplies its own seeds and no folders are created here, so repeats come
// only from equal seeds. The test allows up to four repeats in twenty calls.
TEST(TempFolderName, ClockSeededNamesDiffer) {
    TScratchFolder scratch;
    std::set<std::u16string> names;
    for (int i = 0; i < 20; ++i)
        names.insert(MakeTempFolderName(scratch.Path()));
    EXPECT_GT(names.size(), 15u);
}
