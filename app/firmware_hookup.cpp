/*
 * Wires the device manager and firmware updater to each other through lambdas that capture both by
 * reference, so each must outlive the other's hooks.
 */
#include "app/firmware_hookup.h"

namespace app {

void ConnectFirmwareUpdater(device::DeviceManager& devices,
                            device::firmware::FirmwareUpdater& updater) {
  devices.SetBootLoaderScan([&updater] { updater.PollBootInterfaces(); });
  devices.AddFirmwareReceiver([&updater](platform::HidDevice& hid, std::uint8_t reportId,
                                         const std::uint8_t* data, std::size_t size) {
    updater.OfferBootInput(hid, reportId, data, size);
  });
  // The way back from the updater: per-device update state, and a device pass marked as an
  // internal refresh.
  updater.SetHooks({
      .updateState = [&devices](device::TClassDevice* device,
                                bool running) { devices.SetFirmwareUpdate(device, running); },
      .refreshDevices =
          [&devices] { devices.HidCtrlDeviceChange(device::ChangeSender::InternalRefresh); },
  });
}

}  // namespace app
