#pragma once
// The Qt side of device::RuntimeTimer: a timer of the UI thread whose ticks go to a plain
// handler. It never ticks while it is disabled.
#include <QTimer>
#include <memory>

#include "device/runtime_controls.h"

namespace ui {

class QtRuntimeTimer : public device::RuntimeTimer {
 public:
  // `slot` is released with the handle.
  QtRuntimeTimer(int intervalMs, device::TimerHandler onTick, std::shared_ptr<void> slot);

  void SetEnabled(bool enabled) override;
  bool Enabled() const override { return timer_.isActive(); }
  void SetInterval(int milliseconds) override { timer_.setInterval(milliseconds); }
  int Interval() const override { return timer_.interval(); }

 private:
  QTimer timer_;
  std::shared_ptr<void> slot_;
};

}  // namespace ui
