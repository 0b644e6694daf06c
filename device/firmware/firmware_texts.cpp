#include "device/firmware/firmware_texts.h"

#include "device/language_text.h"

namespace device::firmware {

namespace {

const char16_t* EnglishText(int entry) {
  switch (entry) {
    case kFileErrorText: return u"Firmware file error!";
    case kConfirmUpdateText: return u"Are you sure to update the firmware?";
    case kDeviceInitialText: return u"Device initial\u2026";
    case kDeviceInitialFailedText: return u"Device initial failed!";
    case kDataWritingText: return u"Data written in ...";
    case kDataWriteFailedText: return u"Data write failed!";
    case kDataVerificationText: return u"Data Verification ...";
    case kDataValidationFailedText: return u"Data validation failed!";
    case kDeviceRebootText: return u"Device reboot\u2026";
    case kDeviceRestartFailedText:
      return u"Device restart failed, please manually insert the device!";
    case kUpdateSuccessfulText: return u"Firmware update is successful.";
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
