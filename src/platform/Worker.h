// Work on a second thread, where both cores pay. A plain OS thread: the C++
// thread library would bring its threads support into the installer stub.
#pragma once

#include <cstdint>
#include <functional>

namespace orvik {

class TWorker {
public:
    // Starts the work at once, setting the multi-thread flag first; when no
    // thread can be started, does it here and now. The work must not throw.
    explicit TWorker(std::function<void()> work);
    // Waits for the work.
    ~TWorker();
    TWorker(const TWorker&) = delete;
    TWorker& operator=(const TWorker&) = delete;

    // True once the work is done, after waiting up to `milliseconds`.
    bool WaitFor(uint32_t milliseconds);

private:
    static void Run(TWorker* worker);

    std::function<void()> work_;
    uintptr_t thread_ = 0;  // the OS's thread; 0 when the work was done in the constructor
    bool joined_ = false;
};

}  // namespace orvik
