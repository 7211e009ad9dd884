// Icons, pictures, picture controls and image lists on the headless backend.
#include "tests/support/HeadlessApp.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "ui/Image.h"
#include "ui/ImageList.h"
#include "ui/StockResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace orvik {
namespace {

using test::THeadlessApp;

// Each TIcon owns one backend handle: Copy makes a new handle of the same resource, and moving
// transfers it, leaving the source empty, so two handles are live until the scope ends.
TEST(Icon, OwnsItsHandleAndDestroysItOnce) {
    THeadlessApp ui;
    {
        TIcon icon = TIcon::FromResource(kLibraryIconResource);
        EXPECT_EQ(ui.User().DescribeIcon(icon.Handle()), u"resource:KIND_LIBRARY");
        TIcon copy = icon.Copy();
        EXPECT_NE(copy.Handle(), icon.Handle());
        EXPECT_EQ(ui.User().DescribeIcon(copy.Handle()), u"resource:KIND_LIBRARY");
        TIcon moved = std::move(icon);
        EXPECT_TRUE(icon.Empty());
        EXPECT_EQ(ui.User().LiveIconCount(), 2u);
    }
    // A double destroy would have raised in the backend.
    EXPECT_EQ(ui.User().LiveIconCount(), 0u);
}

// Shell info for an existing file gives an icon described by its path and the bare file name; the
// TIcon takes ownership of the returned handle.
TEST(Icon, ShellInfoNamesTheFileAndIsEmptyForMissingFiles) {
    THeadlessApp ui;
    auto host = std::filesystem::temp_directory_path() / "orvik-ui-shell-icon.exe";
    std::ofstream(host) << "MZ";
    std::u16string path = FromHostPath(host.string());
    TShellFileInfo info = GetShellFileInfo(path, kShgfiIcon);
    TIcon icon(info.Icon);
    EXPECT_EQ(ui.User().DescribeIcon(icon.Handle()), u"shell:" + path);
    EXPECT_EQ(info.DisplayName, u"orvik-ui-shell-icon.exe");
    EXPECT_EQ(GetShellFileInfo(path, 0).Icon, 0u);  // no icon asked for
    std::filesystem::remove(host);
    EXPECT_EQ(GetShellFileInfo(path, kShgfiIcon).Icon, 0u);
    // Only one icon query is recorded for the three calls.
    EXPECT_EQ(ui.User().ShellIconQueries, (std::vector<std::u16string>{path}));
}

// Without a THeadlessApp there is no application, so loading an icon resource throws.
TEST(Icon, NeedsAnApplication) { EXPECT_THROW(TIcon::FromResource(kAppIconResource), EInvalidOperation); }

// Worked numbers for the 164 x 314 banner in a 73 x 131 control: unstretched it keeps its own
// size, stretched it fills the control, and proportional takes the smaller scale, 131 / 314
// against 73 / 164, so the height binds.
TEST(Image, ProportionalStretchFitsTheBannerToTheLeftStrip) {
    THeadlessApp ui;
    TImage image(nullptr);
    image.SetBounds(0, 0, 73, 131);
    image.SetPicture(TPicture::FromBitmapResource(kBannerResource));
    EXPECT_EQ(ui.User().DescribeBitmap(image.Picture().Bitmap()), u"BANNER");
    EXPECT_EQ(image.DestRect(), (TRect{0, 0, 164, 314}));  // as is, clipped by the control
    image.SetStretch(true);
    EXPECT_EQ(image.DestRect(), (TRect{0, 0, 73, 131}));
    image.SetProportional(true);
    EXPECT_EQ(image.DestRect(), (TRect{0, 0, 68, 131}));  // 131 * 164 / 314 = 68.4
}

// Proportional alone only shrinks; with Stretch it may also enlarge. For 328 x 1000 the scales are
// 2 and about 3.18, so the width binds at 328 x 628; for 100 x 100 the height binds and 164 * 100
// / 314 gives 52.
TEST(Image, DestRectCases) {
    THeadlessApp ui;
    struct TCase {
        int controlW, controlH;
        bool stretch, proportional;
        TRect expected;
    } cases[] = {
        // The 164 x 314 banner.
        {200, 400, false, false, {0, 0, 164, 314}},  // drawn as is
        {100, 100, false, false, {0, 0, 164, 314}},  // clipped, not scaled
        {100, 100, false, true, {0, 0, 52, 100}},    // too large: shrunk
        {200, 400, false, true, {0, 0, 164, 314}},   // fits: not enlarged
        {328, 1000, true, true, {0, 0, 328, 628}},   // enlarged, width-bound
        {50, 50, true, false, {0, 0, 50, 50}},       // stretched freely
    };
    TImage image(nullptr);
    image.SetPicture(TPicture::FromBitmapResource(kBannerResource));
    for (const auto& c : cases) {
        image.SetBounds(0, 0, c.controlW, c.controlH);
        image.SetStretch(c.stretch);
        image.SetProportional(c.proportional);
        EXPECT_EQ(image.DestRect(), c.expected) << c.controlW << "x" << c.controlH;
    }
}

// AutoSize sets the control to the 32 x 32 icon at its position; copying a picture shares the same
// icon, which is destroyed only when the last picture lets it go.
TEST(Image, AutoSizeTakesThePictureSizeAndCopiesShareTheIcon) {
    THeadlessApp ui;
    TImage app(nullptr), installing(nullptr);
    app.SetBounds(267, 7, 10, 10);
    app.SetAutoSize(true);
    app.SetPicture(TPicture::FromIcon(TIcon::FromResource(kIncludeIconResource)));
    EXPECT_EQ(app.BoundsRect(), (TRect{267, 7, 299, 39}));
    installing.SetPicture(app.Picture());
    EXPECT_EQ(installing.Picture().Icon(), app.Picture().Icon());
    app.SetPicture(TPicture());
    EXPECT_EQ(ui.User().LiveIconCount(), 1u);  // still shown by the other
    installing.SetPicture(TPicture());
    EXPECT_EQ(ui.User().LiveIconCount(), 0u);
    EXPECT_TRUE(TPicture::FromIcon(TIcon()).Empty());
}

// A form's constructor lays out the design; sizing to pictures starts after.
class TIconForm : public TForm {
public:
    // Inside the constructor AutoSize and the picture are set but the later 20 x 20 bounds win,
    // and setting the picture again does not resize the image.
    explicit TIconForm(TComponent* owner) : TForm(owner) {
        image = new TImage(this);
        image->SetParent(this);
        image->SetAutoSize(true);
        image->SetPicture(TPicture::FromIcon(TIcon::FromResource(kLibraryIconResource)));
        image->SetBounds(270, 7, 20, 20);
        image->SetPicture(image->Picture());
    }
    TImage* image;
};

// Once CreateForm has returned, setting the picture again applies AutoSize and the image takes the
// icon's 32 x 32 size.
TEST(Image, KeepsItsDesignSizeWhileTheFormIsBuilt) {
    THeadlessApp ui;
    auto* form = ui.App().CreateForm<TIconForm>();
    EXPECT_EQ(form->image->BoundsRect(), (TRect{270, 7, 290, 27}));
    form->image->SetPicture(form->image->Picture());
    EXPECT_EQ(form->image->BoundsRect(), (TRect{270, 7, 302, 39}));
}

// Each test starts with a 32 x 32 list holding three resource icons in a known order.
class ImageListTest : public ::testing::Test {
protected:
    THeadlessApp ui;
    TImageList list{nullptr};
    void SetUp() override {
        list.SetWidth(32);
        list.SetHeight(32);
        list.AddIcon(TIcon::FromResource(kLibraryIconResource));
        list.AddIcon(TIcon::FromResource(kDocumentIconResource));
        list.AddIcon(TIcon::FromResource(kIncludeIconResource));
    }
    // Describes each image by reading it back through GetIcon, so comparisons check both order and
    // content.
    std::vector<std::u16string> Images(const TImageList& l) {
        std::vector<std::u16string> out;
        for (int i = 0; i < l.Count(); ++i)
            out.push_back(ui.User().DescribeIcon(l.GetIcon(i).Handle()));
        return out;
    }
};

// AddIcon returns the new index, or -1 for an empty icon, which is not added; GetIcon outside
// 0..Count-1 throws.
TEST_F(ImageListTest, AddAndGetKeepOrderAndCopies) {
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.ColorDepth(), 24);  // device depth until re-created
    TIcon file = TIcon::FromResource(u"OTHER");
    EXPECT_EQ(list.AddIcon(file), 3);
    EXPECT_EQ(list.AddIcon(TIcon()), -1);
    EXPECT_EQ(Images(list), (std::vector<std::u16string>{u"resource:KIND_LIBRARY", u"resource:KIND_DOCUMENT",
                                                         u"resource:KIND_INCLUDE", u"resource:OTHER"}));
    EXPECT_THROW(list.GetIcon(4), EInvalidOperation);
    EXPECT_THROW(list.GetIcon(-1), EInvalidOperation);
}

