/*
 * Provides a windowless backend driven by tests. Clicks and Enter go straight to controls, and
 * time moves only through AdvanceTime or Run. Dialogs are answered from the Answers queue and
 * logged in Dialogs. Icons, bitmaps and image lists are numbered handles, taken from one shared
 * counter and mapped to text descriptions.
 */
#include "ui/headless/HeadlessBackend.h"

#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Timer.h"

namespace orvik::headless {

THeadlessBackend::THeadlessBackend() {
    // Message boxes are routed to ShowDialog, so tests answer and inspect them like other dialogs.
    previousMessageBoxHandler_ =
        SetMessageBoxHandler([this](const std::u16string& text, const std::u16string& caption, uint32_t flags) {
            return ShowDialog({dkPlainMessageBox, text, caption, flags});
        });
}

THeadlessBackend::~THeadlessBackend() { SetMessageBoxHandler(previousMessageBoxHandler_); }

bool THeadlessBackend::Click(TControl& control) {
    // A control that is not visible or not enabled on its form is left alone, and false tells the
    // test that the click did not happen.
    if (!control.VisibleOnForm() || !control.EnabledOnForm())
        return false;
    control.ClickedByUser();
    return true;
}

bool THeadlessBackend::PressEnter(TForm& form) {
    TButton* button = form.DefaultButton();
    if (!button)
        return false;
    button->ClickedByUser();
    return true;
}

void THeadlessBackend::RequestClose(TForm& form) {
    // The close box runs the closing like any event: errors go to the report.
    if (TApplication* application = Application())
        application->RunEvent([&form](TObject*) { form.Close(); }, &form);
    else
        form.Close();
}

void THeadlessBackend::AdvanceTime(uint64_t milliseconds) {
    // Timers fire in due order up to the target, each at its own due time. For example, a 1000 ms
    // timer advanced by 2500 ms ticks at 1000 and 2000, and the clock ends at 2500.
    const uint64_t until = now_ + milliseconds;
    while (FireNextTimer(until)) {
    }
    now_ = until;
}

// Runs the timer that falls due first, if that is no later than `until`.
bool THeadlessBackend::FireNextTimer(uint64_t until) {
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it)
        if (next == timers_.end() || it->second < next->second)
            next = it;
    if (next == timers_.end() || next->second > until)
        return false;
    TTimer* timer = next->first;
    now_ = next->second;
    // Rescheduling before Tick lets a handler that stops or restarts the timer have the last word.
    // The iterator is not used after Tick, which may erase its entry.
    next->second = now_ + timer->Interval();
    timer->Tick();
    return true;
}

std::u16string THeadlessBackend::DescribeIcon(TIconHandle icon) const {
    auto found = icons_.find(icon);
    return found == icons_.end() ? std::u16string() : found->second;
}

std::u16string THeadlessBackend::DescribeBitmap(TBitmapHandle bitmap) const {
    auto found = bitmaps_.find(bitmap);
    return found == bitmaps_.end() ? std::u16string() : found->second;
}

std::unique_ptr<TPeer> THeadlessBackend::CreatePeer(TControl&) { return nullptr; }

std::optional<TSize> THeadlessBackend::MeasureText(const std::u16string& text, const TFont&, bool, int) {
    if (!CharWidth)
        return std::nullopt;
    // Every character is CharWidth wide and the line is 13 high, so with CharWidth 6 the text
    // "Hello" measures 30x13. Font and wrapping are ignored.
    return TSize{static_cast<int>(text.size()) * *CharWidth, 13};
}

void THeadlessBackend::Run(TApplication& application) {
    while (!application.Terminated()) {
        if (!timers_.empty()) {
            // With timers pending, OnIdle gets the first chance to act; otherwise the clock jumps
            // to the earliest due time. Without timers, Run returns once OnIdle is missing or
            // returns false.
            uint64_t due = UINT64_MAX;
            for (const auto& [timer, at] : timers_)
                due = std::min(due, at);
            // The user acts before a timer falls due only when the test says so.
            if (OnIdle && OnIdle())
                continue;
            AdvanceTime(due - now_);
            continue;
        }
        if (!OnIdle || !OnIdle())
            return;
    }
}

void THeadlessBackend::ProcessMessages(TApplication&) {
    ++ProcessMessagesCount;
    if (OnProcessMessages)
        OnProcessMessages();
}

