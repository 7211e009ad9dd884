// A timer that runs OnTimer every Interval milliseconds while Enabled (and
// while OnTimer is assigned and Interval is above 0).
#pragma once

#include "ui/Component.h"

#include <cstdint>

namespace orvik {

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    uint32_t Interval() const { return interval_; }
    void SetInterval(uint32_t interval);
    void SetOnTimer(TNotifyEvent onTimer);
    // True while the backend counts for this timer.
    bool Running() const { return running_; }

    // The backend calls this when the interval has passed; an error goes to
    // the error report.
    void Tick();

private:
    void Update();
    bool enabled_ = true;
    uint32_t interval_ = 1000;
    TNotifyEvent onTimer_;
    bool running_ = false;
};

}  // namespace orvik
