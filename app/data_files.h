#pragma once
// Removing the program's data files (the close-and-delete request of an uninstaller).
#include <functional>

namespace app {

// Deletes "main_config.ini" and, in "config/", "lightSyncData.bin", "customDefineColor.txt" and
// "macro.kiv"; then `deleteDeviceFiles` lets every device object delete its own files; finally
// "config/" is removed when it is empty. Any other file stays.
void DeleteDataFiles(const std::function<void()>& deleteDeviceFiles);

}  // namespace app
