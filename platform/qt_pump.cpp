#include "platform/qt_pump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimerEvent>

namespace platform {

QtPump::QtPump() = default;

QtPump::~QtPump() {
  for (auto& [id, timer] : timers_)
    if (timer.qtId) killTimer(timer.qtId);
}

Tick QtPump::Now() const {
  using namespace std::chrono;
  return Tick(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void QtPump::ProcessMessages() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtPump::WaitFor(const std::function<bool()>& done, Tick timeoutMs) {
  const Tick start = Now();
  // A precise timer at the deadline wakes the dispatcher if nothing else does.
  bool expired = timeoutMs == 0;
  TimerId deadline = 0;
  if (!expired) deadline = StartTimer(timeoutMs, [&expired] { expired = true; }, false);
  bool result = false;
  for (;;) {
    if (done()) {
      result = true;
      break;
    }
    if (terminating_ || expired || Elapsed(start, Now()) >= timeoutMs) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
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
