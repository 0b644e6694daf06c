#pragma once
// Questions about one HID interface that the device classes, the device manager and the firmware
// updater all ask. Every function accepts none (a null interface) and then answers false.
#include <cstdint>

#include "platform/hid/hid_controller.h"

namespace device {

// The interface exists and is plugged in.
bool IsInterfacePresent(const platform::HidDevice* hid);
// Present and claimed by this program.
bool IsInterfaceUsable(const platform::HidDevice* hid);
// `hid` is the very interface `own` and it is usable.
bool IsSameUsableInterface(const platform::HidDevice* hid, const platform::HidDevice* own);
// The input (output) value capabilities declare report ID `id`; false when they cannot be read.
bool HasInputReportId(const platform::HidDevice* hid, std::uint8_t id);
bool HasOutputReportId(const platform::HidDevice* hid, std::uint8_t id);

}  // namespace device
