#pragma once
// The supported products, in the order of the device list: the gaming mouse, then the headset.
#include <vector>

#include "app/device_manager.h"

namespace sim {
class SimHidBus;
}
namespace driver_link {
class DriverLink;
}

namespace app {

// The headset reaches its hardware through the audio driver link; without a link it is left out.
std::vector<DeviceFactory> SupportedDeviceClasses(driver_link::DriverLink* driverLink = nullptr);

// "Simulate": the emulated products that exist plug into the emulated bus, so that a person
// without the hardware sees the program work.
void PlugEmulatedDevices(sim::SimHidBus& bus);

}  // namespace app
