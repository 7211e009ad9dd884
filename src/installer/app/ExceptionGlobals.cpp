// The C++ run-time keeps the exceptions in flight in per-thread storage,
// which MinGW emulates through its threads library: about 25 KB of a stub
// that every package carries. The installer runs on one thread, so one set
// of these globals serves it; the layout is the run-time's own.
#include <cxxabi.h>

namespace {
struct TExceptionGlobals {
    void* CaughtExceptions;
    unsigned int UncaughtExceptions;
};
TExceptionGlobals globals{};
}  // namespace

namespace __cxxabiv1 {
extern "C" __cxa_eh_globals* __cxa_get_globals() noexcept { return reinterpret_cast<__cxa_eh_globals*>(&globals); }
extern "C" __cxa_eh_globals* __cxa_get_globals_fast() noexcept { return __cxa_get_globals(); }
}  // namespace __cxxabiv1
