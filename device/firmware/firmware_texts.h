#pragma once
// The texts a firmware update shows (device/language_entries.h), with the English wording for a
// table that lacks one.
#include <string>

#include "device/language_entries.h"

namespace device::firmware {

// The current language table's text of `entry`; its English text when the table has none.
std::u16string FirmwareText(int entry);

}  // namespace device::firmware
