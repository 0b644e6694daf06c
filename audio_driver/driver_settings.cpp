/*
 * Reads the driver's settings from its ini file in the data folder, first making sure the factory
 * copy exists there, with a built-in default for each numeric key.
 */
#include "audio_driver/driver_settings.h"

#include "common/ini_file.h"
#include "common/paths.h"

namespace audio_driver {

DriverSettings ReadDriverSettings() {
  paths::EnsureFactoryCopy(kDriverConfigFile);
  const auto file = paths::DataFile(kDriverConfigFile);
  DriverSettings s;
  // The cast keeps only the low 16 bits, so 0x11209 becomes 0x1209.
  s.vendorId = std::uint16_t(ini::ReadIntKey(file, "Setting", "VID", 0x1209, true));
  s.productId = std::uint16_t(ini::ReadIntKey(file, "Setting", "PID", 0x5A50, true));
  // A missing name leaves the string empty.
  s.sinkName = ini::ReadValue(file, "Setting", "Sink").value_or("");
  s.sourceName = ini::ReadValue(file, "Setting", "Source").value_or("");
  s.lightId = std::uint16_t(ini::ReadIntKey(file, "Setting", "LightCtrlId", 0x5A50, true));
  s.lightVersion = std::uint16_t(ini::ReadIntKey(file, "Setting", "LightCtrlVersion", 0x0100, true));
  return s;
}

}  // namespace audio_driver
