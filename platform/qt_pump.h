#pragma once
// The pump on Qt's event loop. Waits block in the event dispatcher until an event arrives or the
// deadline; they never spin a core. The deadline of a wait falls on the millisecond boundary at
// which Now() reaches it (a timerfd wakes the dispatcher there), so a wait of n ticks ends with
// the clock, not up to a millisecond after it, and paced transfers keep to their tick gaps.
#include <QEventLoop>
#include <QObject>
#include <chrono>
#include <map>

#include "platform/pump.h"

namespace platform {

class QtPump : public QObject, public Pump {
  Q_OBJECT
 public:
  QtPump();
  ~QtPump() override;

  Tick Now() const override;
  void ProcessMessages() override;
  bool WaitFor(const std::function<bool()>& done, Tick timeoutMs) override;
  TimerId StartTimer(Tick intervalMs, Task task, bool repeat = true) override;
  TimerId StartTimerAt(Tick due, Task task) override;
  void StopTimer(TimerId id) override;
  void Post(Task task) override;
  void Run() override;
  void Terminate() override;

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  struct Timer {
    Task task;
    int qtId = 0;
    bool repeat = false;
    bool running = false;
  };
  std::map<TimerId, Timer> timers_;
  std::map<int, TimerId> byQtId_;
  // Wakes the dispatcher at an absolute monotonic time; -1 when the system has no timerfd (then
  // a precise Qt timer marks the deadline instead).
  int wakeFd_ = -1;
  void ArmWake(std::uint64_t deadlineMs);
  // Timers at an absolute time: a second timerfd, armed for the earliest of them.
  int atFd_ = -1;
  std::multimap<std::uint64_t, TimerId> atTimers_;  // monotonic ms, not wrapped
  void ArmAt();
  void RunDueAtTimers();
  TimerId nextId_ = 1;
  int runDepth_ = 0;
  QEventLoop* mainLoop_ = nullptr;
};

}  // namespace platform
