#pragma once
// HID access: the interfaces of the machine, claimed by the program one at a time, with their
// attributes, capabilities and report traffic. Two realisations: hidraw on Linux and the emulated
// bus of sim/. Everything here runs on the UI thread; input reports and arrival/removal events
// are delivered through the pump.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class HidReportType { Input, Output, Feature };

struct HidAttributes {
  std::uint16_t vendorId = 0;
  std::uint16_t productId = 0;
  std::uint16_t version = 0;  // bcdDevice
};

// Top-level collection and report byte lengths as Windows reports them: the longest report of
// each type plus one byte for the report ID, also when the device uses no report IDs; 0 when the
// interface has no report of that type.
struct HidCaps {
  std::uint16_t usagePage = 0;
  std::uint16_t usage = 0;
  std::uint16_t inputReportLength = 0;
  std::uint16_t outputReportLength = 0;
  std::uint16_t featureReportLength = 0;
};

// One HID interface. The controller owns it; the program borrows it between CheckOut and CheckIn.
// An interface unplugged while checked out stays valid (reading as not plugged in) until it is
// checked in; then the controller may drop it.
class HidDevice {
 public:
  virtual ~HidDevice() = default;

  virtual bool IsPluggedIn() const = 0;
  virtual bool IsCheckedOut() const = 0;
  virtual HidAttributes Attributes() const = 0;
  virtual std::u16string ProductName() const = 0;
  virtual HidCaps Caps() const = 0;
  // Report IDs among the value capabilities of one report type (0 when the device uses no report
  // IDs). False when the capabilities cannot be read.
  virtual bool ValueCapReportIds(HidReportType type, std::vector<std::uint8_t>& ids) const = 0;
  // Where the interface lives: "/dev/hidraw3" or the emulated bus's name for it.
  virtual std::string Path() const = 0;
  // Why the program may not open this interface, naming it and telling how to grant access;
  // empty when it may. Such an interface is listed but never claimed.
  virtual std::string AccessProblem() const { return {}; }

  // Writes one output report (byte 0 the report ID). False on failure; `written` tells how many
  // bytes went out.
  virtual bool WriteOutputReport(const std::uint8_t* data, std::size_t length,
                                 std::size_t& written) = 0;
  // HID set-feature request (byte 0 the report ID).
  virtual bool SetFeature(const std::uint8_t* data, std::size_t length) = 0;
  // Indexed USB string-descriptor request to the device.
  virtual bool GetIndexedString(int index, std::u16string& text) = 0;
};

class HidController {
 public:
  // An interface arrived or left (also fired once the controller has enumerated at start).
  using DeviceChangeHandler = std::function<void()>;
  // An input report of a checked-out interface: its report ID and the bytes after it (input
  // report length minus one).
  using DeviceDataHandler = std::function<void(HidDevice& device, std::uint8_t reportId,
                                               const std::uint8_t* data, std::size_t size)>;
  using Predicate = std::function<bool(HidDevice& device)>;

  virtual ~HidController() = default;

  void SetDeviceChangeHandler(DeviceChangeHandler handler) { onChange_ = std::move(handler); }
  void SetDeviceDataHandler(DeviceDataHandler handler) { onData_ = std::move(handler); }

  // Every interface currently known, plugged in or still checked out.
  virtual std::vector<HidDevice*> Devices() = 0;
  // Claims the first plugged-in, unclaimed interface that `accept` takes; none when none does.
  virtual HidDevice* CheckOut(const Predicate& accept) = 0;
  // Releases a claimed interface; its input reports stop.
  virtual void CheckIn(HidDevice* device) = 0;
  // What keeps interfaces out of reach (a node the user may not open, no device events), one
  // sentence each, for the program and the tools to show; empty when nothing does.
  virtual std::vector<std::string> Problems() const { return {}; }

 protected:
  void NotifyChange() {
    if (onChange_) onChange_();
  }
  void NotifyData(HidDevice& device, std::uint8_t reportId, const std::uint8_t* data,
                  std::size_t size) {
    if (onData_) onData_(device, reportId, data, size);
  }

 private:
  DeviceChangeHandler onChange_;
  DeviceDataHandler onData_;
};

}  // namespace platform
