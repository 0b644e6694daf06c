/*
 * Drives the update button's skin and a one-shot pump timer for the automatic hint. SetCount
 * restyles the button; while the hint is pending and offers exist, it asks the window to come up
 * and starts the timer. Tick re-arms itself every kHintMs until the window is ready, then opens
 * the update window once. Click clears autoHint_, so later counts and ticks open nothing. Stop
 * runs before every restart and in the destructor.
 */
#include "ui/main/update_button.h"

#include <string>

#include "common/utf16.h"
#include "skin/control_names.h"
#include "skin/skin.h"
#include "ui/main/main_skin_style.h"
#include "ui/pop_up_ports.h"

namespace ui {

namespace ms = skin_names::main;

UpdateButton::UpdateButton(platform::Pump& pump, Window window)
    : pump_(pump), window_(std::move(window)) {}

UpdateButton::~UpdateButton() { Stop(); }

void UpdateButton::SetCount(int count, const std::filesystem::path& skinDir) {
  Stop();
  count_ = count;
  if (skin::TSkin* s = window_.skin()) {
    if (count <= 0) {
      ReplacePictures(*s, ms::kUpdateTool, skinDir, ms::kUpdateToolIdle);
      s->SetCaption(ms::kUpdateTool, u"");
    } else {
      ReplacePictures(*s, ms::kUpdateTool, skinDir, ms::kUpdateToolOffered);
      s->SetCaption(ms::kUpdateTool, utf16::FromUtf8(std::to_string(count)));
      s->SetEnabled(ms::kUpdateTool, true);
    }
    s->RedrawAll();
  }
  if (autoHint_ && count > 0) {
    // As a later start's show request does: the window comes up, then the hint waits for it.
    pump_.Post([this] { window_.requestShow(); });
    Restart();
  }
}

void UpdateButton::Click() {
  autoHint_ = false;
  window_.updateWindow().OpenByHand();
}

void UpdateButton::Restart() {
  Stop();
  timer_ = pump_.StartTimer(
      kHintMs, [this] { Tick(); }, false);
}

void UpdateButton::Stop() {
  if (timer_) pump_.StopTimer(timer_);
  timer_ = 0;
}

void UpdateButton::Tick() {
  // Stop zeroes timer_, so a tick arriving after a stop returns here.
  if (pump_.Terminating() || !timer_) return;
  timer_ = 0;
  UpdateWindowPort& update = window_.updateWindow();
  // Waits while firmware runs or the window is not in front, unless the update window already
  // shows and no device is loaded.
  if ((window_.firmwareRuns() || !window_.inFront()) &&
      (!update.IsShowing() || window_.loadedDevice())) {
    Restart();
    return;
  }
  if (count_ > 0 && autoHint_) {
    autoHint_ = false;
    update.OpenAutomatically();
  }
}

}  // namespace ui
