#include "app/device_classes.h"

#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse/plug_emulated_mouse.h"

namespace app {

std::vector<DeviceFactory> SupportedDeviceClasses() {
  std::vector<DeviceFactory> classes;
  return classes;
}

void PlugEmulatedDevices(sim::SimHidBus& bus) { sim::PlugEmulatedMouse(bus); }

}  // namespace app
