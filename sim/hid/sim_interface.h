#pragma once
// One plugging of an emulated device as the program sees it: the identity it had when it was
// plugged, its requests passed to the device, and its input reports on their way to the program.
#include <deque>
#include <string>
#include <vector>

#include "platform/hid/hid_controller_base.h"
#include "platform/pump.h"
#include "sim/hid/emulated_hid_device.h"

namespace sim {

class SimHidBus;

class SimInterface : public platform::hid::HidInterface {
 public:
  SimInterface(SimHidBus& bus, EmulatedHidDevice& device, std::string path);
  ~SimInterface() override;

  platform::HidAttributes Attributes() const override { return identity_.attributes; }
  std::u16string ProductName() const override { return identity_.product; }
  std::string Path() const override { return path_; }
  // Like Windows, takes only reports of exactly the output report length.
  bool WriteOutputReport(const std::uint8_t* data, std::size_t length,
                         std::size_t& written) override;
  bool SetFeature(const std::uint8_t* data, std::size_t length) override;
  bool GetIndexedString(int index, std::u16string& text) override;

  // The device behind the interface; none once it left the bus.
  EmulatedHidDevice* Device() const { return device_; }
  // The device left the bus: requests fail and reports on the way are lost.
  void Disconnect();
  // Queues an input report for delivery `latencyMs` from now, after those queued before it.
  void QueueInput(std::uint8_t reportId, std::vector<std::uint8_t> data, platform::Tick latencyMs);
  // Forgets the reports on the way (the interface was closed).
  void DropInput();

 private:
  struct Pending {
    platform::Tick due;
    std::uint8_t reportId;
    std::vector<std::uint8_t> data;
  };
  bool Usable() const { return device_ && IsOpen(); }
  void Arm();
  void DeliverNext();

  SimHidBus& bus_;
  EmulatedHidDevice* device_;
  EmulatedIdentity identity_;
  std::string path_;
  std::deque<Pending> pending_;
  platform::Pump::TimerId timer_ = 0;
};

}  // namespace sim
