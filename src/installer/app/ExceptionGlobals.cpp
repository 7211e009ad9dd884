// The C++ run-time keeps the exceptions in flight in per-thread storage,
// which MinGW emulates through its threads library: about 25 KB of a stub
// that every package carries. The stub keeps them in a Windows TLS slot
// instead; the layout is the run-time's own.
#include <windows.h>
#include <cxxabi.h>

namespace {
struct TExceptionGlobals {
    void* CaughtExceptions;
    unsigned int UncaughtExceptions;
};
TExceptionGlobals heapless{};   // should the heap have no room
volatile LONG slotPlusOne = 0;  // 0 until the first exception asks

// Made at the first call, whichever thread and whenever (even during static
// initialisation): the slot one thread made first serves all.
DWORD Slot() {
    if (slotPlusOne == 0) {
        const DWORD made = TlsAlloc();
        if (InterlockedCompareExchange(&slotPlusOne, static_cast<LONG>(made + 1), 0) != 0)
            TlsFree(made);
    }
    return static_cast<DWORD>(slotPlusOne - 1);
}
}  // namespace

namespace __cxxabiv1 {
// Each thread's set lives as long as the process: the stub starts one
// worker.
extern "C" __cxa_eh_globals* __cxa_get_globals() noexcept {
    const DWORD slot = Slot();
    auto* globals = static_cast<TExceptionGlobals*>(TlsGetValue(slot));
    if (globals == nullptr) {
        globals =
            static_cast<TExceptionGlobals*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(TExceptionGlobals)));
        if (globals == nullptr)
            globals = &heapless;
        TlsSetValue(slot, globals);
    }
    return reinterpret_cast<__cxa_eh_globals*>(globals);
}
extern "C" __cxa_eh_globals* __cxa_get_globals_fast() noexcept { return __cxa_get_globals(); }
}  // namespace __cxxabiv1
