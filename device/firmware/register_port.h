#pragma once
// Register access to a controller whose firmware is reprogrammed register by register (boot
// loader kind 3: the headset's light controller behind the audio driver). The device class that
// owns such a controller offers its port; the updater finds it through RegisterProgrammable.
#include <cstdint>
#include <span>

namespace device::firmware {

class RegisterPort {
 public:
  virtual ~RegisterPort() = default;
  // Each access first makes sure the device is reachable; false when it is not or the access
  // fails.
  virtual bool WriteRegister(std::uint8_t reg, std::span<const std::uint8_t> data) = 0;
  virtual bool ReadRegister(std::uint8_t reg, std::span<std::uint8_t> out) = 0;
  // What the controller's identification register reads when its firmware runs.
  virtual std::uint16_t Identification() const = 0;
};

// Implemented by device classes with boot-loader kind 3.
class RegisterProgrammable {
 public:
  virtual ~RegisterProgrammable() = default;
  virtual RegisterPort* FirmwareRegisterPort() = 0;
};

}  // namespace device::firmware
