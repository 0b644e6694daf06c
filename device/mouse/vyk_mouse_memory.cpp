// The mouse's memory traffic: reads and writes in 59-byte pieces, and the answers that fill the
// host's mirrors of the mouse memory.
#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "device/mouse/vyk_mouse_device.h"

namespace mouse {

using namespace protocol;

// Only sends the read commands. The bytes reach the mirrors later, when AcceptInputReport passes
// each answer to DigestMemoryAnswer. If the piece limit is 59, a length of 128 goes out as 59, 59
// and 10 bytes.
bool TClassDeviceVykMouse::ReadMemory(std::uint16_t address, std::size_t length) {
  while (length > 0) {
    const std::size_t n = std::min(length, kMaxPiece);
    // A failed send stops the read, but pieces already sent still get their answers.
    if (!SendCommand(kReadMemory, address, nullptr, n)) return false;
    // The address wraps at 16 bits.
    address = std::uint16_t(address + n);
    length -= n;
  }
  return true;
}

bool TClassDeviceVykMouse::WriteMemory(std::uint16_t address, std::size_t length,
                                       const std::uint8_t* bytes, bool settingsArea) {
  const std::uint8_t command = settingsArea ? kWriteSettings : kWriteButtons;
  while (length > 0) {
    const std::size_t n = std::min(length, kMaxPiece);
    if (!SendCommand(command, address, bytes, n)) return false;
    address = std::uint16_t(address + n);
    // The source pointer moves in step with the address, so each piece carries its own bytes.
    bytes += n;
    length -= n;
  }
  return true;
}

bool TClassDeviceVykMouse::AcceptInputReport(std::uint8_t reportId, const std::uint8_t* data,
                                             std::size_t size) {
  // Other report ids or sizes return false. Any answer of the right id and size is claimed, even
  // one with an unknown code.
  if (reportId != kCommandReportId || size != kAnswerSize || !data) return false;
  switch (data[0]) {
    case kRequestStatus:
      DigestStatus(data);
      break;
    case kReadMemory:
      DigestMemoryAnswer(data, false);
      break;
    case kMemoryAnswer:
      DigestMemoryAnswer(data, true);
      break;
    default:
      break;
  }
  return true;
}

void TClassDeviceVykMouse::DigestMemoryAnswer(const std::uint8_t* answer, bool generalMirror) {
  const unsigned address = bytes::GetU16(answer + kAnswerAddress);
  // The length byte is capped at the piece limit, so a bad value never copies past the answer's
  // data.
  const unsigned n = std::min<unsigned>(answer[kAnswerLength], kMaxPiece);
  const std::uint8_t* data = answer + kAnswerData;
  if (generalMirror) {
    if (!memoryMirror_) memoryMirror_ = std::make_unique<std::array<std::uint8_t, 0x10000>>();
    // Stops the copy at the end of the 64 KiB mirror: at address 0xFFF0, 59 bytes keep 16.
    const unsigned kept = std::min<unsigned>(n, 0x10000 - address);
    std::copy(data, data + kept, memoryMirror_->begin() + address);
    return;
  }
  // A piece is taken only when it lies wholly inside one area; a piece that spans an area's edge
  // is dropped.
  if (address >= kSettingsAddress && address + n <= kSettingsAddress + kSettingsSize) {
    std::copy(data, data + n, settingsMirror_.begin() + (address - kSettingsAddress));
  } else if (address >= kButtonAddress && address + n <= kButtonAddress + kButtonSize) {
    std::copy(data, data + n, imageMirror_.begin() + (address - kButtonAddress));
  }
}

void TClassDeviceVykMouse::DigestStatus(const std::uint8_t* answer) {
  MouseSettingsBlock& settings = ActiveProfile().settings;
  if (answer[kStatusLightingValid] != 0) settings.lightingMode = answer[kStatusLighting];
  sensorId_ = answer[kStatusSensor];
  // The DPI table is filled from the first status after dpiValuesKnown_ is cleared; later statuses
  // leave it.
  if (!dpiValuesKnown_) {
    for (std::size_t i = 0; i < kDpiValueCount; ++i)
      dpiValues_[i] = bytes::GetU16(answer + kStatusDpiValues + 2 * i);
    dpiValuesKnown_ = true;
    pages_->RefreshDpiTable();
  }
  // While rereading, only the lighting, sensor and DPI table are taken.
  if (rereading_) return;
  const std::uint8_t rate = answer[kStatusReportRate];
  // Any rate outside the four known values leaves the profile's rate.
  if (rate == kRate1000Hz || rate == kRate500Hz || rate == kRate250Hz || rate == kRate125Hz)
    settings.reportRate = rate;
  if (answer[kStatusDpiLevel] < 6) settings.dpiLevel = answer[kStatusDpiLevel];
  // The mouse only selects levels that are on; a level it selected is on.
  DpiLevel& selected = settings.dpiLevels[std::min<int>(settings.dpiLevel, 5)];
  if (!selected.enabled) selected.enabled = 1;
  // The mirror's first three bytes take the reported values.
  settingsMirror_[0] = settings.reportRate;
  settingsMirror_[1] = settings.dpiLevel;
  settingsMirror_[2] = settings.lightingMode;
  // The expected content takes the mouse's own changes and is resealed: the patched block is
  // copied back before its checksum is computed, so the checksum covers the new values.
  // RestoreLostContent then does not undo these changes.
  if (expected_) {
    // The mouse keeps its settings area sealed when its own buttons change it.
    MouseSettingsBlock held;
    std::memcpy(&held, expected_->settings.data(), kSettingsSize);
    held.reportRate = settings.reportRate;
    held.dpiLevel = settings.dpiLevel;
    held.lightingMode = settings.lightingMode;
    held.dpiLevels[std::min<int>(settings.dpiLevel, 5)].enabled = 1;
    std::memcpy(expected_->settings.data(), &held, kSettingsSize);
    held.checksum = BlockChecksum({expected_->settings.data(), kSettingsSize - 2});
    std::memcpy(expected_->settings.data(), &held, kSettingsSize);
  }
  // Only when the shown profile is the active one are the pages refreshed and the settings
  // previewed.
  if (currentProfile == activeProfile) {
    pages_->RefreshStatusParts();
    SendLiveSettings(false, false);
  }
}

}  // namespace mouse
