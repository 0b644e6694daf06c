#pragma once
// The desktop's pointer settings that a mouse profile carries: pointer acceleration, pointer
// speed, double-click time and wheel scrolling. A desktop may offer some of them, all or none;
// what it does not offer reads as nothing and is left alone.
#include <memory>
#include <optional>

namespace platform {

enum class PointerSetting {
  kAcceleration,     // 0 off, 1 on
  kPointerSpeed,     // 1..20, 10 the desktop's neutral speed
  kDoubleClickTime,  // milliseconds
  kWheelLines,       // lines per wheel notch, or kWheelOnePage
};

// Wheel setting value for "one page per notch".
constexpr int kWheelOnePage = -1;

class PointerSettings {
 public:
  virtual ~PointerSettings() = default;
  // The current value, or nothing when this desktop has no such setting or it cannot be read.
  virtual std::optional<int> Read(PointerSetting setting) = 0;
  // Stores the value for the session and the user's later sessions. False when it could not.
  virtual bool Write(PointerSetting setting, int value) = 0;
};

// Reads the setting and writes `value` only when the desktop offers it and it differs, so that
// unchanged settings cause no change notifications. True when a write was made and succeeded.
bool ApplyIfDifferent(PointerSettings& settings, PointerSetting setting, int value);

// The settings of the desktop this program runs on: GNOME's settings where the GNOME schemas are
// installed and an X server's pointer acceleration in an X11 session; each setting goes to the
// first of these that offers it. Where none does, every read gives nothing.
std::unique_ptr<PointerSettings> CreateDesktopPointerSettings();

}  // namespace platform
