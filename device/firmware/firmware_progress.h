#pragma once
// Status texts and the progress bar of a running firmware update, on the display that the main
// window bound for it.
#include "device/firmware/firmware_texts.h"
#include "device/main_window_port.h"

namespace device::firmware {

class FirmwareProgress {
 public:
  explicit FirmwareProgress(MainWindowPort& window) : window_(window) {}

  // Shows the status text of a language entry (285..293) and remembers it.
  void Status(int entry) {
    lastStatus_ = entry;
    window_.SetFirmwareCaption(FirmwareText(entry));
  }
  // A new range 0..maximum, starting at 0.
  void Range(int maximum) { window_.SetFirmwareProgressRange(0, maximum, 0); }
  void Set(int value) { window_.SetFirmwareProgress(value); }
  void Step(int step) { window_.StepFirmwareProgress(step); }
  void Fill() { window_.FillFirmwareProgress(); }

  int LastStatus() const { return lastStatus_; }

 private:
  MainWindowPort& window_;
  int lastStatus_ = 0;
};

}  // namespace device::firmware
