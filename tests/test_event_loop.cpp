#include "platform/event_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace qorva;

TEST(VirtualEventLoop, TimersFireInTimeOrderAndDelayNests) {
    VirtualEventLoop loop;
    std::vector<std::pair<char, int64_t>> fired;
    loop.startTimer(100, [&] { fired.push_back({'p', loop.now()}); });
    loop.post(250, [&] {
        fired.push_back({'x', loop.now()});
        loop.delay(120); // the periodic timer keeps ticking inside the nested wait
        fired.push_back({'y', loop.now()});
    });
    loop.runUntil(400);
    const std::vector<std::pair<char, int64_t>> expected{{'p', 100}, {'p', 200}, {'x', 250},
                                                         {'p', 300}, {'y', 370}, {'p', 400}};
    EXPECT_EQ(fired, expected);
    EXPECT_EQ(loop.now(), 400);
    EXPECT_FALSE(loop.hasPendingPosts());
}

// The window's events run while the loop waits for the next timer: a click among them may
// stop that timer, or run it in a nested wait (a modal dialog, a Delay).
struct LoopWithEventsWhileWaiting : VirtualEventLoop {
    std::function<void()> duringWait;
    void waitUntil(int64_t deadline) override {
        if (auto events = std::exchange(duringWait, nullptr)) events();
        VirtualEventLoop::waitUntil(deadline);
    }
};

TEST(VirtualEventLoop, ATimerStoppedOrRunWhileWaitingForItIsNotRunAgain) {
    LoopWithEventsWhileWaiting loop;
    std::vector<int64_t> ticks;
    const auto poll = loop.startTimer(50, [&] { ticks.push_back(loop.now()); });
    loop.duringWait = [&] { loop.stopTimer(poll); }; // STOP clicked while waiting for the poll
    loop.runUntil(200);
    EXPECT_TRUE(ticks.empty());

    loop.startTimer(50, [&] { ticks.push_back(loop.now()); });
    loop.duringWait = [&] { loop.delay(60); }; // its first tick comes in the nested wait
    loop.runUntil(400);
    EXPECT_EQ(ticks, (std::vector<int64_t>{250, 300, 350, 400}));
}
