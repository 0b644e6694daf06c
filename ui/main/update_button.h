#pragma once
// The "Update Tool" button and the automatic update hint. The button shows how many updates are
// offered. Once one is found, the main window is asked to come up and the hint waits, ticking,
// until the window is in front and no firmware update runs; then it opens the update window by
// itself, once, and never after the user opened that window by hand.
#include <filesystem>
#include <functional>

#include "platform/pump.h"

namespace skin {
class TSkin;
}

namespace ui {

class UpdateWindowPort;

class UpdateButton {
 public:
  static constexpr int kHintMs = 200;

  // What the button asks of the main window.
  struct Window {
    std::function<skin::TSkin*()> skin{};  // the main skin, once built
    std::function<void()> requestShow{};   // come up, as a later start's show request does
    std::function<bool()> inFront{};
    std::function<bool()> firmwareRuns{};
    std::function<bool()> loadedDevice{};  // some device is present and loaded
    std::function<UpdateWindowPort&()> updateWindow{};
  };

  UpdateButton(platform::Pump& pump, Window window);
  ~UpdateButton();
  UpdateButton(const UpdateButton&) = delete;
  UpdateButton& operator=(const UpdateButton&) = delete;

  // The number of offers: 0 or less shows the idle pictures and no caption; more shows the
  // offered pictures with the count and enables the button. Pictures come from `skinDir`.
  void SetCount(int count, const std::filesystem::path& skinDir);
  // The user opens the update window; the hint will not open it after that.
  void Click();

  int Count() const { return count_; }
  bool HintPending() const { return autoHint_; }

 private:
  void Tick();
  void Restart();
  void Stop();

  platform::Pump& pump_;
  Window window_;
  int count_ = 0;
  bool autoHint_ = true;
  platform::Pump::TimerId timer_ = 0;
};

}  // namespace ui
