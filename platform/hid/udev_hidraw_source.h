#pragma once
// The hidraw nodes as udev sees them: enumeration of the "hidraw" subsystem, a monitor for
// arrival and removal, and the identity of the parent USB device (bcdDevice, product string,
// bus and address).
#include "platform/hid/hidraw_source.h"

struct udev;
struct udev_monitor;
struct udev_device;

namespace platform::hid {

class UdevHidrawSource : public HidrawSource {
 public:
  UdevHidrawSource();
  ~UdevHidrawSource() override;
  UdevHidrawSource(const UdevHidrawSource&) = delete;
  UdevHidrawSource& operator=(const UdevHidrawSource&) = delete;

  std::vector<HidrawNode> Enumerate() override;
  int EventFd() const override;
  std::vector<Event> ReadEvents() override;
  std::vector<std::string> Problems() const override { return problems_; }

 private:
  static HidrawNode Describe(udev_device* device);

  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  std::vector<std::string> problems_;
};

}  // namespace platform::hid
