#pragma once
// A device class's configuration file in the data folder (section "Setting"): the USB vendor and
// product IDs to match ("VID", "PID", hexadecimal without prefix) and the active profile
// ("ActiveProfile", decimal). A missing file is first copied from its factory "-set" copy; a
// missing or empty key is written back with its default.
#include <string>

namespace mouse {

struct ClassConfig {
  int vendorId = -1;  // below 0: not configured, nothing matches
  int productId = -1;
  int activeProfile = 0;  // always 0-4; another stored value counts as 0
};

// Reads the file named `fileName` after the factory copy step. Without both the file and its
// factory copy the defaults above are returned. A value that is not a number throws
// ini::ConversionError (start-up shows it and ends).
ClassConfig ReadClassConfig(const std::string& fileName);

// Writes "ActiveProfile". False when the file cannot be written.
bool WriteActiveProfile(const std::string& fileName, int index);

}  // namespace mouse
