/*
 * Checks SimPump, a pump whose clock is virtual. A failing wait moves time by exactly its timeout,
 * and an event posted for later ends a wait at its due tick. Ticks wrap modulo 2^32. Timers fire
 * in due order and stop on request, and a repeating timer is never re-entered from a wait nested
 * inside its own callback. Terminate ends waits without moving the clock, and absolute-tick timers
 * fire exactly at their tick.
 */
#include "platform/sim_pump.h"

#include <gtest/gtest.h>

#include <vector>

using platform::SimPump;

TEST(SimPump, TimeOutEndsAfterExactlyItsVirtualTime) {
  SimPump pump(1000);
  EXPECT_FALSE(pump.WaitFor([] { return false; }, 5000));
  // Starts at 1000 and times out after 5000 virtual ms: 1000 + 5000 = 6000.
  EXPECT_EQ(pump.Now(), 6000u);
}

TEST(SimPump, EventPostedAt30msEndsTheWaitAt30ms) {
  SimPump pump;
  bool echoed = false;
  pump.PostAfter(30, [&] { echoed = true; });
  EXPECT_TRUE(pump.WaitFor([&] { return echoed; }, 5000));
  EXPECT_EQ(pump.Now(), 30u);
}

TEST(SimPump, TicksWrapModulo2To32) {
  SimPump pump(0xFFFFFFF0u);
  platform::Tick start = pump.Now();
  pump.Advance(0x20);
  // 0xFFFFFFF0 + 0x20 = 0x100000010, which wraps to 0x10.
  EXPECT_EQ(pump.Now(), 0x10u);
  // Elapsed still gives 0x20 across the wrap, because it subtracts modulo 2^32.
  EXPECT_EQ(platform::Elapsed(start, pump.Now()), 0x20u);
}

TEST(SimPump, TimersFireInOrderAndStopWhenAsked) {
  SimPump pump;
  std::vector<std::pair<char, platform::Tick>> fired;
  auto a = pump.StartTimer(100, [&] { fired.push_back({'a', pump.Now()}); });
  pump.StartTimer(150, [&] { fired.push_back({'b', pump.Now()}); }, false);
  pump.Post([&] { fired.push_back({'p', pump.Now()}); });
  pump.Advance(250);
  pump.StopTimer(a);
  pump.Advance(1000);
  // The post runs at 0 before any timer. 'a' repeats every 100 ms (100, 200), and 'b' fires only
  // once, at 150. Stopping 'a' at 250 drops its 300 and every later tick.
  EXPECT_EQ(fired, (std::vector<std::pair<char, platform::Tick>>{
                       {'p', 0}, {'a', 100}, {'b', 150}, {'a', 200}}));
  // Nothing is pending: 'a' was stopped and the one-shot 'b' has already fired.
  EXPECT_TRUE(pump.Idle());
}

TEST(SimPump, RepeatingTimerDoesNotReenterItsOwnNestedWait) {
  SimPump pump;
  int calls = 0, depth = 0, maxDepth = 0;
  pump.StartTimer(10, [&] {
    ++calls;
    maxDepth = std::max(maxDepth, ++depth);
    pump.Sleep(50);  // a nested wait, as a command echo wait inside a timer would be
    --depth;
  });
  pump.Advance(200);
  // The 10 ms timer comes due again during the 50 ms sleep, but it never starts a second call
  // inside the first, so depth never exceeds 1.
  EXPECT_EQ(maxDepth, 1);
  EXPECT_GE(calls, 3);
}

TEST(SimPump, TerminateEndsWaitsAtOnce) {
  SimPump pump;
  pump.PostAfter(20, [&] { pump.Terminate(); });
  EXPECT_FALSE(pump.WaitFor([] { return false; }, 5000));
  // The clock stops at the tick where Terminate ran rather than running on to 5020.
  EXPECT_EQ(pump.Now(), 20u);
  EXPECT_FALSE(pump.WaitFor([] { return false; }, 5000));
  // A second wait after Terminate fails without advancing the clock at all.
  EXPECT_EQ(pump.Now(), 20u);
}

TEST(SimPump, TimersAtATickFireExactlyThere) {
  platform::SimPump pump(1000);
  std::vector<platform::Tick> fired;
  pump.StartTimerAt(1007, [&] { fired.push_back(pump.Now()); });
  pump.StartTimerAt(990, [&] { fired.push_back(pump.Now()); });  // passed: at once
  const auto stopped = pump.StartTimerAt(1003, [&] { fired.push_back(0); });
  pump.StopTimer(stopped);
  pump.Advance(20);
  // The tick that had already passed fires at the current 1000, not at 990; the timer at 1003 was
  // stopped and never pushes 0.
  EXPECT_EQ(fired, (std::vector<platform::Tick>{1000, 1007}));
}