int THeadlessBackend::ShowDialog(const TDialogRequest& request) {
    // Without queued answers, each dialog gets kIdOk. Queued answers are used in order, one per
    // dialog.
    int answer = kIdOk;
    if (!Answers.empty()) {
        answer = Answers.front();
        Answers.pop_front();
    }
    Dialogs.push_back({request.Kind, request.Text, request.Caption, request.Flags, answer});
    return answer;
}

// Starting a timer that is already counting restarts its count from now.
void THeadlessBackend::StartTimer(TTimer& timer) { timers_[&timer] = now_ + timer.Interval(); }

void THeadlessBackend::StopTimer(TTimer& timer) { timers_.erase(&timer); }

TIconHandle THeadlessBackend::NewIcon(std::u16string description) {
    TIconHandle handle = nextHandle_++;
    icons_[handle] = std::move(description);
    return handle;
}

TIconHandle THeadlessBackend::LoadResourceIcon(const std::u16string& name, int) { return NewIcon(u"resource:" + name); }

TIconHandle THeadlessBackend::CopyIcon(TIconHandle icon) { return NewIcon(DescribeIcon(icon)); }

void THeadlessBackend::DestroyIcon(TIconHandle icon) {
    // Unlike bitmaps and image lists, an unknown icon handle raises here.
    if (icons_.erase(icon) == 0)
        throw EInvalidOperation(u"Icon destroyed twice or never made");
}

TSize THeadlessBackend::IconSize(TIconHandle) { return {32, 32}; }

TShellFileInfo THeadlessBackend::ShellFileInfo(const std::u16string& path, uint32_t flags) {
    TShellFileInfo info;
    uint32_t attributes = GetAttributes(path);
    if (attributes == kInvalidAttributes)
        return info;
    info.Attributes = attributes;
    // The display name is the part after the last backslash or colon. For a path with neither,
    // find_last_of gives npos, and npos + 1 wraps to 0, keeping the whole path.
    info.DisplayName = path.substr(path.find_last_of(u"\\:") + 1);
    if (flags & kShgfiIcon) {
        ShellIconQueries.push_back(path);
        info.Icon = NewIcon(u"shell:" + path);
    }
    return info;
}

TBitmapHandle THeadlessBackend::LoadResourceBitmap(const std::u16string& name, TSize& size) {
    TBitmapHandle handle = nextHandle_++;
    bitmaps_[handle] = name;
    size = {164, 314};
    return handle;
}

void THeadlessBackend::DestroyBitmap(TBitmapHandle bitmap) { bitmaps_.erase(bitmap); }

TImageListHandle THeadlessBackend::CreateImageList(int, int, uint32_t flags, int, int) {
    if (FailImageListCreation)
        return 0;
    TImageListHandle handle = nextHandle_++;
    imageLists_[handle] = TFakeImageList{flags, {}};
    return handle;
}

THeadlessBackend::TFakeImageList& THeadlessBackend::ImageList(TImageListHandle list) {
    auto found = imageLists_.find(list);
    if (found == imageLists_.end())
        throw EInvalidOperation(u"Invalid ImageList");
    return found->second;
}

void THeadlessBackend::DestroyImageList(TImageListHandle list) { imageLists_.erase(list); }

int THeadlessBackend::ImageListCount(TImageListHandle list) { return static_cast<int>(ImageList(list).Images.size()); }

int THeadlessBackend::ImageListAddIcon(TImageListHandle list, TIconHandle icon) {
    auto& images = ImageList(list).Images;
    // The list stores the icon's description rather than its handle, so destroying the icon later
    // leaves the image intact. ImageListGetIcon makes a fresh icon from that description.
    images.push_back(DescribeIcon(icon));
    return static_cast<int>(images.size()) - 1;
}

TIconHandle THeadlessBackend::ImageListGetIcon(TImageListHandle list, int index) {
    return NewIcon(ImageList(list).Images.at(index));
}

int THeadlessBackend::ImageListColorDepth(TImageListHandle list) {
    // ILC_COLORDDB stands for the device's depth; the headless device has 24.
    const TFakeImageList& fake = ImageList(list);
    if (fake.Images.empty())
        return 0;
    uint32_t color = fake.Flags & kIlcColorDdb;
    // Other colour flags equal their depth in bits. For example, kIlcColor32 with kIlcMask is
    // 0x21, which is masked to 0x20, giving 32.
    return color == kIlcColorDdb ? 24 : static_cast<int>(color);
}

}  // namespace orvik::headless
