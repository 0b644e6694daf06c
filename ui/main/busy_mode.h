#pragma once
// Busy mode freezes a window during long device work: the hourglass cursor, and every control
// disabled, each remembering whether it was enabled so that the last exit gives that back.
// Entries nest; only the outermost entry and exit act.
#include <QPointer>
#include <utility>
#include <vector>

class QWidget;

namespace ui {

class BusyMode {
 public:
  // Controls beyond this many are enabled on the way out, not given back their own state.
  static constexpr int kMaxRememberedControls = 8192;

  explicit BusyMode(QWidget& window) : window_(window) {}

  // True when this entry froze the window (the outermost one).
  bool Enter();
  // True when this exit gave the window back (the last one); an exit too many changes nothing.
  bool Leave();
  int Depth() const { return depth_; }

 private:
  QWidget& window_;
  int depth_ = 0;
  std::vector<std::pair<QPointer<QWidget>, bool>> remembered_;
};

}  // namespace ui
