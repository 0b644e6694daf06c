/*
 * Wraps a QTimer held by value; each timeout calls the handler with this wrapper.
 */
#include "ui/controls/runtime_timer.h"

namespace ui {

QtRuntimeTimer::QtRuntimeTimer(int intervalMs, device::TimerHandler onTick,
                               std::shared_ptr<void> slot)
    : slot_(std::move(slot)) {
  timer_.setInterval(intervalMs);
  QObject::connect(&timer_, &QTimer::timeout, [this, onTick = std::move(onTick)] {
    if (onTick) onTick(*this);
  });
}

void QtRuntimeTimer::SetEnabled(bool enabled) {
  // Returning early matters, because QTimer::start() on a running timer restarts its interval.
  if (enabled == timer_.isActive()) return;
  if (enabled)
    timer_.start();
  else
    timer_.stop();
}

}  // namespace ui
