// What the mouse class sends besides its memory writes: the live preview of the settings block,
// the common lighting of light synchronisation, and the profile's pointer settings for the
// desktop.
#include <cstring>

#include "device/light_sync_record.h"
#include "device/colour_record.h"
#include "device/mouse/profile_defaults.h"
#include "device/mouse/vyk_mouse_device.h"

namespace mouse {

using namespace protocol;

void TClassDeviceVykMouse::SendLiveSettings(bool closing, bool exiting) {
  SendSettingsPreview(store_.Current().settings, closing, exiting);
}

void TClassDeviceVykMouse::PreviewColour(const device::ColourRecord& record) {
  MouseSettingsBlock settings = store_.Current().settings;
  const std::uint32_t target = record.target;
  const Rgb colour = RgbOf(record.Colour());
  if (target >= kDpiColourTarget && target < kDpiColourTarget + 6)
    settings.dpiLevels[target - kDpiColourTarget].colour = colour;
  else if (target >= kLedColourTarget && target < kLedColourTarget + 5)
    settings.leds[target - kLedColourTarget] = colour;
  else
    return;  // not a colour of this mouse
  SendSettingsPreview(settings, false, false);
}

void TClassDeviceVykMouse::SendSettingsPreview(const MouseSettingsBlock& settings, bool closing,
                                               bool exiting) {
  // A mouse whose firmware is outside the supported range gets no settings, previews included.
  if (!firmwareInRange) return;
  std::uint8_t block[kSettingsSize];
  std::memcpy(block, &settings, kSettingsSize);
  // The checksum's place tells the mouse whether the program is still there.
  const std::uint8_t marker = (closing || exiting) ? 0 : kLiveMarker;
  block[57] = block[58] = marker;
  block[offsetof(MouseSettingsBlock, lightBrightness)] =
      BrightnessToSend(block[offsetof(MouseSettingsBlock, lightBrightness)]);
  const bool busy = closing && !exiting;
  if (busy) window_.EnterBusy();
  SendFeatureReport(kLiveSettingsReportId, block, kSettingsSize);
  if (busy) window_.LeaveBusy();
}

void TClassDeviceVykMouse::ApplyLightSync(const LightSyncRecord* sync, bool ending) {
  if (!sync && !lightSyncRunning_) return;
  if (sync && !lightSyncRunning_ && !ending) {
    lightSyncSaved_ = store_.Current().settings;
    lightSyncSavedProfile_ = store_.CurrentIndex();
    lightSyncRunning_ = true;
  }
  if (!sync && lightSyncRunning_) {
    // Back into the profile it came from, even when another profile became current meanwhile.
    store_.Profile(lightSyncSavedProfile_).settings = lightSyncSaved_;
    lightSyncRunning_ = false;
  }
  if (sync) {
    MouseSettingsBlock& s = store_.Current().settings;
    for (Rgb& led : s.leds) led = RgbOf(sync->color);
    std::uint8_t effect = std::uint8_t(device::LightMode(s.lightingMode).Effect());
    switch (sync->effect) {
      case kLightEffectFull: effect = kLightOn; break;
      case kLightEffectBreathing: effect = kBreathing; break;
      case kLightEffectBlink: effect = kBlink; break;
      default: break;  // an effect the mouse has no counterpart for leaves its own
    }
    s.lightingMode = device::LightMode(effect, sync->randomMode != 0).Byte();
    s.lightSpeed = std::uint8_t(sync->speed + 1);
    s.lightBrightness = BrightnessToSend(sync->brightness);
  }
  pages_->RefreshLighting();
  SendLiveSettings(false, false);
  if (ending) lightSyncRunning_ = false;
}

void TClassDeviceVykMouse::ApplyWindowsMouseSettings(int n) {
  if (!IsUsable() || !firmwareInRange || n < 0 || n >= kProfileCount || !services_.pointer)
    return;
  using platform::PointerSetting;
  platform::PointerSettings& desktop = *services_.pointer;
  const MouseHostSettings& host = store_.Profile(n).host;
  const int speed = host.pointerSpeed;
  const int doubleClick = host.doubleClickTime;
  const int lines = host.scrollLines;
  platform::ApplyIfDifferent(desktop, PointerSetting::kAcceleration, host.enhancePrecision ? 1 : 0);
  if (speed >= 1 && speed <= 20)
    platform::ApplyIfDifferent(desktop, PointerSetting::kPointerSpeed, speed);
  if (doubleClick >= 200 && doubleClick <= 900)
    platform::ApplyIfDifferent(desktop, PointerSetting::kDoubleClickTime, doubleClick);
  if (lines >= 1 && lines <= 11)
    platform::ApplyIfDifferent(desktop, PointerSetting::kWheelLines,
                               host.scrollOnePage ? platform::kWheelOnePage : lines);
}

}  // namespace mouse
