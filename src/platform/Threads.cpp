#include "platform/Threads.h"

#include <atomic>

namespace orvik {

namespace {
std::atomic<bool> multiThread{false};
}

bool IsMultiThread() { return multiThread.load(); }

std::thread BeginThread(std::function<void()> body) {
    multiThread.store(true);
    return std::thread(std::move(body));
}

}  // namespace orvik
