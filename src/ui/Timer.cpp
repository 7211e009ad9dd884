/*
 * Passes each setting change to the backend by stopping and restarting the timer, so the count
 * begins a full new interval. Ticks run the handler through the application's error handling, and
 * they do nothing without an application.
 */
#include "ui/Timer.h"

#include "ui/Application.h"
#include "ui/Backend.h"

namespace orvik {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
    // Clearing enabled_ before Update makes the destructor stop a running backend timer.
    enabled_ = false;
    Update();
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Update();
}

void TTimer::SetInterval(uint32_t interval) {
    interval_ = interval;
    Update();
}

void TTimer::SetOnTimer(TNotifyEvent onTimer) {
    onTimer_ = std::move(onTimer);
    Update();
}

// (Re)starts the count whenever a setting changes, as the system timer does.
void TTimer::Update() {
    TBackend* backend = CurrentBackendOrNull();
    if (!backend)
        return;
    if (running_)
        backend->StopTimer(*this);
    running_ = enabled_ && interval_ > 0 && onTimer_;
    if (running_)
        backend->StartTimer(*this);
}

void TTimer::Tick() {
    if (TApplication* application = Application())
        application->RunEvent(onTimer_, this);
}

}  // namespace orvik
