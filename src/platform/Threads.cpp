/*
 * An atomic flag any thread may read; nothing here sets it back to false.
 */
#include "platform/Threads.h"

#include <atomic>

namespace orvik {

namespace {
std::atomic<bool> multiThread{false};
}

bool IsMultiThread() { return multiThread.load(); }

void NoteSecondThread() { multiThread.store(true); }

}  // namespace orvik
