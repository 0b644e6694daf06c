#pragma once
// A pump on a virtual clock for tests and emulation: when nothing is due, time jumps straight to
// the next timer or scheduled event, so long time-outs run in microseconds and every run gives the
// same result.
#include <cstdint>
#include <map>
#include <utility>

#include "platform/pump.h"

namespace platform {

class SimPump : public Pump {
 public:
  explicit SimPump(Tick startTick = 0) : now_(startTick) {}

  Tick Now() const override { return Tick(now_); }
  void ProcessMessages() override;
  bool WaitFor(const std::function<bool()>& done, Tick timeoutMs) override;
  TimerId StartTimer(Tick intervalMs, Task task, bool repeat = true) override;
  TimerId StartTimerAt(Tick due, Task task) override;
  void StopTimer(TimerId id) override;
  void Post(Task task) override;
  // Runs until Terminate or until nothing is scheduled any more.
  void Run() override;

  // Schedules `task` at a virtual delay from now (emulated devices use it for USB latency).
  TimerId PostAfter(Tick delayMs, Task task) { return StartTimer(delayMs, std::move(task), false); }
  // Lets `ms` of virtual time pass, dispatching what falls due.
  void Advance(Tick ms) { Sleep(ms); }
  // Virtual milliseconds since construction, not wrapped.
  std::uint64_t Elapsed64() const { return now_ - start_; }
  bool Idle() const { return queue_.empty(); }

 private:
  struct Timer {
    Task task;
    Tick interval = 0;
    bool repeat = false;
    bool running = false;
    bool stopped = false;
  };
  using Key = std::pair<std::uint64_t, std::uint64_t>;  // due time, order of scheduling

  void Schedule(TimerId id, std::uint64_t due);
  // Runs the earliest event due at or before now; false when there is none.
  bool RunOneDue();

  std::uint64_t now_;
  std::uint64_t start_ = now_;
  std::uint64_t seq_ = 0;
  TimerId nextId_ = 1;
  std::map<Key, TimerId> queue_;
  std::map<TimerId, Timer> timers_;
};

}  // namespace platform
