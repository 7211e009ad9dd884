// A backend without windows, for tests. The test plays the user: it clicks,
// presses Enter, asks forms to close, lets time pass for the timers, and
// answers the dialogs, all of which are recorded. Text has no metrics here
// (labels keep their designed size) unless a test gives every character
// one width.
#pragma once

#include "platform/MessageBox.h"
#include "ui/Backend.h"

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace orvik {
class TForm;
}

namespace orvik::headless {

struct TDialogRecord {
    TDialogKind Kind;
    std::u16string Text;
    std::u16string Caption;
    uint32_t Flags;
    int Answer;
};

class THeadlessBackend : public TBackend {
public:
    // Also takes over the platform's message boxes (recorded as
    // dkPlainMessageBox) until destroyed.
    THeadlessBackend();
    ~THeadlessBackend() override;

    // --- The test's side ---
    // Every dialog and message box, in order.
    std::vector<TDialogRecord> Dialogs;
    // Answers for the coming dialogs; when empty, a dialog gets kIdOk.
    std::deque<int> Answers;
    // Runs inside every ProcessMessages: what the user does while a long
    // handler pumps messages.
    std::function<void()> OnProcessMessages;
    int ProcessMessagesCount = 0;
    // Runs when Run has nothing else to do (no timer due): the user's next
    // step. Run returns when it is unassigned or returns false.
    std::function<bool()> OnIdle;
    // When set, a text is this many pixels wide per character and one line
    // (13 pixels) high, however it wraps.
    std::optional<int> CharWidth;
    // Makes the next system image lists fail to be created.
    bool FailImageListCreation = false;

    // A mouse click; false (and nothing happens) when the control or a
    // parent is hidden or disabled.
    bool Click(TControl& control);
    // Enter: presses the form's default button; false when there is none.
    bool PressEnter(TForm& form);
    // The caption's close box.
    void RequestClose(TForm& form);
    // Lets time pass, running every timer that falls due, in time order.
    void AdvanceTime(uint64_t milliseconds);
    uint64_t Now() const { return now_; }
    // How much time passes each time the program reads the clock (a slow
    // machine); none by default.
    uint64_t ClockStep = 0;

    // What an icon shows: "resource:<name>" or "shell:<path>"; empty for
    // an unknown or destroyed handle.
    std::u16string DescribeIcon(TIconHandle icon) const;
    size_t LiveIconCount() const { return icons_.size(); }
    // Paths whose shell icon was asked for, in order.
    std::vector<std::u16string> ShellIconQueries;
    // Names of the bitmap resources loaded.
    std::u16string DescribeBitmap(TBitmapHandle bitmap) const;

    // --- TBackend ---
    std::unique_ptr<TPeer> CreatePeer(TControl& control) override;
    std::optional<TSize> MeasureText(const std::u16string& text, const TFont& font, bool wordWrap, int width) override;
    void Run(TApplication& application) override;
    void ProcessMessages(TApplication& application) override;
    void Terminate() override {}
    int ShowDialog(const TDialogRequest& request) override;
    void StartTimer(TTimer& timer) override;
    void StopTimer(TTimer& timer) override;
    uint64_t Milliseconds() override { return now_ += ClockStep; }
    TIconHandle LoadResourceIcon(const std::u16string& name, int size) override;
    TIconHandle CopyIcon(TIconHandle icon) override;
    void DestroyIcon(TIconHandle icon) override;
    TSize IconSize(TIconHandle icon) override;
    TShellFileInfo ShellFileInfo(const std::u16string& path, uint32_t flags) override;
    TBitmapHandle LoadResourceBitmap(const std::u16string& name, TSize& size) override;
    void DestroyBitmap(TBitmapHandle bitmap) override;
    TImageListHandle CreateImageList(int width, int height, uint32_t flags, int initial, int grow) override;
    void DestroyImageList(TImageListHandle list) override;
    int ImageListCount(TImageListHandle list) override;
    int ImageListAddIcon(TImageListHandle list, TIconHandle icon) override;
    TIconHandle ImageListGetIcon(TImageListHandle list, int index) override;
    int ImageListColorDepth(TImageListHandle list) override;

private:
    struct TFakeImageList {
        uint32_t Flags;
        std::vector<std::u16string> Images;
    };
    TIconHandle NewIcon(std::u16string description);
    TFakeImageList& ImageList(TImageListHandle list);
    bool FireNextTimer(uint64_t until);

    uint64_t now_ = 0;
    uintptr_t nextHandle_ = 1;
    std::map<TIconHandle, std::u16string> icons_;
    std::map<TBitmapHandle, std::u16string> bitmaps_;
    std::map<TImageListHandle, TFakeImageList> imageLists_;
    // Running timers and when each falls due next.
    std::map<TTimer*, uint64_t> timers_;
    TMessageBoxHandler previousMessageBoxHandler_;
};

}  // namespace orvik::headless
