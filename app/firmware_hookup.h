#pragma once
// The firmware updater's part in device handling: after every device pass it looks for boot-loader
// interfaces, it sees every input report after the device objects, and it tells the device
// manager which device is being updated.
#include "device/device_manager.h"
#include "device/firmware/firmware_updater.h"

namespace app {

void ConnectFirmwareUpdater(device::DeviceManager& devices,
                            device::firmware::FirmwareUpdater& updater);

}  // namespace app
