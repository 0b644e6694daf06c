#include "app/data_files.h"

#include <filesystem>
#include <system_error>

#include "app/main_config.h"
#include "common/paths.h"
#include "device/light_settings.h"
#include "driver_link/link_protocol.h"

namespace app {

void DeleteDataFiles(const std::function<void()>& deleteDeviceFiles) {
  std::error_code ec;
  std::filesystem::remove(paths::DataFile(kMainConfigFileName), ec);
  // The audio driver this program starts keeps its settings beside ours.
  std::filesystem::remove(paths::DataFile(driver_link::kDriverConfigFile), ec);
  // "macro.kiv.damaged": the bytes of a damaged library file, kept aside when it was replaced.
  for (const char* name :
       {device::kLightSyncFileName, "customDefineColor.txt", "macro.kiv", "macro.kiv.damaged"})
    std::filesystem::remove(paths::ConfigFile(name), ec);
  if (deleteDeviceFiles) deleteDeviceFiles();
  // remove() of a folder succeeds only when it is empty, which is exactly the rule.
  std::filesystem::remove(paths::ConfigDir(), ec);
}

}  // namespace app
