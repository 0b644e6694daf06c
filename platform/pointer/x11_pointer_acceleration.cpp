/*
 * Reads and toggles the X server's core pointer acceleration. Read stores the last factor it sees
 * above 1, so turning acceleration back on restores that factor.
 */
#include "platform/pointer/x11_pointer_acceleration.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

namespace platform {

std::unique_ptr<X11PointerAcceleration> X11PointerAcceleration::Open() {
  const char* display = std::getenv("DISPLAY");
  const char* session = std::getenv("XDG_SESSION_TYPE");
  // Under Wayland the X server is XWayland, whose pointer control moves nothing.
  if (!display || !*display || std::getenv("WAYLAND_DISPLAY") ||
      (session && std::strcmp(session, "wayland") == 0))
    return nullptr;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return nullptr;
  return std::unique_ptr<X11PointerAcceleration>(new X11PointerAcceleration(d));
}

X11PointerAcceleration::~X11PointerAcceleration() { XCloseDisplay(display_); }

std::optional<int> X11PointerAcceleration::Read(PointerSetting setting) {
  if (setting != PointerSetting::kAcceleration) return std::nullopt;
  int numerator = 1, denominator = 1, threshold = 0;
  XGetPointerControl(display_, &numerator, &denominator, &threshold);
  // A non-positive denominator gives no usable factor, so the setting reads as nothing.
  if (denominator <= 0) return std::nullopt;
  bool on = numerator > denominator;
  if (on) {
    onNumerator_ = numerator;
    onDenominator_ = denominator;
  }
  return on ? 1 : 0;
}

bool X11PointerAcceleration::Write(PointerSetting setting, int value) {
  if (setting != PointerSetting::kAcceleration) return false;
  // Off writes 1/1; on reuses the factor stored by the last Read, so 3/2 seen earlier comes back
  // as 3/2.
  int numerator = value ? onNumerator_ : 1;
  int denominator = value ? onDenominator_ : 1;
  // This changes the acceleration but not the threshold, and XSync has the server apply it before
  // returning.
  XChangePointerControl(display_, True, False, numerator, denominator, 0);
  XSync(display_, False);
  return true;
}

}  // namespace platform
