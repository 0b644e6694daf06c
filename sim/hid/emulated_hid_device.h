#pragma once
// An emulated USB HID interface on the emulated bus: its own report descriptor, attributes,
// product string and indexed strings; plugged, unplugged and re-plugged by code; every request
// the program makes of it recorded with its time. Emulated products derive from it and answer
// through the hooks; input reports they send reach the program after the bus's USB latency.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/hid/hid_controller.h"
#include "platform/pump.h"

namespace sim {

class SimHidBus;

// What the host sees of an interface when it enumerates it.
struct EmulatedIdentity {
  platform::HidAttributes attributes;
  std::u16string product;
  std::vector<std::uint8_t> reportDescriptor;
  std::map<int, std::u16string> strings;  // indexed string descriptors
};

class EmulatedHidDevice {
 public:
  enum class RequestKind { OutputReport, SetFeature, GetString };
  // One request of the program as the device received it.
  struct Request {
    platform::Tick time = 0;
    RequestKind kind = RequestKind::OutputReport;
    std::vector<std::uint8_t> data;  // the report, byte 0 its ID; empty for GetString
    int stringIndex = 0;             // GetString only
  };

  // Starts unplugged.
  EmulatedHidDevice(SimHidBus& bus, std::string name, EmulatedIdentity identity);
  virtual ~EmulatedHidDevice();
  EmulatedHidDevice(const EmulatedHidDevice&) = delete;
  EmulatedHidDevice& operator=(const EmulatedHidDevice&) = delete;

  // Appears on the bus with the current identity as a new interface; the program hears of it
  // through its device-change event. Plugging a plugged device does nothing.
  void Plug();
  // Leaves the bus: the interface reads as unplugged and input reports on the way are lost.
  void Unplug();
  bool IsPlugged() const { return plugged_; }

  const std::string& Name() const { return name_; }
  const EmulatedIdentity& Identity() const { return identity_; }
  const std::vector<Request>& Requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }

 protected:
  // The program wrote an output report (byte 0 its report ID, the interface's output report
  // length). False makes the write fail.
  virtual bool OnOutputReport(const std::uint8_t* data, std::size_t size) { return true; }
  // A set-feature request (byte 0 the report ID). False makes it fail.
  virtual bool OnSetFeature(const std::uint8_t* data, std::size_t size) { return true; }
  // An indexed string-descriptor request; the base answers from the identity's strings.
  virtual bool OnStringRequest(int index, std::u16string& text);

  // Sends an input report: `size` data bytes after the report ID (0 when the device uses none).
  void SendInput(std::uint8_t reportId, const std::uint8_t* data, std::size_t size);
  void SendInput(std::uint8_t reportId, std::initializer_list<std::uint8_t> data) {
    SendInput(reportId, data.begin(), data.size());
  }
  // The identity of the next plug.
  void SetIdentity(EmulatedIdentity identity) { identity_ = std::move(identity); }
  // Leaves the bus on the next pass of the pump and comes back `gapMs` later as `next`, as a
  // device does that restarts into another mode (a boot loader, say). Safe to call from a hook.
  void Reenumerate(EmulatedIdentity next, platform::Tick gapMs);
  platform::Pump& Pump() const;

 private:
  friend class SimHidBus;
  friend class SimInterface;
  bool ReceiveOutput(const std::uint8_t* data, std::size_t size);
  bool ReceiveFeature(const std::uint8_t* data, std::size_t size);
  bool ReceiveStringRequest(int index, std::u16string& text);
  void StopReenumeration();

  SimHidBus* bus_;  // none once the bus is gone
  std::string name_;
  EmulatedIdentity identity_;
  bool plugged_ = false;
  std::vector<Request> requests_;
  platform::Pump::TimerId reenumerateTimer_ = 0;
};

}  // namespace sim
