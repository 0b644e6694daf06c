#include "platform/qt_pump.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <algorithm>

namespace platform {

namespace {
// Milliseconds of the monotonic clock (steady_clock is CLOCK_MONOTONIC on Linux), not wrapped.
std::uint64_t MonotonicMs() {
  using namespace std::chrono;
  return std::uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Arms a timerfd for an absolute monotonic time in ms; 0 disarms it.
void ArmFd(int fd, std::uint64_t deadlineMs) {
  itimerspec at{};  // all zero disarms
  at.it_value.tv_sec = time_t(deadlineMs / 1000);
  at.it_value.tv_nsec = long(deadlineMs % 1000) * 1000000L;
  timerfd_settime(fd, TFD_TIMER_ABSTIME, &at, nullptr);
}
}  // namespace

QtPump::QtPump() {
  wakeFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (wakeFd_ >= 0) {
    auto* notifier = new QSocketNotifier(wakeFd_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
      std::uint64_t expirations = 0;
      (void)!read(wakeFd_, &expirations, sizeof expirations);
    });
  }
  atFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (atFd_ >= 0) {
    auto* notifier = new QSocketNotifier(atFd_, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
      std::uint64_t expirations = 0;
      (void)!read(atFd_, &expirations, sizeof expirations);
      RunDueAtTimers();
    });
  }
}

QtPump::~QtPump() {
  for (auto& [id, timer] : timers_)
    if (timer.qtId) killTimer(timer.qtId);
  if (wakeFd_ >= 0) close(wakeFd_);
  if (atFd_ >= 0) close(atFd_);
}

Tick QtPump::Now() const { return Tick(MonotonicMs()); }

void QtPump::ArmWake(std::uint64_t deadlineMs) { ArmFd(wakeFd_, deadlineMs); }

void QtPump::ProcessMessages() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtPump::WaitFor(const std::function<bool()>& done, Tick timeoutMs) {
  const std::uint64_t startMs = MonotonicMs();
  const Tick start = Tick(startMs);
  bool expired = timeoutMs == 0;
  TimerId deadline = 0;
  if (!expired && wakeFd_ < 0)
    deadline = StartTimer(
        timeoutMs, [&expired] { expired = true; }, false);
  bool result = false;
  for (;;) {
    if (done()) {
      result = true;
      break;
    }
    if (terminating_ || expired || Elapsed(start, Now()) >= timeoutMs) break;
    // Only the innermost wait blocks, so one timerfd serves them all: each wait arms it for its
    // own deadline before it blocks again.
    if (wakeFd_ >= 0) ArmWake(startMs + timeoutMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  if (wakeFd_ >= 0) ArmWake(0);
  StopTimer(deadline);
  return result;
}

Pump::TimerId QtPump::StartTimer(Tick intervalMs, Task task, bool repeat) {
  TimerId id = nextId_++;
  int qtId = startTimer(std::chrono::milliseconds(intervalMs), Qt::PreciseTimer);
  timers_[id] = Timer{std::move(task), qtId, repeat};
  byQtId_[qtId] = id;
  return id;
}

Pump::TimerId QtPump::StartTimerAt(Tick due, Task task) {
  const auto ahead = std::int32_t(due - Now());
  const std::uint64_t nowMs = MonotonicMs();
  const std::uint64_t dueMs = nowMs + std::uint64_t(ahead > 0 ? ahead : 0);
  // Without a timerfd a precise relative timer comes as close as Qt allows.
  if (atFd_ < 0) return StartTimer(Tick(dueMs - nowMs), std::move(task), false);
  TimerId id = nextId_++;
  timers_[id] = Timer{std::move(task), 0, false};
  atTimers_.emplace(dueMs, id);
  ArmAt();
  return id;
}

void QtPump::ArmAt() {
  ArmFd(atFd_, atTimers_.empty() ? 0 : std::max<std::uint64_t>(atTimers_.begin()->first, 1));
}

void QtPump::RunDueAtTimers() {
  // Each timer leaves the queue before its call: a call that waits in a nested loop may come
  // back here for the next ones.
  while (!atTimers_.empty() && atTimers_.begin()->first <= MonotonicMs()) {
    const TimerId id = atTimers_.begin()->second;
    atTimers_.erase(atTimers_.begin());
    auto it = timers_.find(id);
    if (it == timers_.end()) continue;  // stopped meanwhile
    Task task = std::move(it->second.task);
    timers_.erase(it);
    ArmAt();
    task();
  }
  ArmAt();
}

void QtPump::StopTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  if (it->second.qtId) {
    killTimer(it->second.qtId);
    byQtId_.erase(it->second.qtId);
  }
  if (it->second.running)
    it->second.qtId = 0;  // erased once its call returns
  else
    timers_.erase(it);
}

void QtPump::timerEvent(QTimerEvent* event) {
  auto q = byQtId_.find(event->timerId());
  if (q == byQtId_.end()) return;
  TimerId id = q->second;
  Timer& timer = timers_[id];
  if (!timer.repeat) {
    killTimer(timer.qtId);
    byQtId_.erase(q);
    Task task = std::move(timer.task);
    timers_.erase(id);
    task();
    return;
  }
  if (timer.running) return;  // still inside its previous call
  timer.running = true;
  Task task = timer.task;
  task();
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second.running = false;
  if (!it->second.qtId) timers_.erase(it);
}

void QtPump::Post(Task task) {
  QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void QtPump::Run() {
  if (terminating_) return;
  QEventLoop loop;
  mainLoop_ = &loop;
  loop.exec();
  mainLoop_ = nullptr;
}

void QtPump::Terminate() {
  Pump::Terminate();
  if (mainLoop_) mainLoop_->quit();
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->wakeUp();
}

}  // namespace platform
