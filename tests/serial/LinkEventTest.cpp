// The event between the serial reader and a waiting caller: set and reset
// without a lock, with a wake-up only for a caller that sleeps.

#include "serial/LinkEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(LinkEvent, StaysSetUntilResetAndTimesOutWhenNeverSet) {
    LinkEvent event;
    EXPECT_FALSE(event.WaitFor(0ms));
    EXPECT_FALSE(event.WaitFor(20ms));
    event.Set();
    EXPECT_TRUE(event.WaitFor(0ms));
    EXPECT_TRUE(event.WaitFor(0ms));
    event.Reset();
    EXPECT_FALSE(event.WaitFor(0ms));
}

// Two threads hand a turn back and forth through two events, as caller and
// reader do, so every kind of timing between a setter and a waiter that is
// about to sleep comes up. A lost wake-up shows as a wait that times out.
TEST(LinkEvent, NoWakeUpIsLostBetweenTwoThreads) {
    constexpr int kTurns = 5000;
    constexpr auto kGenerous = 5s;
    LinkEvent toPeer;
    LinkEvent toCaller;
    std::atomic<int> peerMissed{0};
    std::thread peer([&] {
        for (int turn = 0; turn < kTurns; ++turn) {
            if (!toPeer.WaitFor(kGenerous)) ++peerMissed;
            toPeer.Reset();
            toCaller.Set();
        }
    });
    int callerMissed = 0;
    for (int turn = 0; turn < kTurns; ++turn) {
        toPeer.Set();
        if (!toCaller.WaitFor(kGenerous)) ++callerMissed;
        toCaller.Reset();
    }
    peer.join();
    EXPECT_EQ(callerMissed, 0);
    EXPECT_EQ(peerMissed.load(), 0);
}

}  // namespace
