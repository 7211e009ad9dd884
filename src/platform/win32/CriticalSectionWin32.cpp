/*
 * Wraps a Win32 critical section kept in the raw storage_ bytes; the constructor initializes it,
 * the destructor deletes it, and each Enter needs a matching Leave.
 */
#include "platform/CriticalSection.h"

#include <windows.h>

namespace orvik {

namespace {
CRITICAL_SECTION* Section(unsigned char* storage) { return reinterpret_cast<CRITICAL_SECTION*>(storage); }
}  // namespace

TCriticalSection::TCriticalSection() {
    static_assert(sizeof(CRITICAL_SECTION) <= sizeof storage_);
    InitializeCriticalSection(Section(storage_));
}

TCriticalSection::~TCriticalSection() { DeleteCriticalSection(Section(storage_)); }

void TCriticalSection::Enter() { EnterCriticalSection(Section(storage_)); }

void TCriticalSection::Leave() { LeaveCriticalSection(Section(storage_)); }

}  // namespace orvik
