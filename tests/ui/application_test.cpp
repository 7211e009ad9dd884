// The application object: form creation order, closing, termination, the
// error report and the dialogs, the headless message loop and timers.
#include "tests/support/HeadlessApp.h"

#include "platform/Exceptions.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "ui/Button.h"
#include "ui/Dialogs.h"
#include "ui/Timer.h"

#include <gtest/gtest.h>

namespace orvik {
namespace {

using headless::TDialogRecord;
using test::THeadlessApp;

// The shown text gets a full stop only when the message is non-empty and its last character's code
// is above that of '.'; a trailing '\n' is below it, so the line-ending case is left alone.
TEST(ErrorReportText, AppendsFullStopOnlyAfterCharactersAboveIt) {
    struct TCase {
        std::u16string message, shown;
    } cases[] = {
        {u"Extract error", u"Extract error."},
        {u"Done.", u"Done."},
        {u"Why?", u"Why?."},   // '?' is above '.'
        {u"Stop!", u"Stop!"},  // '!' is below '.'
        {u"a/b/", u"a/b/."},   // '/' is just above '.'
        {u"line\r\n", u"line\r\n"},
        {u"Fehler \u00e4", u"Fehler \u00e4."},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorReportText(c.message), c.shown) << ToUtf8(c.message);
}

// Records which form was the application's main form while its OnCreate handler ran, then runs the
// optional WhenCreated hook.
class TRecordingForm : public TForm {
public:
    explicit TRecordingForm(TComponent* owner) : TForm(owner) {
        // Set in the constructor so the handler is in place before CreateForm fires OnCreate.
        OnCreate = [this](TObject*) { FormCreate(); };
    }
    std::function<void(TRecordingForm&)> WhenCreated;
    // Starts as a non-null value that is no real form, so an expectation of nullptr only passes if
    // FormCreate actually ran.
    TForm* MainFormDuringCreate = reinterpret_cast<TForm*>(1);

private:
    void FormCreate() {
        // Read before the hook runs, so the value reflects the application's state on entry to
        // OnCreate.
        MainFormDuringCreate = Application()->MainForm();
        if (WhenCreated)
            WhenCreated(*this);
    }
};

// The behaviour under test runs from OnCreate, so the test sets it through a
// static hook before CreateForm.
std::function<void(TRecordingForm&)> nextCreate;
class THookedForm : public TRecordingForm {
public:
    // nextCreate is copied when the form is constructed, so each test sets or clears it before
    // CreateForm; it is a global and would otherwise carry the previous test's hook.
    explicit THookedForm(TComponent* owner) : TRecordingForm(owner) { WhenCreated = nextCreate; }
};

// CreateForm makes the first form the main form only after OnCreate returns, and does not show it.
TEST(Application, FormBecomesMainOnlyAfterItsCreateHandler) {
    THeadlessApp ui;
    nextCreate = nullptr;
    auto* form = ui.App().CreateForm<THookedForm>();
    EXPECT_EQ(form->MainFormDuringCreate, nullptr);
    EXPECT_EQ(ui.App().MainForm(), form);
    EXPECT_FALSE(form->Visible());
    // A second form does not replace the main form.
    auto* second = ui.App().CreateForm<THookedForm>();
    EXPECT_EQ(second->MainFormDuringCreate, form);
    EXPECT_EQ(ui.App().MainForm(), form);
}

TEST(Application, StopInsideCreateHidesThenTerminatesWithoutShowing) {
    THeadlessApp ui;
    bool closeRan = false;
    nextCreate = [&](TRecordingForm& form) {
        form.OnClose = [&](TObject*, TCloseAction&) { closeRan = true; };
        MessageDlg(u"Extract error", mtError);
        form.Close();  // not yet the main form: only hides
        EXPECT_FALSE(Application()->Terminated());
        Application()->Terminate();
    };
    auto* form = ui.App().CreateForm<THookedForm>();
    bool idled = false;
    // The comma expression records that idle ran and returns false; with Terminate already set,
    // Run must return before this ever runs.
    ui.User().OnIdle = [&] { return idled = true, false; };
    ui.App().Run();
    EXPECT_TRUE(closeRan);
    EXPECT_TRUE(ui.App().Terminated());
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(idled);
    // The dialog's caption and icon come from mtError, not from the application title.
    ASSERT_EQ(ui.User().Dialogs.size(), 1u);
    const TDialogRecord& box = ui.User().Dialogs[0];
    EXPECT_EQ(box.Kind, dkMessageDlg);
    EXPECT_EQ(box.Text, u"Extract error");
    EXPECT_EQ(box.Caption, u"Error");
    EXPECT_EQ(box.Flags, kMbOk | kMbIconError);
}

// An exception thrown in OnCreate is caught by CreateForm and shown as an error report captioned
// with the application title; the caption set before the throw remains and the form still becomes
// the main form.
TEST(Application, ErrorInCreateGoesToReportAndFormStaysAsFarAsItGot) {
    THeadlessApp ui;
    ui.App().SetTitle(u"Orvik Packer");
    bool after = false;
    nextCreate = [&](TRecordingForm& form) {
        form.SetCaption(u"Step 1");
        throw ERegistryException(u"Invalid data type for 'IDE'");
        after = true;
    };
    auto* form = ui.App().CreateForm<THookedForm>();
    EXPECT_FALSE(after);
    EXPECT_EQ(form->Caption(), u"Step 1");
    EXPECT_EQ(ui.App().MainForm(), form);
    ASSERT_EQ(ui.User().Dialogs.size(), 1u);
    EXPECT_EQ(ui.User().Dialogs[0].Kind, dkErrorReport);
    EXPECT_EQ(ui.User().Dialogs[0].Text, u"Invalid data type for 'IDE'");  // "'" is below "."
    EXPECT_EQ(ui.User().Dialogs[0].Caption, u"Orvik Packer");
    EXPECT_EQ(ui.User().Dialogs[0].Flags, kMbOk | kMbIconError);
}

// Run shows the main form and calls OnIdle while it returns true; the second idle step simulates
// the close box, OnClose sees caHide, and closing the main form terminates the application.
TEST(Application, RunShowsMainFormAndCloseBoxEndsIt) {
    THeadlessApp ui;
    nextCreate = nullptr;
    auto* form = ui.App().CreateForm<THookedForm>();
    int closes = 0;
    form->OnClose = [&](TObject* sender, TCloseAction& action) {
        EXPECT_EQ(sender, form);
        EXPECT_EQ(action, caHide);
        ++closes;
    };
    int steps = 0;
    ui.User().OnIdle = [&] {
        EXPECT_TRUE(form->Visible());
        if (++steps == 2)
            ui.User().RequestClose(*form);
        return true;
    };
    ui.App().Run();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(ui.App().Terminated());
}

// A refused OnCloseQuery means OnClose never runs; once allowed, OnClose sets caNone, so the form
// stays and the application is not terminated.
TEST(Application, CloseQueryCanRefuseAndCloseActionNoneKeepsForm) {
    THeadlessApp ui;
    nextCreate = nullptr;
    auto* form = ui.App().CreateForm<THookedForm>();
    bool allow = false;
    int closes = 0;
    form->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = allow; };
    form->OnClose = [&](TObject*, TCloseAction& action) {
        ++closes;
        action = caNone;
    };
    form->Close();
    EXPECT_EQ(closes, 0);
    allow = true;
    form->Close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(ui.App().Terminated());
}

// Click catches the exception from OnClick, still returns true, and shows an error report whose
// text gains a full stop and whose caption is the title.
TEST(Application, ErrorInClickEndsHandlerAndIsReported) {
    THeadlessApp ui;
    ui.App().SetTitle(u"Orvik Packer");
    nextCreate = nullptr;
    auto* form = ui.App().CreateForm<THookedForm>();
    auto* button = new TButton(form);
    button->SetParent(form);
    int reached = 0;
    button->OnClick = [&](TObject*) {
        ++reached;
        throw EInOutError(u"Unable to create directory", 5);
    };
    EXPECT_TRUE(ui.User().Click(*button));
    EXPECT_EQ(reached, 1);
    ASSERT_EQ(ui.User().Dialogs.size(), 1u);
    EXPECT_EQ(ui.User().Dialogs[0].Text, u"Unable to create directory.");
    EXPECT_EQ(ui.User().Dialogs[0].Caption, u"Orvik Packer");
}

TEST(Application, DialogsAreRecordedInOrderWithTheTestsAnswers) {
    THeadlessApp ui;
    // Answers are consumed in order: the first dialog gets kIdCancel, and the later ones, with
    // none left, answer OK.
    ui.User().Answers = {kIdCancel};
    EXPECT_EQ(ShowMessageBox(u"File Missing please report", u"ERROR", kMbOk), kIdCancel);
    EXPECT_EQ(ui.App().MessageBox(u"Sure?", u"Question", kMbYesNo), kIdOk);
    EXPECT_EQ(MessageDlg(u"Careful", mtWarning), mrOk);
    const auto& d = ui.User().Dialogs;
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].Kind, dkPlainMessageBox);
    EXPECT_EQ(d[0].Caption, u"ERROR");
    EXPECT_EQ(d[0].Flags, kMbOk);
    EXPECT_EQ(d[1].Kind, dkMessageBox);
    EXPECT_EQ(d[2].Caption, u"Warning");
    EXPECT_EQ(d[2].Flags, kMbOk | kMbIconWarning);
}

