// The run-time library's multi-thread flag: false until the program starts a
// second thread through BeginThread, true from then on. Locks that only
// matter between threads (the archive's lock) do nothing while it is false.
#pragma once

#include <functional>
#include <thread>

namespace orvik {

bool IsMultiThread();
// Sets the flag for good.
void NoteSecondThread();

// Starts a thread running `body` and sets the multi-thread flag first.
// Inline, so that a program that never starts one (the installer) links no
// thread support.
inline std::thread BeginThread(std::function<void()> body) {
    NoteSecondThread();
    return std::thread(std::move(body));
}

}  // namespace orvik
