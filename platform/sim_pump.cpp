/*
 * Drives a virtual clock: `timers_` holds each timer's task by id, while `queue_` orders its
 * pending run by due time and then by scheduling sequence, so timers due at the same time run in
 * the order they were scheduled. RunOneDue takes one due entry. ProcessMessages drains what is due
 * now, and WaitFor and Run move `now_` forward to the next entry whenever nothing is due.
 */
#include "platform/sim_pump.h"

namespace platform {

void SimPump::Schedule(TimerId id, std::uint64_t due) { queue_.emplace(Key{due, seq_++}, id); }

Pump::TimerId SimPump::StartTimer(Tick intervalMs, Task task, bool repeat) {
  TimerId id = nextId_++;
  timers_[id] = Timer{std::move(task), intervalMs, repeat};
  Schedule(id, now_ + intervalMs);
  return id;
}

Pump::TimerId SimPump::StartTimerAt(Tick due, Task task) {
  // Taken as a signed difference, so a due tick a little behind Now() gives a negative value and
  // runs at once: Now()=10 and due=7 give -3, scheduled at `now_`.
  const auto ahead = std::int32_t(due - Now());
  TimerId id = nextId_++;
  timers_[id] = Timer{std::move(task), 0, false};
  Schedule(id, now_ + std::uint64_t(ahead > 0 ? ahead : 0));
  return id;
}

void SimPump::StopTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  if (it->second.running) {
    it->second.stopped = true;  // removed once its call returns
    return;
  }
  timers_.erase(it);
  // A linear search, because `queue_` is keyed by time, not by id; a timer has at most one pending
  // entry, so the first match is the only one.
  for (auto q = queue_.begin(); q != queue_.end(); ++q)
    if (q->second == id) {
      queue_.erase(q);
      break;
    }
}

void SimPump::Post(Task task) { StartTimer(0, std::move(task), false); }

bool SimPump::RunOneDue() {
  if (queue_.empty() || queue_.begin()->first.first > now_) return false;
  TimerId id = queue_.begin()->second;
  queue_.erase(queue_.begin());
  auto it = timers_.find(id);
  if (it == timers_.end()) return true;
  if (!it->second.repeat) {
    Task task = std::move(it->second.task);
    timers_.erase(it);
    task();
    return true;
  }
  // While the task runs, StopTimer only marks the timer, so the entry found again after the call
  // is still valid to reschedule or erase.
  it->second.running = true;
  Task task = it->second.task;  // copy: the timer may be stopped inside its own call
  task();
  it = timers_.find(id);
  if (it == timers_.end()) return true;
  it->second.running = false;
  if (it->second.stopped)
    timers_.erase(it);
  else
    Schedule(id, now_ + (it->second.interval ? it->second.interval : 1));
  return true;
}

void SimPump::ProcessMessages() {
  while (!terminating_ && RunOneDue()) {
  }
}

bool SimPump::WaitFor(const std::function<bool()>& done, Tick timeoutMs) {
  const std::uint64_t deadline = now_ + timeoutMs;
  for (;;) {
    if (done()) return true;
    if (terminating_) return false;
    if (RunOneDue()) continue;
    if (now_ >= deadline) return false;
    // Nothing due: jump to the next event or the deadline, whichever comes first.
    std::uint64_t next = queue_.empty() ? deadline : queue_.begin()->first.first;
    now_ = next < deadline ? next : deadline;
  }
}

void SimPump::Run() {
  while (!terminating_ && !queue_.empty()) {
    if (!RunOneDue()) now_ = queue_.begin()->first.first;
  }
}

}  // namespace platform
