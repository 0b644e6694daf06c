#pragma once
// The headset's own HID interface on the emulated bus: a consumer-control collection with 4-byte
// input and output reports and no report IDs. The program only recognises the headset by it;
// audio and lighting go through the audio driver process.
#include <cstdint>
#include <vector>

#include "sim/hid/emulated_hid_device.h"

namespace sim {

struct EmulatedHeadsetOptions {
  std::uint16_t vendorId = 0x1209;
  std::uint16_t productId = 0x5A50;
  std::uint16_t version = 0x0100;
};

class EmulatedHeadset : public EmulatedHidDevice {
 public:
  EmulatedHeadset(SimHidBus& bus, EmulatedHeadsetOptions options = {});
  static std::vector<std::uint8_t> ReportDescriptor();
};

// An emulated headset interface, kept by the bus and plugged in. The audio driver it
// needs is started by the driver link (the reference driver serves the same identifiers).
EmulatedHeadset& PlugEmulatedHeadset(SimHidBus& bus, EmulatedHeadsetOptions options = {});

}  // namespace sim
