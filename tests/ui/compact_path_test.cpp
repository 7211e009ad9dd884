// Paths shortened to a label's width: folders in the middle give way to
// "...", the file name stays, and nothing is cut off at the edge.
#include "tests/support/HeadlessApp.h"

#include "ui/CompactPath.h"
#include "ui/Label.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

// One pixel per character: a width is a number of characters.
int CharCount(const std::u16string& text) { return static_cast<int>(text.size()); }

constexpr char16_t kDeepPath[] = u"C:\\Users\\Anna\\AppData\\Kalvex\\Library\\file.dll";  // 45 characters

struct TCompactCase {
    const char16_t* path;
    int width;
    const char16_t* shown;
};

TEST(CompactPath, MiddleFoldersGiveWayFirstThenTheStartThenTheNameEnd) {
    const TCompactCase cases[] = {
        {kDeepPath, 45, kDeepPath},
        {kDeepPath, 44, u"C:\\Users\\Anna\\...\\Kalvex\\Library\\file.dll"},
        {kDeepPath, 36, u"C:\\Users\\...\\Kalvex\\Library\\file.dll"},
        {kDeepPath, 29, u"C:\\Users\\...\\Library\\file.dll"},
        {kDeepPath, 25, u"C:\\...\\Library\\file.dll"},
        {kDeepPath, 20, u"C:\\...\\file.dll"},
        {kDeepPath, 12, u"...\\file.dll"},
        {kDeepPath, 5, u"fi..."},
        // A progress text whose IDE folder is already "...\" keeps one "...".
        {u"...\\Tools\\Deep\\x.dll", 15, u"...\\Deep\\x.dll"},
        {u"...\\Tools\\Deep\\x.dll", 10, u"...\\x.dll"},
        // A share's server stays with the share's first part.
        {u"\\\\server\\share\\deep\\folder\\file.txt", 30, u"\\\\server\\...\\folder\\file.txt"},
        {u"C:\\dir\\averyveryverylongfilename.dll", 12, u"averyvery..."},
        {u"name-without-folders.txt", 10, u"name-wi..."},
    };
    for (const TCompactCase& c : cases)
        EXPECT_EQ(CompactPath(c.path, c.width, CharCount), c.shown) << c.width;
}

TEST(CompactPath, EveryWidthFitsAndKeepsTheFileNameWhileItCan) {
    const std::u16string path = kDeepPath;
    for (int width = 3; width <= 50; ++width) {
        const std::u16string shown = CompactPath(path, width, CharCount);
        EXPECT_LE(CharCount(shown), width) << width;
        if (width >= CharCount(u"...\\file.dll")) {
            EXPECT_TRUE(shown.ends_with(u"\\file.dll")) << width;
        }
        if (width >= CharCount(u"C:\\...\\file.dll")) {
            EXPECT_TRUE(shown.starts_with(u"C:\\")) << width;
        }
    }
}

TEST(CompactPath, LabelWidthInTheLabelsFontOrUnchangedWithoutTextMetrics) {
    test::THeadlessApp ui;
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    label->SetParent(&form);
    label->SetAutoSize(false);
    label->SetWidth(29 * 6);
    EXPECT_EQ(CompactPathFor(*label, kDeepPath), kDeepPath);
    ui.User().CharWidth = 6;
    EXPECT_EQ(CompactPathFor(*label, kDeepPath), u"C:\\Users\\...\\Library\\file.dll");
}

}  // namespace
}  // namespace orvik
