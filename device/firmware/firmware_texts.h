#pragma once
// The language entries a firmware update shows, with the English text for a table that lacks one.
#include <string>

namespace device::firmware {

enum FirmwareTextEntry : int {
  kFileErrorText = 283,            // "Firmware file error!"
  kConfirmUpdateText = 284,        // "Are you sure to update the firmware?"
  kDeviceInitialText = 285,        // switching into the boot loader
  kDeviceInitialFailedText = 286,  // the boot loader did not come up
  kDataWritingText = 287,          // erasing and writing
  kDataWriteFailedText = 288,      // a write failed
  kDataVerificationText = 289,     // reading back
  kDataValidationFailedText = 290, // the read-back differs
  kDeviceRebootText = 291,         // restarting
  kDeviceRestartFailedText = 292,  // the device did not come back
  kUpdateSuccessfulText = 293,     // done
};

// The current language table's text of `entry`; its English text when the table has none.
std::u16string FirmwareText(int entry);

}  // namespace device::firmware
