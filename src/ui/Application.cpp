/*
 * Keeps the one live application in a file-scope pointer that the backend lookups read. It builds
 * forms and makes the first one the main form, drives the backend's message loop, and sends errors
 * that escape event handlers to OnException or to a backend error dialog.
 */
#include "ui/Application.h"

#include "platform/Exceptions.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "ui/Backend.h"

namespace orvik {

namespace {
TApplication* liveApplication = nullptr;
}

TApplication* Application() { return liveApplication; }

TBackend* CurrentBackendOrNull() { return liveApplication ? &liveApplication->Backend() : nullptr; }

TBackend& CurrentBackend() {
    if (!liveApplication)
        throw EInvalidOperation(u"No application");
    return liveApplication->Backend();
}

TApplication::TApplication(std::unique_ptr<TBackend> backend)
    : TComponent(nullptr), backend_(backend ? std::move(backend) : CreateDefaultBackend()) {
    // The backend already exists at this point, so a second application throws, its backend is
    // freed along with the half-built object, and the first one stays registered.
    if (liveApplication)
        throw EInvalidOperation(u"An application is already running");
    liveApplication = this;
}

TApplication::~TApplication() {
    // The forms free their windows, icons and timers through the backend.
    DestroyComponents();
    // The pointer is cleared only after DestroyComponents, so CurrentBackend still finds this
    // application while the forms are torn down.
    liveApplication = nullptr;
}

void TApplication::FormCreated(TForm& form) {
    form.EndLoading();
    form.DoCreate();
    // Only the first form becomes the main form and gets its windows here.
    if (mainForm_)
        return;
    mainForm_ = &form;
    form.CreatePeers();
}

void TApplication::Run() {
    if (terminated_)
        return;
    if (mainForm_)
        mainForm_->Show();
    backend_->Run(*this);
}

void TApplication::ProcessMessages() { backend_->ProcessMessages(*this); }

void TApplication::Terminate() {
    if (terminated_)
        return;
    terminated_ = true;
    backend_->Terminate();
}

void TApplication::RunEvent(const TNotifyEvent& handler, TObject* sender) {
    // A copy: the handler may replace the event it runs from.
    TNotifyEvent run = handler;
    if (!run)
        return;
    try {
        run(sender);
    } catch (...) {
        HandleException(sender);
    }
}

void TApplication::HandleException(TObject*) {
    const auto report = [this](const std::exception& error) {
        if (OnException)
            OnException(error);
        else
            ShowException(error);
    };
    try {
        // Rethrowing the active exception lets the catch clauses sort it: a std::exception is
        // reported as it is, and anything else as a generic error.
        throw;
    } catch (const std::exception& error) {
        report(error);
    } catch (...) {
        report(Exception(u"Unknown error"));
    }
}

void TApplication::ShowException(const std::exception& error) {
    backend_->ShowDialog({dkErrorReport, ErrorReportText(ErrorMessageOf(error)), title_, kMbOk | kMbIconError});
}

int TApplication::MessageBox(const std::u16string& text, const std::u16string& caption, uint32_t flags) {
    return backend_->ShowDialog({dkMessageBox, text, caption, flags});
}

std::u16string ErrorMessageOf(const std::exception& error) {
    auto* own = dynamic_cast<const Exception*>(&error);
    return own ? own->Message() : FromUtf8(error.what());
}

std::u16string ErrorReportText(const std::u16string& message) {
    // For example, "Disk full" gets a full stop, while text that ends in "." or ")" does not,
    // because those codes are not above it.
    if (!message.empty() && message.back() > u'.')
        return message + u'.';
    return message;
}

}  // namespace orvik
