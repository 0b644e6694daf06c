/*
 * Runs QtPump on a real QCoreApplication event loop. A wait ends when a Qt timer makes its
 * predicate true, or when its time runs out. Repeating timers and posted callbacks run during
 * waits. Terminate ends Run and leaves later waits failing. Timers set at an absolute tick fire in
 * tick order.
 */
#include "platform/qt_pump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <ctime>
#include <vector>

using platform::QtPump;

class QtPumpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "qt_pump_test";
    static char* argv[] = {name, nullptr};
    // Created once for the whole suite and never deleted; Qt allows only one application object
    // per process, so later fixtures reuse it.
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  QtPump pump;
};

TEST_F(QtPumpTest, WaitEndsWhenAnEventMakesThePredicateTrue) {
  bool echoed = false;
  QTimer::singleShot(30, [&] { echoed = true; });
  EXPECT_TRUE(pump.WaitFor([&] { return echoed; }, 5000));
  EXPECT_TRUE(echoed);
}

TEST_F(QtPumpTest, WaitTimesOutAndTimersAndPostsRun) {
  int ticks = 0;
  bool posted = false;
  auto id = pump.StartTimer(5, [&] { ++ticks; });
  pump.Post([&] { posted = true; });
  EXPECT_TRUE(pump.WaitFor([&] { return ticks >= 3; }, 5000));
  // The predicate never holds, so this wait must return false after about 20 ms while the 5 ms
  // timer keeps firing.
  EXPECT_FALSE(pump.WaitFor([] { return false; }, 20));
  pump.StopTimer(id);
  EXPECT_TRUE(posted);
  // After StopTimer, a 20 ms sleep would have given about four more 5 ms ticks; none may arrive.
  int frozen = ticks;
  pump.Sleep(20);
  EXPECT_EQ(ticks, frozen);
}

TEST_F(QtPumpTest, TerminateEndsRunAndWaits) {
  // The false argument makes the timer fire only once; its callback calls Terminate from inside
  // Run, which is what makes Run return.
  pump.StartTimer(10, [&] { pump.Terminate(); }, false);
  pump.Run();
  EXPECT_TRUE(pump.Terminating());
  // Terminating stays set after Run returns, so even a 5000 ms wait with a false predicate reports
  // failure.
  EXPECT_FALSE(pump.WaitFor([] { return false; }, 5000));
}

TEST_F(QtPumpTest, TimersAtATickFireOnceTheClockReachesItInTheirOrder) {
  std::vector<int> order;
  platform::Tick firedAt[2] = {};
  const platform::Tick now = pump.Now();
  pump.StartTimerAt(now + 20, [&] {
    order.push_back(2);
    firedAt[1] = pump.Now();
  });
  pump.StartTimerAt(now + 10, [&] {
    order.push_back(1);
    firedAt[0] = pump.Now();
  });
  const auto stopped = pump.StartTimerAt(now + 15, [&] { order.push_back(99); });
  pump.StartTimerAt(now - 5, [&] { order.push_back(0); });  // passed already: runs at once
  pump.StopTimer(stopped);
  pump.WaitFor([&] { return order.size() == 3; }, 2000);
  // Gives any late extra call time to arrive before order is checked; 99 must never appear because
  // its timer was stopped.
  pump.Sleep(10);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  // The difference is cast to signed 32 bits so that a wrapped clock still compares correctly:
  // firedAt 5 against a target of 0xFFFFFFFB gives 10, which counts as late.
  EXPECT_GE(std::int32_t(firedAt[0] - (now + 10)), 0);
  EXPECT_GE(std::int32_t(firedAt[1] - (now + 20)), 0);
}
