// The application object: owns the forms and the backend, runs the message
// loop, and reports errors that escape event handlers.
#pragma once

#include "ui/Form.h"

#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace orvik {

class TBackend;

class TApplication : public TComponent {
public:
    // Without a backend the platform's own is used (Win32 windows on
    // Windows, the headless backend elsewhere). There is one application at
    // a time; Application() names it.
    explicit TApplication(std::unique_ptr<TBackend> backend = nullptr);
    ~TApplication() override;

    void Initialize() {}
    const std::u16string& Title() const { return title_; }
    void SetTitle(std::u16string title) { title_ = std::move(title); }
    // The main form itself carries the task-bar button.
    bool MainFormOnTaskBar() const { return mainFormOnTaskBar_; }
    void SetMainFormOnTaskBar(bool onTaskBar) { mainFormOnTaskBar_ = onTaskBar; }

    // Makes a form owned by the application and runs its OnCreate. The first
    // form made becomes the main form once its OnCreate has finished (so
    // while OnCreate runs, closing the form only hides it).
    // Further arguments go to the form's constructor after the owner.
    template <class TFormClass, class... TArgs>
    TFormClass* CreateForm(TArgs&&... args) {
        auto* form = new TFormClass(this, std::forward<TArgs>(args)...);
        FormCreated(*form);
        return form;
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and handles messages until Terminate; returns at
    // once when termination was asked for before.
    void Run();
    // Handles the messages waiting now (repaints, clicks, timers), then
    // returns.
    void ProcessMessages();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Reports the exception being handled (call inside a catch block) with
    // ShowException, or hands it to OnException when that is assigned.
    void HandleException(TObject* sender);
    std::function<void(const std::exception& error)> OnException;
    // The default error report: ErrorReportText(message) in a message box
    // with the title as caption, error icon and "OK".
    void ShowException(const std::exception& error);
    // A message box over the active form (kMb* flags); returns the kId*
    // answer.
    int MessageBox(const std::u16string& text, const std::u16string& caption, uint32_t flags);

    // Runs an event handler; an error it raises goes to HandleException.
    void RunEvent(const TNotifyEvent& handler, TObject* sender);

    TBackend& Backend() { return *backend_; }

private:
    void FormCreated(TForm& form);

    std::unique_ptr<TBackend> backend_;
    std::u16string title_;
    bool mainFormOnTaskBar_ = false;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

// The live application, or nullptr.
TApplication* Application();

// The error report's text: a full stop is appended when the last
// character's code is above that of the full stop.
std::u16string ErrorReportText(const std::u16string& message);
// The error's own text (the message of the platform's exceptions).
std::u16string ErrorMessageOf(const std::exception& error);

}  // namespace orvik
