/*
 * Finds the device a server file name belongs to: ClaimFirmware asks the eligible devices in order
 * to read a version from the name with their file pattern, and OfferFirmware makes the first claim
 * that device's offer when the version fits.
 */
#include "update/firmware_offer.h"

#include "device/firmware/file_name_scan.h"

namespace update {

int CurrentFirmwareVersion(const device::TClassDevice& device) {
  return device.HasSecondaryFirmware() ? device.secondaryVersion : device.hidVersion;
}

FirmwareClaim ClaimFirmware(const std::vector<device::TClassDevice*>& devices,
                            std::string_view name, bool usableOnly) {
  for (device::TClassDevice* device : devices) {
    if (!device || !device->SupportsFirmwareUpdate() || (usableOnly && !device->IsUsable()))
      continue;
    const device::firmware::FileNameScan scan =
        device::firmware::ScanFileName(device->FirmwareFilePattern(), name);
    // The first scanned number is the version; a pattern that reads nothing from the name lets the
    // next device try.
    if (scan.Assigned() > 0) return {device, scan.values[0]};
  }
  return {};
}

device::TClassDevice* OfferFirmware(const std::vector<device::TClassDevice*>& devices,
                                    std::string_view name) {
  const FirmwareClaim claim = ClaimFirmware(devices, name, true);
  device::TClassDevice* device = claim.device;
  if (!device || claim.version < device->MinFirmwareVersion()) return device;
  // The version must lie within the device's range and above what it runs; the name already
  // offered sets nothing again.
  if (claim.version <= device->MaxFirmwareVersion() &&
      long(claim.version) > long(CurrentFirmwareVersion(*device)) &&
      name != device->offeredFirmwareFile) {
    device->offeredFirmwareFile = std::string(name);
    device->offeredFirmwareVersion = int(claim.version);
    device->firmwareOffered = true;
  }
  return device;
}

}  // namespace update
