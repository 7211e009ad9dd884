// A re-entrant lock between threads: a Windows critical section (a
// recursive mutex on POSIX). Entering never fails and never raises, so the
// code that holds it needs no error path (and the installer no C++ error
// classes for it).
#pragma once

namespace orvik {

class TCriticalSection {
public:
    TCriticalSection();
    ~TCriticalSection();
    TCriticalSection(const TCriticalSection&) = delete;
    TCriticalSection& operator=(const TCriticalSection&) = delete;

    void Enter();
    void Leave();

private:
    // The OS object itself (CRITICAL_SECTION or pthread_mutex_t), kept here
    // so that no OS header reaches the callers.
    alignas(8) unsigned char storage_[64];
};

}  // namespace orvik
