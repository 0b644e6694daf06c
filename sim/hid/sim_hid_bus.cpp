/*
 * Connects emulated devices to the HidControllerBase machinery. Each plug builds a new
 * SimInterface with a numbered path and announces a change through the pump; each unplug
 * disconnects the matching interface and marks it unplugged. Input from a device goes into its
 * interface's queue, which later calls Deliver to hand the report to the base class. Devices
 * register on construction and are forgotten on destruction, and the destructor detaches every
 * remaining one so that their later calls find no bus.
 */
#include "sim/hid/sim_hid_bus.h"

#include <algorithm>
#include <memory>
#include <string>

#include "sim/hid/emulated_hid_device.h"
#include "sim/hid/sim_interface.h"

namespace sim {

SimHidBus::SimHidBus(platform::Pump& pump) : pump_(pump) {
  AnnounceChange();  // the first enumeration, like the hidraw backend
}

SimHidBus::~SimHidBus() {
  // Adopted devices are destroyed first, each unplugging itself through Forget while the bus still
  // works; the rest are then detached.
  owned_.clear();
  for (EmulatedHidDevice* device : devices_) {
    device->StopReenumeration();
    device->bus_ = nullptr;
    device->plugged_ = false;
  }
  // Interfaces still listed lose their device and their queued input before CloseAll.
  for (const auto& device : Interfaces()) static_cast<SimInterface&>(*device).Disconnect();
  CloseAll();
}

void SimHidBus::Register(EmulatedHidDevice& device) { devices_.push_back(&device); }

void SimHidBus::Forget(EmulatedHidDevice& device) {
  Unplug(device);
  std::erase(devices_, &device);
}

void SimHidBus::Plug(EmulatedHidDevice& device) {
  // The count only grows, so replugging the same device gives a new path, e.g. sim:headset#1 and
  // then sim:headset#2.
  const std::string path = "sim:" + device.Name() + "#" + std::to_string(++plugCount_);
  AddInterface(std::make_shared<SimInterface>(*this, device, path));
  AnnounceChange();
}

void SimHidBus::Unplug(EmulatedHidDevice& device) {
  // A disconnected interface has no device, so the loop finds the live one even when older
  // pluggings are still listed.
  for (const auto& entry : Interfaces()) {
    auto& candidate = static_cast<SimInterface&>(*entry);
    if (candidate.Device() != &device) continue;
    candidate.Disconnect();
    MarkUnplugged(candidate);
    AnnounceChange();
    return;
  }
}

void SimHidBus::SendInput(EmulatedHidDevice& device, std::uint8_t reportId,
                          const std::uint8_t* data, std::size_t size) {
  for (const auto& entry : Interfaces()) {
    auto& candidate = static_cast<SimInterface&>(*entry);
    if (candidate.Device() != &device) continue;
    // Nobody reads an interface that the program has not opened: the report is lost.
    if (candidate.IsOpen()) candidate.QueueInput(reportId, {data, data + size}, latency_);
    return;
  }
}

void SimHidBus::Deliver(platform::hid::HidInterface& device, std::uint8_t reportId,
                        const std::vector<std::uint8_t>& data) {
  DeliverInput(device, reportId, data.data(), data.size());
}

void SimHidBus::AnnounceChange() {
  // Posted like a device message; the bus may be gone when it runs.
  std::weak_ptr<bool> alive = alive_;
  // The weak pointer expires with alive_ when the bus is destroyed, so an announcement still
  // pending at that point does nothing.
  pump_.Post([this, alive] {
    if (alive.lock()) NotifyChange();
  });
}

bool SimHidBus::Open(platform::hid::HidInterface& device) {
  // Opening fails for an interface whose device has left the bus.
  return static_cast<SimInterface&>(device).Device() != nullptr;
}

void SimHidBus::Close(platform::hid::HidInterface& device) {
  // Closing drops the queued input, so a reopened interface does not get reports sent before it
  // was closed.
  static_cast<SimInterface&>(device).DropInput();
}

}  // namespace sim
