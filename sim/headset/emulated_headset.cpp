#include "sim/headset/emulated_headset.h"

#include <memory>

#include "sim/hid/sim_hid_bus.h"

namespace sim {

namespace {

EmulatedIdentity HeadsetIdentity(const EmulatedHeadsetOptions& options) {
  EmulatedIdentity identity;
  identity.attributes = {options.vendorId, options.productId, options.version};
  identity.product = u"Gaming Headset";
  identity.reportDescriptor = EmulatedHeadset::ReportDescriptor();
  return identity;
}

}  // namespace

EmulatedHeadset::EmulatedHeadset(SimHidBus& bus, EmulatedHeadsetOptions options)
    : EmulatedHidDevice(bus, "headset", HeadsetIdentity(options)) {}

std::vector<std::uint8_t> EmulatedHeadset::ReportDescriptor() {
  return {
      0x05, 0x0C,        // usage page: consumer
      0x09, 0x01,        // usage: consumer control
      0xA1, 0x01,        // application collection
      0x15, 0x00,        //   logical minimum 0
      0x26, 0xFF, 0x00,  //   logical maximum 255
      0x75, 0x08,        //   8-bit fields
      0x95, 0x04,        //   4 bytes
      0x09, 0xE9,        //   usage: volume increment
      0x81, 0x02,        //   input
      0x95, 0x04,        //   4 bytes
      0x09, 0xEA,        //   usage: volume decrement
      0x91, 0x02,        //   output
      0xC0,              // end collection
  };
}

EmulatedHeadset& PlugEmulatedHeadset(SimHidBus& bus, EmulatedHeadsetOptions options) {
  EmulatedHeadset& headset = bus.Adopt(std::make_unique<EmulatedHeadset>(bus, options));
  headset.Plug();
  return headset;
}

}  // namespace sim
