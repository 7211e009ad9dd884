/*
 * Runs a worker's function on a new Win32 thread, or on the calling thread when no thread can be
 * made, and lets callers wait for it with a timeout.
 */
#include "platform/Threads.h"
#include "platform/Worker.h"

#include <windows.h>

namespace orvik {

TWorker::TWorker(std::function<void()> work) : work_(std::move(work)) {
    NoteSecondThread();
    const auto start = [](void* worker) -> DWORD {
        Run(static_cast<TWorker*>(worker));
        return 0;
    };
    thread_ = reinterpret_cast<uintptr_t>(CreateThread(nullptr, 0, start, this, 0, nullptr));
    // A zero handle also makes WaitFor return true at once, since the work has already finished
    // here.
    if (thread_ == 0)
        Run(this);
}

bool TWorker::WaitFor(uint32_t milliseconds) {
    if (thread_ == 0 || joined_)
        return true;
    if (WaitForSingleObject(reinterpret_cast<HANDLE>(thread_), milliseconds) != WAIT_OBJECT_0)
        return false;
    // The handle is closed only after a completed wait, and joined_ keeps later calls from waiting
    // on it or closing it again.
    CloseHandle(reinterpret_cast<HANDLE>(thread_));
    joined_ = true;
    return true;
}

}  // namespace orvik
