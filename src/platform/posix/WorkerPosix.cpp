/*
 * Runs a function on its own POSIX thread, or on the caller's thread when none can be created;
 * WaitFor joins with a deadline and remembers a completed join, since a thread may be joined only
 * once.
 */
#include "platform/Threads.h"
#include "platform/Worker.h"

#include <pthread.h>
#include <ctime>

namespace orvik {

TWorker::TWorker(std::function<void()> work) : work_(std::move(work)) {
    NoteSecondThread();
    const auto start = [](void* worker) -> void* {
        Run(static_cast<TWorker*>(worker));
        return nullptr;
    };
    pthread_t thread{};
    if (pthread_create(&thread, nullptr, start, this) == 0)
        thread_ = static_cast<uintptr_t>(thread);
    else
        Run(this);
}

bool TWorker::WaitFor(uint32_t milliseconds) {
    if (thread_ == 0 || joined_)
        return true;
    timespec until{};
    clock_gettime(CLOCK_REALTIME, &until);
    // Example: tv_nsec 900000000 and 1500 ms give 1400000000 ns, so the seconds gain 1 + 1 and
    // tv_nsec becomes 400000000.
    const int64_t nanoseconds = until.tv_nsec + int64_t(milliseconds % 1000) * 1'000'000;
    until.tv_sec += milliseconds / 1000 + nanoseconds / 1'000'000'000;
    until.tv_nsec = static_cast<long>(nanoseconds % 1'000'000'000);
    if (pthread_timedjoin_np(static_cast<pthread_t>(thread_), nullptr, &until) != 0)
        return false;
    joined_ = true;
    return true;
}

}  // namespace orvik
