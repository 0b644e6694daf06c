#pragma once
// Offering a firmware file of the server to the device that claims it.
#include <string_view>
#include <vector>

#include "device/class_device.h"

namespace update {

// The device's firmware version now: the secondary one for a class that has one.
int CurrentFirmwareVersion(const device::TClassDevice& device);

// The first device whose file pattern reads a version from `name`, usable or not, and that
// version; none when no class claims the name.
struct FirmwareClaim {
  device::TClassDevice* device = nullptr;
  unsigned long version = 0;
};
FirmwareClaim ClaimFirmware(const std::vector<device::TClassDevice*>& devices,
                            std::string_view name, bool usableOnly);

// Offers `name` to the devices in order, skipping those that are not usable or cannot take a
// firmware update. The first whose file pattern reads a version from the name decides: a version
// within its range, newer than what it runs and not offered already becomes its offer. Returns
// the device that decided, or none.
device::TClassDevice* OfferFirmware(const std::vector<device::TClassDevice*>& devices,
                                    std::string_view name);

}  // namespace update
