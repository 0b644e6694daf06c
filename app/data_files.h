#pragma once
// Removing the program's data files (the close-and-delete request of an uninstaller).
#include <functional>

namespace app {

// Deletes "main_config.ini", the audio driver's "audio_driver.ini" and, in "config/",
// "lightSyncData.bin", "customDefineColor.txt", "macro.kiv" and "macro.kiv.damaged"; then `deleteDeviceFiles` lets every device object delete its own files; finally
// "config/" is removed when it is empty. Any other file stays.
void DeleteDataFiles(const std::function<void()>& deleteDeviceFiles);

}  // namespace app
