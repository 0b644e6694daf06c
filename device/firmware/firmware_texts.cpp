/*
 * Gives each firmware-update language entry its display text: the current language table's wording
 * is used when it is non-empty, and otherwise a fixed English wording from a switch takes its
 * place.
 */
#include "device/firmware/firmware_texts.h"

#include "device/language_text.h"

namespace device::firmware {

namespace {

// Only the entries a firmware update shows have English wording here; any other entry yields an
// empty string, so FirmwareText returns blank for such an entry when the table has none either.
const char16_t* EnglishText(int entry) {
  switch (entry) {
    case language_entry::kFirmwareFileError: return u"Firmware file error!";
    case language_entry::kConfirmFirmwareUpdate: return u"Are you sure to update the firmware?";
    case language_entry::kDeviceInitial: return u"Device initial\u2026";
    case language_entry::kDeviceInitialFailed: return u"Device initial failed!";
    case language_entry::kDataWriting: return u"Data written in ...";
    case language_entry::kDataWriteFailed: return u"Data write failed!";
    case language_entry::kDataVerification: return u"Data Verification ...";
    case language_entry::kDataValidationFailed: return u"Data validation failed!";
    case language_entry::kDeviceReboot: return u"Device reboot\u2026";
    case language_entry::kDeviceRestartFailed:
      return u"Device restart failed, please manually insert the device!";
    case language_entry::kFirmwareUpdateSuccessful: return u"Firmware update is successful.";
    default: return u"";
  }
}

}  // namespace

std::u16string FirmwareText(int entry) {
  std::u16string text = LanguageText(entry);
  // Status texts must never be blank: a missing table entry falls back to English.
  if (text.empty()) text = EnglishText(entry);
  return text;
}

}  // namespace device::firmware
