#pragma once
// GNOME's mouse settings (schema "org.gnome.desktop.peripherals.mouse", honoured by GNOME Shell
// and the desktops built on its settings daemon, on X11 and Wayland alike), through GSettings:
// acceleration as the acceleration profile, pointer speed, double-click time. GNOME has no wheel
// lines setting.
#include <memory>
#include <string_view>

#include "platform/pointer/pointer_settings.h"

typedef struct _GSettings GSettings;

namespace platform {

class GnomePointerSettings : public PointerSettings {
 public:
  // Nothing when the schema is not installed.
  static std::unique_ptr<GnomePointerSettings> Open();
  ~GnomePointerSettings() override;

  std::optional<int> Read(PointerSetting setting) override;
  bool Write(PointerSetting setting, int value) override;

  // Pointer speed 1..20 (10 neutral) to GNOME's -1..1 (0 neutral) and back.
  static double ToGnomeSpeed(int speed);
  static int FromGnomeSpeed(double speed);
  // Whether the session's desktop (XDG_CURRENT_DESKTOP, a colon-separated list) takes its mouse
  // settings from this schema.
  static bool DesktopUsesSchema(std::string_view currentDesktop);

 private:
  explicit GnomePointerSettings(GSettings* settings) : settings_(settings) {}
  GSettings* settings_;
};

}  // namespace platform
