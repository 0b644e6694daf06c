// The light controller's registers as the firmware update reaches them: through the driver link,
// each access only when the headset's interface is usable and the driver knows the headset.
#include "device/headset/audio_requests.h"
#include "device/headset/class_device_headset.h"
#include "driver_link/driver_link.h"

namespace headset {

bool TClassDeviceHeadset::FirmwarePort::WriteRegister(std::uint8_t reg,
                                                      std::span<const std::uint8_t> data) {
  if (data.empty() || data.size() > driver_link::kLightDataMax) return false;
  if (headset_.pump_.Terminating() || !headset_.IsHeadsetReachable(true)) return false;
  return headset_.link_.DriverWrite(kLightAddress, reg, data, kLightParam1, kLightParam2) == 0;
}

bool TClassDeviceHeadset::FirmwarePort::ReadRegister(std::uint8_t reg,
                                                     std::span<std::uint8_t> out) {
  if (out.empty() || out.size() > driver_link::kLightDataMax) return false;
  if (headset_.pump_.Terminating() || !headset_.IsHeadsetReachable(true)) return false;
  return headset_.link_.DriverRead(kLightAddress, reg, out, kLightParam1, kLightParam2) == 0;
}

}  // namespace headset
