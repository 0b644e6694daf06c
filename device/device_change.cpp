// The device pass run on every arrival or removal of a HID interface: every device object polls
// for its interface, then selection, tray, window and the pages that depend on presence follow.
// After the system's sleep the attached devices check their state.
#include "device/device_manager.h"

namespace device {

void DeviceManager::HidCtrlDeviceChange(ChangeSender sender) {
  if (!Handling()) return;
  // The internal refresh after a firmware update concerns a device with a second firmware only.
  if (sender == ChangeSender::InternalRefresh &&
      !(updateDevice_ && updateDevice_->HasSecondaryFirmware()))
    return;

  const bool anyUsableBefore = AnyDeviceUsable();
  bool lost = false;
  bool changed = false;
  int firstAttached = -1;
  if (sender == ChangeSender::HidController) {
    for (int i = 0; i < deviceCount_; ++i) {
      device::TClassDevice* device = DeviceAt(i);
      if (!device) continue;
      const int rc = device->PollInterface();
      if (rc < 0) lost = true;
      if (rc > 0) {
        changed = true;
        if (firstAttached < 0 && device->IsUsable()) firstAttached = i;
      }
    }
    if (bootLoaderScan_) bootLoaderScan_();
  } else {
    if (device::TClassDevice* current = CurrentDevice()) current->RefreshSecondaryVersion();
    changed = true;
  }

  if (AnyDevicePresent(false)) {
    if (lost && !SelectDevice(currentDeviceIndex_, false, false)) SelectNextDevice();
    if (changed) {
      window_.SetTrayState(-1);
      if (anyUsableBefore) {
        if (updatingFirmware_ || sender == ChangeSender::InternalRefresh ||
            (firstAttached >= 0 && firstAttached != currentDeviceIndex_)) {
          device::TClassDevice* device =
              firstAttached >= 0 ? DeviceAt(firstAttached) : CurrentDevice();
          if (device) device->Reload(true);
        }
        RefreshHeaderCaptions();
      } else {
        if (firstAttached >= 0) SelectDevice(firstAttached, false, true);
        window_.ShowMainWindow(showAtStart_, true);
        showAtStart_ = false;
      }
    }
    SendTickReports(-1);
    window_.SetWatcherActive(true, true);
  } else {
    window_.SetWatcherActive(false, true);
    window_.SetTrayState(-1);
    window_.CloseMainWindow();
  }

  if (changed || lost) {
    window_.RecheckFirmwareOffer();
    if (window_.IsSyncPageShown()) window_.RefreshSyncKinds(PresentKindMask(), true);
  }
  StateChanged();
}

void DeviceManager::SystemResumed() {
  if (!Handling() || updatingFirmware_) return;
  for (int i = 0; i < deviceCount_; ++i)
    if (device::TClassDevice* device = DeviceAt(i); device && device->IsUsable())
      device->OnResumed();
}

}  // namespace device
