// The lock is a real lock only once a second thread has been started, and
// that flag never goes back: the single-threaded case must run first.
#include "archive/AbUtils.h"

#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace orvik {
namespace {

TEST(PadLock, DoesNothingWhileTheProcessHasOneThread) {
    ASSERT_FALSE(IsMultiThread());
    TAbPadLock lock;
    lock.SetHeld(true);
    lock.SetHeld(true);
    EXPECT_EQ(0, lock.HoldCount());
    lock.SetHeld(false);
    EXPECT_EQ(0, lock.HoldCount());
}

TEST(PadLock, CountsAndExcludesOnceThreadsRun) {
    BeginThread([] {}).join();
    ASSERT_TRUE(IsMultiThread());
    TAbPadLock lock;
    lock.SetHeld(true);
    lock.SetHeld(true);  // re-entrant on the same thread
    EXPECT_EQ(2, lock.HoldCount());

    std::atomic<bool> entered{false};
    std::thread other = BeginThread([&] {
        lock.SetHeld(true);
        entered = true;
        lock.SetHeld(false);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered);
    lock.SetHeld(false);
    lock.SetHeld(false);
    other.join();
    EXPECT_TRUE(entered);
    EXPECT_EQ(0, lock.HoldCount());
    lock.SetHeld(false);  // nothing held: nothing happens
    EXPECT_EQ(0, lock.HoldCount());
}

}  // namespace
}  // namespace orvik
