#pragma once
// The emulated HID bus: a HidController whose interfaces are emulated devices plugged in by code.
// Arrival and removal are announced through the pump; input reports travel with a USB latency
// (by default to the next 1 ms frame), on the virtual clock of SimPump or the real one of QtPump.
#include <memory>
#include <vector>

#include "platform/hid/hid_controller_base.h"
#include "platform/pump.h"

namespace sim {

class EmulatedHidDevice;

class SimHidBus : public platform::hid::HidControllerBase {
 public:
  explicit SimHidBus(platform::Pump& pump);
  ~SimHidBus() override;
  SimHidBus(const SimHidBus&) = delete;
  SimHidBus& operator=(const SimHidBus&) = delete;

  platform::Pump& Pump() const { return pump_; }
  // Milliseconds from an emulated device's SendInput to the program's data handler.
  void SetInputLatency(platform::Tick ms) { latency_ = ms; }
  platform::Tick InputLatency() const { return latency_; }

  // Keeps an emulated device for the bus's lifetime (a program plugging emulated devices owns
  // its devices this way; tests may as well keep their own).
  template <typename Device>
  Device& Adopt(std::unique_ptr<Device> device) {
    Device& ref = *device;
    owned_.push_back(std::move(device));
    return ref;
  }
  // The first adopted device of type `Device`, or none (tests reach the devices a program
  // plugged in for "Simulate" this way).
  template <typename Device>
  Device* FindAdopted() const {
    for (const auto& device : owned_)
      if (auto* found = dynamic_cast<Device*>(device.get())) return found;
    return nullptr;
  }

 private:
  friend class EmulatedHidDevice;
  friend class SimInterface;
  void Register(EmulatedHidDevice& device);
  void Forget(EmulatedHidDevice& device);
  void Plug(EmulatedHidDevice& device);
  void Unplug(EmulatedHidDevice& device);
  void SendInput(EmulatedHidDevice& device, std::uint8_t reportId, const std::uint8_t* data,
                 std::size_t size);
  void Deliver(platform::hid::HidInterface& device, std::uint8_t reportId,
               const std::vector<std::uint8_t>& data);
  void AnnounceChange();
  bool Open(platform::hid::HidInterface& device) override;
  void Close(platform::hid::HidInterface& device) override;

  platform::Pump& pump_;
  platform::Tick latency_ = 1;
  std::uint64_t plugCount_ = 0;
  std::vector<EmulatedHidDevice*> devices_;
  std::vector<std::unique_ptr<EmulatedHidDevice>> owned_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for posted announcements
};

}  // namespace sim
