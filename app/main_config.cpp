/*
 * Reads and writes "main_config.ini" in the data folder once the factory copy is in place. Each
 * read and write first asks whether the file exists, so a missing file leaves the defaults and is
 * never created.
 */
#include "app/main_config.h"

#include <filesystem>
#include <system_error>

#include "common/ini_file.h"
#include "common/paths.h"
#include "device/light_settings.h"

namespace app {
namespace {

constexpr char kSection[] = "Setting";

bool MainConfigExists() {
  std::error_code ec;
  return std::filesystem::exists(paths::DataFile(kMainConfigFileName), ec);
}

}  // namespace

bool LoadMainConfig(MainConfig& config, const std::function<bool()>& createDevices) {
  const std::filesystem::path file = paths::DataFile(kMainConfigFileName);
  paths::EnsureFactoryCopy(kMainConfigFileName);
  if (MainConfigExists()) {
    config.www = ini::ReadTextKey(file, kSection, "WWW", "");
    // An optional key: never written back when absent.
    if (auto autostart = ini::ReadValue(file, kSection, "Autostart"))
      config.autostart = ini::ParseInt(*autostart, false).value_or(-1);
  }

  device::LoadLightSettings();

  // The file is asked for again after the light settings load; without it the language stays -1,
  // meaning none was stored.
  config.storedLanguage = MainConfigExists() ? ini::ReadIntKey(file, kSection, "Language", -1, false) : -1;

  return createDevices();
}

void SaveLanguage(int code) {
  if (MainConfigExists())
    ini::WriteIntKey(paths::DataFile(kMainConfigFileName), kSection, "Language", code, false);
}

}  // namespace app
