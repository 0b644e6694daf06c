// The header texts of the main window for the current device, and the firmware announcement.
#include "common/utf16.h"
#include "common/version_text.h"
#include "device/device_manager.h"
#include "device/language_text.h"

namespace device {

namespace {

std::u16string Version(std::uint16_t version) { return utf16::FromUtf8(VersionText(version)); }

}  // namespace

std::u16string DeviceManager::FirmwareText() const {
  const device::TClassDevice* device = CurrentDevice();
  // A current device that is not usable shows as virtual, except during a firmware update, when
  // its version (or dashes) is still shown.
  if (device && !device->IsUsable() && !updatingFirmware_) return u"(Virtual Device)";
  // No current device, or an unknown version (hidVersion below 0), gives dashes.
  if (!device || device->hidVersion < 0) return u"---";
  std::u16string text = Version(std::uint16_t(device->hidVersion));
  // The second firmware's version is appended after a hyphen only when the class has one and it
  // has been read.
  if (device->HasSecondaryFirmware() && device->secondaryVersion >= 0)
    text += u"-" + Version(std::uint16_t(device->secondaryVersion));
  return text;
}

device::HeaderCaptions DeviceManager::HeaderCaptionTexts() const {
  device::HeaderCaptions captions;
  const std::u16string firmware = FirmwareText();
  // Both captions carry the same firmware text; demo mode changes only the software prefix.
  captions.swFwVersion = (demoMode_ ? u"DEMO-SW" : u"SW") + std::u16string(u": ") +
                         programVersion_ + u"   FW: " + firmware;
  captions.hwVersion = u"FW: " + firmware;
  // Counts the devices that are present with their state loaded; cycling between devices is
  // offered only when there is more than one.
  int loaded = 0;
  for (int i = 0; i < deviceCount_; ++i)
    if (IsDevicePresent(DeviceAt(i), true)) ++loaded;
  captions.deviceCycling = loaded > 1;
  captions.updateTool = window_.UpdateOffered();
  if (device::TClassDevice* device = CurrentDevice()) {
    captions.deviceName = device::LanguageText(device->DisplayNameTextIndex());
    // The update tool is offered when the window already offers an update, or when the current
    // device is usable and supports firmware updates.
    captions.updateTool =
        captions.updateTool || (device->IsUsable() && device->SupportsFirmwareUpdate());
    captions.deviceImageFile = device->DeviceImageFile();
  }
  return captions;
}

void DeviceManager::RefreshHeaderCaptions() { window_.ShowHeaderCaptions(HeaderCaptionTexts()); }

void DeviceManager::AnnounceFirmware(device::TClassDevice& device) {
  const std::u16string title = device::LanguageText(device.DisplayNameTextIndex());
  // A firmware outside the class's range takes precedence over an unsupported system, so at most
  // one message is shown.
  if (!device.firmwareInRange) {
    window_.MessageBox(title,
                       device::LanguageText(language_entry::kRequiredVersion) + u": " +
                           Version(device.MinFirmwareVersion()) + u" - " +
                           Version(device.MaxFirmwareVersion()),
                       u"");
  } else if (!device.IsSupported()) {
    window_.MessageBox(title, device::LanguageText(language_entry::kOsUnsupported), u"");
  }
}

}  // namespace device