// THeadlessApp takes over platform message boxes only for its lifetime: the box inside the scope
// is recorded, the one after it reaches the previous handler, which the test restores at the end.
TEST(Application, PlatformMessageBoxesAreReleasedWithTheApplication) {
    int outside = 0;
    TMessageBoxHandler before = SetMessageBoxHandler([&](auto&, auto&, uint32_t) { return ++outside, kIdOk; });
    {
        THeadlessApp ui;
        ShowMessageBox(u"inside", u"ERROR", kMbOk);
        EXPECT_EQ(ui.User().Dialogs.size(), 1u);
    }
    ShowMessageBox(u"outside", u"ERROR", kMbOk);
    EXPECT_EQ(outside, 1);
    SetMessageBoxHandler(before);
}

TEST(Application, OnlyOneAtATime) {
    THeadlessApp ui;
    // Constructing a second TApplication while one exists throws, and the global Application()
    // still refers to the first.
    EXPECT_THROW(TApplication second(std::make_unique<headless::THeadlessBackend>()), EInvalidOperation);
    EXPECT_EQ(Application(), &ui.App());
}

TEST(Application, ProcessMessagesLetsTheUserActDuringALongHandler) {
    THeadlessApp ui;
    nextCreate = nullptr;
    auto* form = ui.App().CreateForm<THookedForm>();
    bool closed = false;
    form->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
    // ProcessMessages gives the simulated user one turn, in which the close request runs OnClose
    // straight away.
    ui.User().OnProcessMessages = [&] { ui.User().RequestClose(*form); };
    ui.App().ProcessMessages();
    EXPECT_EQ(ui.User().ProcessMessagesCount, 1);
    EXPECT_TRUE(closed);
}

