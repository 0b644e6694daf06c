/*
 * Builds the device factories the manager creates devices from, the mouse first and the headset
 * only with a driver link, plus what a simulated run uses: in-memory pointer settings and emulated
 * devices plugged into a simulated HID bus. Each factory builds its device object from the
 * environment it is given and hands it its pages.
 */
#include "app/device_classes.h"

#include "device/headset/class_device_headset.h"
#include "device/headset/headset_pages.h"
#include "device/mouse/vyk_mouse_device.h"
#include "device/mouse/vyk_mouse_pages.h"
#include "platform/pointer/memory_pointer_settings.h"
#include "sim/headset/emulated_headset.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse_bootloader/bootable_mouse.h"

namespace app {

std::vector<device::DeviceFactory> SupportedDeviceClasses(
    driver_link::DriverLink* driverLink, std::shared_ptr<platform::PointerSettings> pointer,
    mouse::TClassDeviceVykMouse::MacroAdopter adoptMacro,
    macro::ButtonFunctionWindow* buttonWindow) {
  // Function-local static, so the fallback window outlives every factory lambda that captures its
  // address.
  static macro::CancellingButtonFunctionWindow noButtonWindow;
  if (!buttonWindow) buttonWindow = &noButtonWindow;
  std::vector<device::DeviceFactory> classes;
  // Captures the pointer settings and macro adopter by value, so every mouse this factory makes
  // shares the same settings object.
  classes.push_back([pointer, adoptMacro, buttonWindow](const device::DeviceEnvironment& environment) {
    auto mouse = std::make_unique<mouse::TClassDeviceVykMouse>(
        environment,
        mouse::TClassDeviceVykMouse::Services{.pointer = pointer, .adoptMacro = adoptMacro});
    mouse->AdoptPages(std::make_unique<mouse::VykMousePages>(*mouse, *buttonWindow));
    return mouse;
  });
  // Without a link no headset factory is added, and the list then holds only the mouse.
  if (driverLink)
    classes.push_back([driverLink](const device::DeviceEnvironment& environment) {
      auto headset = std::make_unique<headset::TClassDeviceHeadset>(environment, *driverLink);
      headset->AdoptPages(std::make_unique<headset::HeadsetPages>(*headset));
      return headset;
    });
  return classes;
}

std::shared_ptr<platform::PointerSettings> SimulatedPointerSettings() {
  using platform::PointerSetting;
  return std::make_shared<platform::MemoryPointerSettings>(std::map<PointerSetting, int>{
      {PointerSetting::kAcceleration, 1},
      {PointerSetting::kPointerSpeed, 10},
      {PointerSetting::kDoubleClickTime, 500},
      {PointerSetting::kWheelLines, 3},
  });
}

// The headset's audio driver is started by the driver link, as for a real headset. The mouse
// comes with its boot loader, so that a firmware update works in "Simulate" too.
void PlugEmulatedDevices(sim::SimHidBus& bus, std::uint16_t mouseFirmware) {
  sim::PlugBootableMouse(bus, {.firmwareVersion = mouseFirmware});
  sim::PlugEmulatedHeadset(bus);
}

}  // namespace app
