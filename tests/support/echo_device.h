#pragma once
// Small device classes of the test suite: an emulated vendor interface that echoes every command
// frame (shaped like the mouse's: report 4 with 63 data bytes both ways, feature reports 0x20 and
// 0x3F), and a TClassDevice subclass that claims it and accepts its answers.
#include <cstdint>
#include <string>
#include <vector>

#include "device/class_device.h"
#include "device/hid_interface.h"
#include "sim/hid/emulated_hid_device.h"
#include "sim/hid/sim_hid_bus.h"

namespace testing_support {

inline sim::EmulatedIdentity VendorIdentity(std::uint16_t vendorId, std::uint16_t productId,
                                            std::uint16_t version,
                                            std::u16string product = u"Echo Device") {
  sim::EmulatedIdentity id;
  id.attributes = {vendorId, productId, version};
  id.product = std::move(product);
  id.reportDescriptor = {
      0x06, 0x32, 0xFF,                                // Usage Page (0xFF32)
      0x0A, 0x32, 0xFF,                                // Usage (0xFF32)
      0xA1, 0x01,                                      // Collection (Application)
      0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,        // Logical 0..255, Report Size 8
      0x85, 0x04, 0x95, 0x3F, 0x09, 0x01, 0x81, 0x02,  // Report ID 4, 63 x Input
      0x09, 0x02, 0x91, 0x02,                          // 63 x Output
      0x85, 0x20, 0x95, 0x3B, 0x09, 0x03, 0xB1, 0x02,  // Report ID 0x20, 59 x Feature
      0x85, 0x3F, 0x95, 0x04, 0x09, 0x04, 0xB1, 0x02,  // Report ID 0x3F, 4 x Feature
      0xC0};
  return id;
}

// Answers each output report with input report 4 carrying the frame's bytes after the report ID,
// so data byte 0 echoes the command code. `answerCode` >= 0 answers with that code instead;
// `echo` false stays silent; `failWrites` makes every write fail.
class EchoInterface : public sim::EmulatedHidDevice {
 public:
  EchoInterface(sim::SimHidBus& bus, std::string name, sim::EmulatedIdentity identity)
      : EmulatedHidDevice(bus, std::move(name), std::move(identity)) {}

  bool echo = true;
  int answerCode = -1;
  bool failWrites = false;

  using EmulatedHidDevice::SendInput;
  using EmulatedHidDevice::SetIdentity;

  std::vector<Request> Of(RequestKind kind) const {
    std::vector<Request> out;
    for (const Request& r : Requests())
      if (r.kind == kind) out.push_back(r);
    return out;
  }

 protected:
  bool OnOutputReport(const std::uint8_t* data, std::size_t size) override {
    if (failWrites) return false;
    if (!echo) return true;
    std::vector<std::uint8_t> answer(data + 1, data + size);
    if (answerCode >= 0) answer[0] = std::uint8_t(answerCode);
    SendInput(data[0], answer.data(), answer.size());
    return true;
  }
};

// A device class for the echo interface: matches its IDs and shape, accepts report 4 of 63 bytes.
class EchoClassDevice : public device::TClassDevice {
 public:
  // With a configuration file name the IDs come from that file, as the product classes do.
  EchoClassDevice(const device::DeviceEnvironment& environment, int vendor, int product,
                  std::string configFile = {})
      : TClassDevice(environment) {
    vendorId = vendor;
    productId = product;
    if (!configFile.empty()) LoadClassConfig(configFile);
  }

  std::uint8_t tickReportId = 0x3F;
  int displayText = 127;
  int accepted = 0;       // reports taken
  int attachedCalls = 0;  // OnAttached
  int detachedCalls = 0;  // OnDetached
  bool hasSecondary = false;
  int reloads = 0;             // Reload
  int secondaryRefreshes = 0;  // RefreshSecondaryVersion
  std::vector<int> pageChanges;  // BeforePageChange

  std::uint8_t OutputReportId() const override { return 4; }
  std::uint8_t TickReportId() const override { return tickReportId; }
  bool HasSecondaryFirmware() const override { return hasSecondary; }
  bool MatchesInterface(platform::HidDevice& hid) override {
    const platform::HidCaps caps = hid.Caps();
    return MatchesConfiguredIds(hid) && caps.usagePage == 0xFF32 && caps.usage == 0xFF32 &&
           caps.inputReportLength == 64 && caps.outputReportLength == 64 &&
           device::HasInputReportId(&hid, 4) && device::HasOutputReportId(&hid, 4);
  }
  bool AcceptInputReport(std::uint8_t reportId, const std::uint8_t* data,
                         std::size_t size) override {
    if (reportId != 4 || size != 63) return false;
    ++accepted;
    return true;
  }
  void OnAttached() override {
    ++attachedCalls;
    stateLoaded = true;
  }
  void OnDetached() override { ++detachedCalls; }
  void Reload(bool show) override {
    ++reloads;
    TClassDevice::Reload(show);
  }
  void RefreshSecondaryVersion() override { ++secondaryRefreshes; }
  int BeforePageChange(int page) override {
    pageChanges.push_back(page);
    return page;
  }

  void DeleteDataFiles() override {}
  std::string DeviceImageFile() const override { return "echo_image.jpg"; }
  int DisplayNameTextIndex() const override { return displayText; }
  int LightSyncKindMask() const override { return 2; }
  std::uint16_t MinFirmwareVersion() const override { return 0x0001; }
  std::uint16_t MaxFirmwareVersion() const override { return 0x0099; }
  std::string ProfileFileExtension() const override { return ".ECHO"; }
  std::string ProfileFileTitle() const override { return "Echo Profile"; }
  bool SupportsFirmwareUpdate() const override { return true; }
  int BootLoaderKind() const override { return 2; }
  std::string FirmwareFileMask() const override { return "Echo-*.hex"; }
  std::string FirmwareFilePattern() const override { return "Echo-%04x-%04x.hex"; }
  int BootLoaderParameter() const override { return 0; }
};

}  // namespace testing_support
