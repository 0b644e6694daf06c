#pragma once
// The UI thread's message pump. Every wait of the program (command echoes, transfer pacing, boot
// loader answers, driver readiness, HTTP) goes through WaitFor, which keeps dispatching events
// while it waits and blocks between them.
#include <cstdint>
#include <functional>

#include "platform/clock.h"

namespace platform {

class Pump : public Clock {
 public:
  using Task = std::function<void()>;
  using TimerId = std::uint64_t;  // 0 is never a timer

  // Dispatches everything that is pending now, without blocking.
  virtual void ProcessMessages() = 0;
  // Dispatches events until `done` holds (true), the timeout passes or the program terminates
  // (false). `done` is checked before anything is dispatched.
  virtual bool WaitFor(const std::function<bool()>& done, Tick timeoutMs) = 0;
  // Calls `task` every `intervalMs`, or once when !repeat. A repeating timer does not fire again
  // while its own call is still running in a nested wait.
  virtual TimerId StartTimer(Tick intervalMs, Task task, bool repeat = true) = 0;
  // Calls `task` once when Now() reaches `due` (a tick at most 2^31 ms ahead; one passed already
  // runs at once). Unlike a relative timer it fires on the millisecond boundary itself, which is
  // where a USB frame begins; StopTimer cancels it.
  virtual TimerId StartTimerAt(Tick due, Task task) = 0;
  virtual void StopTimer(TimerId id) = 0;
  // Queues `task` to run on the UI thread after what is pending now.
  virtual void Post(Task task) = 0;
  // Runs the main loop until Terminate.
  virtual void Run() = 0;

  // Ends Run and every wait; waits started afterwards return at once.
  virtual void Terminate() { terminating_ = true; }
  bool Terminating() const { return terminating_; }

  // Waits for nothing: the time passes while events are dispatched.
  void Sleep(Tick ms) { WaitFor([] { return false; }, ms); }

 protected:
  bool terminating_ = false;
};

}  // namespace platform
