#pragma once
// The X server's core pointer acceleration (XGetPointerControl / XChangePointerControl): the one
// pointer setting an X11 session without a settings daemon offers. It lasts for the X session.
// Acceleration is "on" when its factor is above 1; the threshold is never changed.
#include <memory>

#include "platform/pointer/pointer_settings.h"

typedef struct _XDisplay Display;

namespace platform {

class X11PointerAcceleration : public PointerSettings {
 public:
  // Nothing when this is no X11 session (no DISPLAY, a Wayland session) or the display cannot be
  // opened.
  static std::unique_ptr<X11PointerAcceleration> Open();
  ~X11PointerAcceleration() override;

  std::optional<int> Read(PointerSetting setting) override;
  bool Write(PointerSetting setting, int value) override;

 private:
  explicit X11PointerAcceleration(Display* display) : display_(display) {}
  Display* display_;
  // The factor to restore when acceleration is switched back on: the last one seen above 1, at
  // first the X server's usual 2/1.
  int onNumerator_ = 2;
  int onDenominator_ = 1;
};

}  // namespace platform
