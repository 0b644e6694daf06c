#include <cstdlib>

#include "platform/pointer/gnome_pointer_settings.h"
#include "platform/pointer/layered_pointer_settings.h"
#include "platform/pointer/pointer_settings.h"
#include "platform/pointer/x11_pointer_acceleration.h"

namespace platform {

std::unique_ptr<PointerSettings> CreateDesktopPointerSettings() {
  auto settings = std::make_unique<LayeredPointerSettings>();
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  // GNOME's schema is often installed under other desktops too, which ignore it.
  if (desktop && GnomePointerSettings::DesktopUsesSchema(desktop))
    settings->Add(GnomePointerSettings::Open());
  settings->Add(X11PointerAcceleration::Open());
  return settings;
}

}  // namespace platform
