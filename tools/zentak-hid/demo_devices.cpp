/*
 * Builds the two interfaces shown by "list --simulate". The mouse is plugged by its own helper.
 * The consumer-control interface is made here from a fixed identity, then adopted by the bus under
 * the name "headset" and plugged at once.
 */
#include "tools/zentak-hid/demo_devices.h"

#include "sim/hid/emulated_hid_device.h"
#include "sim/mouse/plug_emulated_mouse.h"

namespace hidtool {
namespace {

sim::EmulatedIdentity ConsumerInterface() {
  sim::EmulatedIdentity id;
  id.attributes = {0x1209, 0x0002, 0x0100};
  id.product = u"Emulated gaming headset";
  // No report IDs, 4 bytes both ways.
  id.reportDescriptor = {0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
                         0x08, 0x95, 0x04, 0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0};
  return id;
}

}  // namespace

void PlugDemoDevices(sim::SimHidBus& bus) {
  sim::PlugEmulatedMouse(bus);
  // The bus takes ownership of the new device through the unique_ptr, and Plug is called on what
  // Adopt returns.
  bus.Adopt(std::make_unique<sim::EmulatedHidDevice>(bus, "headset", ConsumerInterface())).Plug();
}

}  // namespace hidtool