TEST(Timer, FiresEveryIntervalWhileEnabled) {
    THeadlessApp ui;
    TTimer timer(nullptr);
    std::vector<uint64_t> ticks;
    timer.SetEnabled(false);
    timer.SetInterval(1000);
    timer.SetOnTimer([&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ticks.push_back(ui.User().Now());
    });
    ui.User().AdvanceTime(5000);
    EXPECT_TRUE(ticks.empty());
    // Ticks count from the moment of enabling: enabled at 5000, advancing 2500 fires at 6000 and
    // 7000 but not at 7500.
    timer.SetEnabled(true);
    ui.User().AdvanceTime(2500);
    EXPECT_EQ(ticks, (std::vector<uint64_t>{6000, 7000}));
    timer.SetEnabled(false);
    ui.User().AdvanceTime(5000);
    EXPECT_EQ(ticks.size(), 2u);
}

// OnIdle enables the timer once and then returns false; Run still waits for the enabled timer,
// whose tick at 1000 disables it, after which nothing is pending and Run returns with the
// application not terminated.
TEST(Timer, OneShotHandlerThatDisablesItselfRunsOnceAndRunEndsWhenUserIsDone) {
    THeadlessApp ui;
    nextCreate = nullptr;
    auto* form = ui.App().CreateForm<THookedForm>();
    auto* timer = new TTimer(form);
    timer->SetEnabled(false);
    int fired = 0;
    timer->SetOnTimer([&](TObject*) {
        ++fired;
        timer->SetEnabled(false);
    });
    bool started = false;
    ui.User().OnIdle = [&] {
        if (started)
            return false;
        started = true;
        timer->SetEnabled(true);
        return true;
    };
    ui.App().Run();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(ui.User().Now(), 1000u);
    EXPECT_FALSE(ui.App().Terminated());  // Run came back because the user was done
}

// A new timer is enabled with a positive interval by default; Running also needs a handler, and an
// interval of zero stops it.
TEST(Timer, RunsOnlyWithHandlerAndPositiveInterval) {
    THeadlessApp ui;
    TTimer timer(nullptr);
    EXPECT_FALSE(timer.Running());  // enabled, but no handler
    timer.SetOnTimer([](TObject*) {});
    EXPECT_TRUE(timer.Running());
    timer.SetInterval(0);
    EXPECT_FALSE(timer.Running());
}

TEST(Timer, ErrorInTimerHandlerIsReported) {
    THeadlessApp ui;
    TTimer timer(nullptr);
    timer.SetOnTimer([&](TObject*) {
        // Disabling before the throw keeps the one-second advance to a single tick and a single
        // report.
        timer.SetEnabled(false);
        throw Exception(u"tick failed");
    });
    ui.User().AdvanceTime(1000);
    ASSERT_EQ(ui.User().Dialogs.size(), 1u);
    EXPECT_EQ(ui.User().Dialogs[0].Text, u"tick failed.");
}

}  // namespace
}  // namespace orvik
