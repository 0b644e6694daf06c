/*
 * Reads and writes a device class's configuration file in the data folder: the vendor and product
 * IDs and the active profile index, all kept in one section.
 */
#include "device/mouse/class_config.h"

#include <filesystem>
#include <system_error>

#include "common/ini_file.h"
#include "common/paths.h"

namespace mouse {
namespace {
constexpr const char* kSection = "Setting";
}

ClassConfig ReadClassConfig(const std::string& fileName) {
  ClassConfig config;
  if (!paths::EnsureFactoryCopy(fileName)) return config;
  std::filesystem::path file = paths::DataFile(fileName);
  config.vendorId = ini::ReadIntKey(file, kSection, "VID", -1, true);
  config.productId = ini::ReadIntKey(file, kSection, "PID", -1, true);
  int active = ini::ReadIntKey(file, kSection, "ActiveProfile", 0, false);
  // A stored index outside 0-4, such as 7 or -1, becomes profile 0.
  config.activeProfile = (active >= 0 && active <= 4) ? active : 0;
  return config;
}

bool WriteActiveProfile(const std::string& fileName, int index) {
  return ini::WriteIntKey(paths::DataFile(fileName), kSection, "ActiveProfile", index, false);
}

}  // namespace mouse
