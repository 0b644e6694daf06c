// The three synchronisation procedures between the host's profiles and the mouse's memory.
#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "device/mouse/button_catalogue.h"
#include "device/mouse/vyk_mouse_device.h"

namespace mouse {

using namespace protocol;

namespace {

// The main window's busy state for the length of a scope.
class BusyScope {
 public:
  explicit BusyScope(device::MainWindowPort& window) : window_(window) { window_.EnterBusy(); }
  ~BusyScope() { window_.LeaveBusy(); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  device::MainWindowPort& window_;
};

bool BlockSealed(const std::uint8_t* block, std::size_t size) {
  return bytes::GetU16(block + size - 2) == BlockChecksum({block, size - 2});
}

// After a write that failed part-way the mouse holds an unknown (often erased) block. Its mirror
// gets a checksum that does not hold: it then never equals a profile's sealed block, so the next
// write sends the block again.
void MarkUnknown(std::uint8_t* block, std::size_t size) {
  const std::uint16_t wrong = std::uint16_t(~BlockChecksum({block, size - 2}));
  bytes::PutU16(block + size - 2, wrong);
}

}  // namespace

bool TClassDeviceVykMouse::ReadDeviceProfile() {
  LoadProfiles(ActiveIndex());
  return ReadDeviceMemory();
}

bool TClassDeviceVykMouse::ReadDeviceMemory() {
  return SendCommand(kRequestStatus, 0, nullptr, 0) && ReadMemory(kSettingsAddress, kSettingsSize) &&
         ReadMemory(kButtonAddress, kButtonSize);
}

bool TClassDeviceVykMouse::AdoptDeviceProfile() {
  if (!BlockSealed(settingsMirror_.data(), kSettingsSize)) return false;
  for (std::size_t k = 0; k < kImageBlockCount; ++k)
    if (!BlockSealed(imageMirror_.data() + k * kButtonBlockSize, kButtonBlockSize)) return false;

  MouseProfile& profile = ActiveProfile();
  std::memcpy(&profile.settings, settingsMirror_.data(), kSettingsSize);
  std::memcpy(profile.buttonImage, imageMirror_.data(), kButtonSize);

  bool result = true;
  for (int k = 0; k < kImageBlockCount; ++k) {
    for (int h = 0; h < 2; ++h) {
      macro::FunctionBlock block;
      std::memcpy(&block, imageMirror_.data() + kButtonBlockSize * k + sizeof block * h,
                  sizeof block);
      const bool repaired = RepairButtonBlock(block);
      macro::FunctionRecord& button = profile.Button(k + 8 * h);
      if (std::memcmp(&block, &button.block, sizeof block) != 0) button.block = block;
      const std::uint8_t kind = block.kind & 0x7F;
      if (kind == std::uint8_t(macro::FunctionKind::kMacro)) {
        if (services_.adoptMacro) services_.adoptMacro(button);
      } else if (kind == std::uint8_t(macro::FunctionKind::kKeyCombination)) {
        macro::RefreshModifierFlags(button);
      }
      result = result && !repaired;
    }
  }
  store_.SaveProfileFiles(ActiveIndex());
  return result;
}

void TClassDeviceVykMouse::WriteDeviceProfile(bool makeActive, bool force, int profile) {
  BusyScope busy(window_);
  if (makeActive) store_.SaveActiveProfileIndex(store_.CurrentIndex());
  if (profile < 0 || profile >= kProfileCount) profile = store_.CurrentIndex();
  store_.RefreshDerivedFields();
  ApplyWindowsMouseSettings(profile);
  store_.SaveProfileFiles(-1);

  // A mouse whose firmware is outside the supported range gets no settings.
  if (!firmwareInRange) return;
  // The profile may change while the commands wait (a status answer of the mouse); what goes out
  // is the profile as it stood when the sequence began.
  const MouseProfile& source = store_.Profile(profile);
  DeviceContent target;
  std::memcpy(target.settings.data(), &source.settings, kSettingsSize);
  std::memcpy(target.image.data(), source.buttonImage, kButtonSize);
  WriteContent(target, force);
}

void TClassDeviceVykMouse::WriteContent(const DeviceContent& target, bool force) {
  // Taken before the first command: the mouse should hold it even when it is away now, so that
  // it gets it when it comes back.
  expected_ = target;
  if (!SendCommand(kBeginWrite, 0, nullptr, 0)) return;

  // A mirror takes the new bytes only once every piece of its area was echoed; an area whose
  // write broke off is marked unknown, so the next write sends it whole again.
  bool written = true;
  if (force || target.settings != settingsMirror_) {
    written = WriteMemory(kSettingsAddress, kSettingsSize, target.settings.data(), true);
    if (written)
      settingsMirror_ = target.settings;
    else
      MarkUnknown(settingsMirror_.data(), kSettingsSize);
  }
  for (std::size_t k = 0; written && k < kImageBlockCount; ++k) {
    const std::uint8_t* block = target.image.data() + k * kButtonBlockSize;
    std::uint8_t* mirror = imageMirror_.data() + k * kButtonBlockSize;
    const std::uint16_t address = std::uint16_t(kButtonAddress + k * kButtonBlockSize);
    if (!force && std::equal(block, block + kButtonBlockSize, mirror)) continue;
    written = SendCommand(kPrepareButtonBlock, address, nullptr, 0) &&
              WriteMemory(address, kButtonBlockSize, block, false);
    if (written)
      std::copy(block, block + kButtonBlockSize, mirror);
    else
      MarkUnknown(mirror, kButtonBlockSize);
  }
  SendCommand(kEndWrite, 0, nullptr, 0);
}

void TClassDeviceVykMouse::RestoreLostContent() {
  if (!expected_) return;
  const DeviceContent target = *expected_;
  if (target.settings == settingsMirror_ && target.image == imageMirror_) return;
  BusyScope busy(window_);
  WriteContent(target, false);
}

}  // namespace mouse
