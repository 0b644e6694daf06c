#pragma once
// HID access through Linux hidraw: the nodes that udev lists and announces, report descriptors
// read with HIDIOCGRDESC and parsed by our own parser, output reports with write(), feature
// reports with HIDIOCSFEATURE, string descriptors through libusb, and input reports read when a
// socket notifier says so, on the UI thread. Needs a QCoreApplication.
#include <memory>
#include <string>
#include <vector>

#include "platform/hid/hid_controller_base.h"
#include "platform/hid/hidraw_source.h"
#include "platform/pump.h"

class QSocketNotifier;

namespace platform::hid {

class HidrawInterface;
class UsbStringReader;

class LinuxHidController : public HidControllerBase {
 public:
  // Enumerates at once; the first change event follows through the pump.
  explicit LinuxHidController(Pump& pump);
  // With another source of nodes (tests).
  LinuxHidController(Pump& pump, std::unique_ptr<HidrawSource> source);
  ~LinuxHidController() override;
  LinuxHidController(const LinuxHidController&) = delete;
  LinuxHidController& operator=(const LinuxHidController&) = delete;

  std::vector<std::string> Problems() const override;

 private:
  void Add(HidrawNode node);
  void HandleEvents();
  void ReadReports(HidrawInterface& device);
  void Unplugged(HidrawInterface& device);
  bool Open(HidInterface& device) override;
  void Close(HidInterface& device) override;

  Pump& pump_;
  std::unique_ptr<HidrawSource> source_;
  std::unique_ptr<UsbStringReader> strings_;
  QSocketNotifier* events_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::hid
