// The unpack window: an unpack slower than its delay, or a big payload,
// shows it with the package's names, a bar and "n of N files"; Close on it
// cancels the unpack and the program ends with nothing left behind; a fast
// unpack of a small payload never shows it.
#include "tests/support/installer_session.h"

#include <functional>

using namespace orvik;
using namespace orvik::e2e;
using installer::TFormUnpack;

namespace {

// What the unpack window showed at one repaint.
struct TShown {
    std::u16string Caption, Title, Count;
    int Position, Max;
    bool Visible;
};

class UnpackWindow : public InstallerSession {
protected:
    void SetUp() override {
        InstallerSession::SetUp();
        InstallIde("Kalvex");
    }
    // The window being made (FormCreate runs before CreateForm returns it).
    TFormSetup* Starting() { return dynamic_cast<TFormSetup*>(ui->App().Components(0)); }
    // Records each repaint of the unpack window, and lets `act` play the user.
    void WatchUnpackWindow(std::function<void(TFormUnpack&)> act = {}) {
        User().OnProcessMessages = [this, act] {
            TFormUnpack* window = Starting()->UnpackWindow();
            if (!window)
                return;
            shown.push_back({window->Caption(), window->lblUnpackTitle->Caption(), window->lblUnpackCount->Caption(),
                             window->prgUnpack->Position(), window->prgUnpack->Max(), window->Visible()});
            if (act)
                act(*window);
        };
    }
    std::vector<TShown> shown;
};

TEST_F(UnpackWindow, SlowUnpackShowsItWithTheNamesABarAndTheFileCountUntilTheSetupPanel) {
    User().ClockStep = 100;  // every reading of the clock finds 0.1 s gone
    WatchUnpackWindow();
    Start(LibraryPackage());
    ASSERT_FALSE(shown.empty());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(shown[i].Visible) << i;
        EXPECT_EQ(shown[i].Max, 400) << i;
        if (i > 0) {
            EXPECT_GE(shown[i].Position, shown[i - 1].Position) << i;
        }
    }
    // setup.ini is the first entry: the names come with the first repaint.
    EXPECT_EQ(shown.front().Caption, u"Library Setup - Install");
    EXPECT_EQ(shown.front().Title, u"Example Library Files Install");
    EXPECT_EQ(shown.back().Count, u"4 of 4 files");
    EXPECT_EQ(shown.back().Position, 400);

    // Gone before the setup window opens, which opens as always.
    EXPECT_EQ(form->UnpackWindow(), nullptr);
    EXPECT_FALSE(Ended());
    EXPECT_TRUE(form->pnlSetup->Visible());
    EXPECT_EQ(form->lblSetupTitle->Caption(), u"Example Library Files Install");
    EXPECT_TRUE(form->butInstall->Enabled());
    EXPECT_TRUE(User().Dialogs.empty());
}

TEST_F(UnpackWindow, BigPayloadShowsItAtOnceUnderTheProgramsNameUntilTheScriptIsThere) {
    std::vector<TPackageFile> package = LibraryPackage();
    package.push_back({"BIG.BIN", std::string(installer::kBigPayload, 'b'), false});
    WatchUnpackWindow();
    Start(package);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().Caption, u"Orvik Packer");
    EXPECT_EQ(shown.front().Title, u"");
    EXPECT_EQ(shown.front().Count, u"0 of 5 files");
    EXPECT_EQ(shown.back().Caption, u"Library Setup - Install");
    EXPECT_EQ(shown.back().Count, u"5 of 5 files");
    EXPECT_EQ(form->UnpackWindow(), nullptr);
    EXPECT_TRUE(form->pnlSetup->Visible());
}

TEST_F(UnpackWindow, FastUnpackNeverShowsIt) {
    WatchUnpackWindow();
    Start(LibraryPackage());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(User().ProcessMessagesCount, 0);
    EXPECT_TRUE(form->pnlSetup->Visible());
}

TEST_F(UnpackWindow, CloseCancelsTheUnpackAndEndsTheProgramWith1602LeavingNothing) {
    const struct {
        const char* way;
        std::function<void(TFormUnpack&)> act;
    } ways[] = {
        {"Close", [this](TFormUnpack& window) { User().Click(*window.butUnpackClose); }},
        {"close box", [this](TFormUnpack& window) { User().RequestClose(window); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        NewApplication();
        shown.clear();
        User().ClockStep = 100;
        WatchUnpackWindow(way.act);
        Start(LibraryPackage());
        EXPECT_EQ(shown.size(), 1u) << "the unpack goes on after Close";
        EXPECT_TRUE(Ended());
        EXPECT_EQ(form->ExitCode(), installer::TSetupExit::seUserCancelled);
        EXPECT_TRUE(User().Dialogs.empty());
        EXPECT_FALSE(std::filesystem::exists(Extracted("FILE_3.PKG")));
        NewApplication();  // the program ends
        std::filesystem::current_path(startFolder);
        EXPECT_TRUE(std::filesystem::is_empty(scratch.Host("temp")));
    }
}

}  // namespace
