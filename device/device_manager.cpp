/*
 * Owns the list of device objects built from factories, and decides which of them are present and
 * which one is current. ConnectHidEvents routes the HID controller's change and data callbacks
 * into HidCtrlDeviceChange and HidCtrlDeviceData. The destructor unhooks both callbacks before
 * destroying the devices. Presence depends on usability, on virtual mode and, during a firmware
 * update, on updateDevice_. Selection, header captions and light-sync kinds all read presence. An
 * input report goes to the first device that accepts it, then to every firmware receiver.
 */
#include "device/device_manager.h"

#include <new>

namespace device {

DeviceManager::DeviceManager(platform::HidController& hid, platform::Pump& pump,
                             device::MainWindowPort& window)
    : hid_(hid), pump_(pump), window_(window) {}

DeviceManager::~DeviceManager() {
  hid_.SetDeviceChangeHandler(nullptr);
  hid_.SetDeviceDataHandler(nullptr);
  DestroyDevices();
}

void DeviceManager::ConnectHidEvents() {
  hid_.SetDeviceChangeHandler([this] { HidCtrlDeviceChange(ChangeSender::HidController); });
  hid_.SetDeviceDataHandler(
      [this](platform::HidDevice& hid, std::uint8_t reportId, const std::uint8_t* data,
             std::size_t size) { HidCtrlDeviceData(hid, reportId, data, size); });
}

// ---- The list ----

bool DeviceManager::CreateDevices(const std::vector<DeviceFactory>& factories) {
  DestroyDevices();
  if (factories.size() > std::size_t(kDeviceMaxCount)) {
    window_.ShowStartupFailure("deviceMaxCount > DEVICE_MAX_COUNT!!");
    return false;
  }
  const device::DeviceEnvironment environment{hid_, pump_, window_};
  for (const DeviceFactory& factory : factories) {
    std::unique_ptr<device::TClassDevice> created;
    // Running out of memory counts like a factory that returned nothing: the call fails and keeps
    // the devices made so far.
    try {
      if (factory) created = factory(environment);
    } catch (const std::bad_alloc&) {
      created.reset();
    }
    if (!created) return false;
    // In demo mode every device is virtual, so it counts as present without hardware.
    if (demoMode_) created->SetVirtual(true);
    deviceList_[deviceCount_++] = std::move(created);
  }
  return true;
}

void DeviceManager::DestroyDevices() {
  // Cleared because updateDevice_ would otherwise point at a destroyed device.
  updateDevice_ = nullptr;
  updatingFirmware_ = false;
  for (auto& entry : deviceList_) entry.reset();
  deviceCount_ = 0;
}

device::TClassDevice* DeviceManager::DeviceAt(int index) const {
  // Indices outside 0..deviceCount_-1 give null, which SendTickReports takes to mean all devices.
  if (index < 0 || index >= deviceCount_) return nullptr;
  return deviceList_[index].get();
}

// ---- Presence ----

bool DeviceManager::IsDevicePresent(const device::TClassDevice* device, bool requireLoaded) const {
  if (!device) return false;
  const bool updating = updatingFirmware_ && device == updateDevice_;
  // The device under update counts as present even while unusable; any other device must be
  // virtual or usable.
  if (!updating && !device->IsVirtual() && !device->IsUsable()) return false;
  // While a firmware update runs the device has no state to have loaded.
  if (requireLoaded && !updatingFirmware_) return device->stateLoaded;
  return true;
}

bool DeviceManager::AnyDevicePresent(bool requireLoaded) const {
  for (int i = 0; i < deviceCount_; ++i)
    if (IsDevicePresent(DeviceAt(i), requireLoaded)) return true;
  return false;
}

bool DeviceManager::AnyDeviceUsable() const {
  for (int i = 0; i < deviceCount_; ++i)
    if (DeviceAt(i)->IsUsable()) return true;
  return false;
}

bool DeviceManager::IsOwnProfileFile(const std::filesystem::path& path) const {
  for (int i = 0; i < deviceCount_; ++i)
    if (!DeviceAt(i)->IsForeignFile(path)) return true;
  return false;
}

int DeviceManager::PresentKindMask() const {
  int mask = 0;
  for (int i = 0; i < deviceCount_; ++i)
    if (IsDevicePresent(DeviceAt(i), false)) mask |= DeviceAt(i)->LightSyncKindMask();
  return mask;
}

// ---- Selection ----

bool DeviceManager::SelectDevice(int index, bool force, bool announce) {
  device::TClassDevice* device = DeviceAt(index);
  // A device whose state is not loaded cannot be selected: the call returns false and changes
  // nothing.
  if (!device || !IsDevicePresent(device, true)) return false;
  bool changed = false;
  if (force || index != currentDeviceIndex_) {
    currentDeviceIndex_ = index;
    // The pages of every other device are off the screen now (after a reload of all devices, for
    // one): page -1 stops what serves their pages only, such as the headset's audio refresh.
    for (int i = 0; i < deviceCount_; ++i)
      if (i != index && DeviceAt(i)) DeviceAt(i)->BeforePageChange(-1);
    window_.RebuildFunctionPageBar();
    changed = true;
  }
  // The profile menu and the captions are refreshed even when the index stays the same.
  window_.RefreshProfileMenu();
  RefreshHeaderCaptions();
  // A page is chosen only on a real change, from the page the device requested or last showed.
  if (changed) window_.SelectFunctionPage(device->PageToShow());
  // Announcing needs the window in front, no update running and a usable device.
  if (announce && window_.IsMainWindowInForeground() && !updatingFirmware_ && device->IsUsable())
    AnnounceFirmware(*device);
  StateChanged();
  return true;
}

bool DeviceManager::SelectNextDevice() {
  bool result = false;
  for (int step = 1; step <= deviceCount_; ++step) {
    // Tries each following index once, wrapping round and ending at the current one: with 3
    // devices and current 2, it tries 0, 1, then 2.
    result = SelectDevice((currentDeviceIndex_ + step) % deviceCount_, false, true);
    if (result) break;
  }
  return result;
}

bool DeviceManager::SelectPreviousDevice() {
  bool result = false;
  for (int step = 1; step <= deviceCount_; ++step) {
    // Adding deviceCount_ before the second modulo keeps the index non-negative: current 0 of 3
    // with step 1 gives (-1 % 3 + 3) % 3 = 2.
    const int index = ((currentDeviceIndex_ - step) % deviceCount_ + deviceCount_) % deviceCount_;
    result = SelectDevice(index, false, true);
    if (result) break;
  }
  return result;
}

// ---- Traffic ----

void DeviceManager::SendTickReports(int index) {
  // Every commit ends here: the window's Apply, a bound program's switch, the lighting page.
  StateChanged();
  // A valid index sends to that device only; -1 or any other invalid index sends to all of them.
  if (device::TClassDevice* device = DeviceAt(index)) {
    device->SendTickReport();
    return;
  }
  for (int i = 0; i < deviceCount_; ++i)
    if (device::TClassDevice* device = DeviceAt(i)) device->SendTickReport();
}

void DeviceManager::HidCtrlDeviceData(platform::HidDevice& hid, std::uint8_t reportId,
                                      const std::uint8_t* data, std::size_t size) {
  if (!Handling()) return;
  // The first device that accepts the report takes it, and later devices never see it.
  for (int i = 0; i < deviceCount_; ++i)
    if (device::TClassDevice* device = DeviceAt(i);
        device && device->OfferInputReport(hid, reportId, data, size))
      break;
  // Runs for every report, whether a device took it or not.
  StateChanged();
  // The firmware updater talks to boot loaders that no device object owns: it sees every report.
  for (std::size_t i = 0; i < firmwareReceivers_.size(); ++i)
    firmwareReceivers_[i](hid, reportId, data, size);
}

void DeviceManager::SetFirmwareUpdate(device::TClassDevice* updateDevice, bool running) {
  // With running false, IsDevicePresent ignores updateDevice_ even though it is still stored.
  updateDevice_ = updateDevice;
  updatingFirmware_ = running;
}

void DeviceManager::AddFirmwareReceiver(InputReportReceiver receiver) {
  // Each receiver added is called for every later report, after the devices have been offered it.
  firmwareReceivers_.push_back(std::move(receiver));
}

}  // namespace device
