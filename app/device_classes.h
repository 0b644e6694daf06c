#pragma once
// The supported products, in the order of the device list: the gaming mouse, then the headset.
#include <cstdint>
#include <memory>
#include <vector>

#include "device/device_manager.h"
#include "device/mouse/vyk_mouse_device.h"
#include "platform/pointer/pointer_settings.h"

namespace sim {
class SimHidBus;
}
namespace driver_link {
class DriverLink;
}
namespace macro {
class ButtonFunctionWindow;
}

namespace app {

// The headset reaches its hardware through the audio driver link; without a link it is left out.
// The mouse applies its profile's pointer settings to `pointer`, by default the desktop's own, and
// hands the macros it finds on the device to `adoptMacro` (the macro window's library), by
// default to a library of its own. Its pages open `buttonWindow` for button functions (none: a
// stand-in that cancels).
std::vector<device::DeviceFactory> SupportedDeviceClasses(
    driver_link::DriverLink* driverLink = nullptr,
    std::shared_ptr<platform::PointerSettings> pointer = nullptr,
    mouse::TClassDeviceVykMouse::MacroAdopter adoptMacro = nullptr,
    macro::ButtonFunctionWindow* buttonWindow = nullptr);

// Pointer settings for "Simulate": kept in memory, so an emulated mouse never changes the pointer
// of the desktop the user is working on.
std::shared_ptr<platform::PointerSettings> SimulatedPointerSettings();

// "Simulate": the emulated products that exist plug into the emulated bus, so that a person
// without the hardware sees the program work. The mouse runs firmware `mouseFirmware`.
void PlugEmulatedDevices(sim::SimHidBus& bus, std::uint16_t mouseFirmware = 0x0099);

}  // namespace app