// Assign copies the settings and images into saved; a new handle replaces the old one empty,
// AddImages refills it from saved, and ColorDepth now follows the handle's 32-bit flag.
TEST_F(ImageListTest, RecreatedAt32BitKeepsImagesAndSettings) {
    list.SetAllocBy(4);
    TImageList saved(nullptr);
    saved.Assign(list);
    EXPECT_EQ(saved.Width(), 32);
    EXPECT_EQ(saved.Masked(), true);
    TImageListHandle old = list.Handle();
    list.SetHandle(TImageList::CreateHandle(32, 32, kIlcColor32 | kIlcMask, 0, list.AllocBy()));
    EXPECT_NE(list.Handle(), old);
    EXPECT_EQ(list.Count(), 0);
    list.AddImages(saved);
    EXPECT_EQ(list.ColorDepth(), 32);
    EXPECT_EQ(Images(list), Images(saved));
}

// When the backend fails to create the list, SetHandle leaves none, the list is empty and asking
// for the handle throws.
TEST_F(ImageListTest, FailedCreationLeavesNoHandle) {
    ui.User().FailImageListCreation = true;
    list.SetHandle(TImageList::CreateHandle(32, 32, kIlcColor32 | kIlcMask, 0, 4));
    EXPECT_FALSE(list.HandleAllocated());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list.Handle(), EInvalidOperation);
}

// Changing the width discards every image.
TEST_F(ImageListTest, ChangingTheSizeStartsAfresh) {
    list.SetWidth(16);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(ui.User().LiveIconCount(), 0u);  // the list keeps descriptions, not icons
}

}  // namespace
}  // namespace orvik
