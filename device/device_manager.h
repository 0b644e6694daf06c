#pragma once
// The device manager owns one object per supported product for the whole run, connects each to a
// matching HID interface whenever the set of plugged-in interfaces changes, routes every input
// report to its owner, and keeps track of the device the main window shows.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/class_device.h"
#include "device/main_window_port.h"
#include "platform/hid/hid_controller.h"
#include "platform/pump.h"

namespace device {

// Creates one device object; the program lists the classes it supports in creation order.
using DeviceFactory =
    std::function<std::unique_ptr<device::TClassDevice>(const device::DeviceEnvironment&)>;
// Sees every input report after the device objects (the firmware updater's boot-loader traffic).
using InputReportReceiver = std::function<void(platform::HidDevice& hid, std::uint8_t reportId,
                                               const std::uint8_t* data, std::size_t size)>;

// Who reports a device change: the HID controller, or the program itself after a firmware update.
enum class ChangeSender { HidController, InternalRefresh };

class DeviceManager {
 public:
  static constexpr int kDeviceMaxCount = 32;  // DEVICE_MAX_COUNT

  DeviceManager(platform::HidController& hid, platform::Pump& pump, device::MainWindowPort& window);
  ~DeviceManager();
  DeviceManager(const DeviceManager&) = delete;
  DeviceManager& operator=(const DeviceManager&) = delete;

  // Routes the controller's arrival/removal and input-report events to this manager.
  void ConnectHidEvents();

  // Creates the device objects in the order given (that order is the list order). Fails with
  // "deviceMaxCount > DEVICE_MAX_COUNT!!" when more classes are given than the list holds, or when
  // a class cannot be created. A configuration number that is no number throws
  // ini::ConversionError from the class constructor; start-up shows it and ends.
  bool CreateDevices(const std::vector<DeviceFactory>& factories);
  void DestroyDevices();

  device::TClassDevice* DeviceAt(int index) const;
  int DeviceCount() const { return deviceCount_; }
  int CurrentDeviceIndex() const { return currentDeviceIndex_; }
  device::TClassDevice* CurrentDevice() const { return DeviceAt(currentDeviceIndex_); }

  bool IsDevicePresent(const device::TClassDevice* device, bool requireLoaded) const;
  bool AnyDevicePresent(bool requireLoaded) const;
  bool AnyDeviceUsable() const;
  // The light-synchronisation kinds of every present device, one bit per kind.
  int PresentKindMask() const;

  bool SelectDevice(int index, bool force, bool announce);
  bool SelectNextDevice();
  bool SelectPreviousDevice();
  // One device's tick report, or every device's for an index outside the list (-1).
  void SendTickReports(int index);

  void HidCtrlDeviceChange(ChangeSender sender);
  // The system woke from sleep: every attached device checks what it holds (not during a
  // firmware update, whose own steps re-attach the device).
  void SystemResumed();
  void HidCtrlDeviceData(platform::HidDevice& hid, std::uint8_t reportId, const std::uint8_t* data,
                         std::size_t size);

  // True when `path` is one of the profile files a device keeps for itself (never an import or
  // export target).
  bool IsOwnProfileFile(const std::filesystem::path& path) const;

  // Told after anything that may change what the devices hold or show: a device pass, an input
  // report, a device selection, the tick reports that end every commit. It only takes note (the
  // D-Bus service looks later); it must not call back into the manager.
  void SetStateListener(std::function<void()> listener) { stateListener_ = std::move(listener); }

  // The header texts for the current device, and their refresh on the main window.
  device::HeaderCaptions HeaderCaptionTexts() const;
  void RefreshHeaderCaptions();
  std::u16string FirmwareText() const;

  // ---- State that start-up and the firmware updater set ----
  void EnableDeviceHandling() { handlingEnabled_ = true; }
  bool DeviceHandlingEnabled() const { return handlingEnabled_; }
  // Demo mode marks every device created afterwards virtual and shows "DEMO-SW".
  void SetDemoMode(bool demo) { demoMode_ = demo; }
  bool DemoMode() const { return demoMode_; }
  // Whether the first device pass shows the main window; cleared by that pass.
  void SetShowAtStart(bool show) { showAtStart_ = show; }
  bool ShowAtStart() const { return showAtStart_; }
  void SetProgramVersion(std::u16string version) { programVersion_ = std::move(version); }
  const std::u16string& ProgramVersion() const { return programVersion_; }
  void SetFirmwareUpdate(device::TClassDevice* updateDevice, bool running);
  device::TClassDevice* UpdateDevice() const { return updateDevice_; }
  bool UpdatingFirmware() const { return updatingFirmware_; }
  // The firmware updater's look for boot-loader interfaces after every device pass.
  void SetBootLoaderScan(std::function<void()> scan) { bootLoaderScan_ = std::move(scan); }
  void AddFirmwareReceiver(InputReportReceiver receiver);

 private:
  bool Handling() const { return handlingEnabled_ && !pump_.Terminating(); }
  void StateChanged() const {
    if (stateListener_) stateListener_();
  }
  void AnnounceFirmware(device::TClassDevice& device);

  platform::HidController& hid_;
  platform::Pump& pump_;
  device::MainWindowPort& window_;

  std::array<std::unique_ptr<device::TClassDevice>, kDeviceMaxCount> deviceList_;
  int deviceCount_ = 0;
  int currentDeviceIndex_ = 0;
  device::TClassDevice* updateDevice_ = nullptr;
  bool updatingFirmware_ = false;

  bool handlingEnabled_ = false;
  bool demoMode_ = false;
  bool showAtStart_ = true;
  std::u16string programVersion_;
  std::function<void()> bootLoaderScan_;
  std::vector<InputReportReceiver> firmwareReceivers_;
  std::function<void()> stateListener_;
};

}  // namespace device
