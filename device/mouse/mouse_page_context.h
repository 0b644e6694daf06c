#pragma once
// What the three mouse pages share: the mouse whose current profile they edit and preview, the
// main window that hosts them, and the window that edits button functions.
#include <string>

#include "device/main_window_port.h"
#include "device/mouse/vyk_mouse_device.h"
#include "macro/button_function_window.h"

namespace mouse {

constexpr std::uint32_t kDpiColourTarget = TClassDeviceVykMouse::kDpiColourTarget;
constexpr std::uint32_t kLedColourTarget = TClassDeviceVykMouse::kLedColourTarget;

struct MousePageContext {
  TClassDeviceVykMouse& mouse;
  macro::ButtonFunctionWindow& buttonWindow;
  device::MainWindowPort* window = nullptr;  // from BuildPages on

  MouseProfile& Profile() { return mouse.Profiles().Current(); }
  MouseSettingsBlock& Settings() { return Profile().settings; }
  void Preview() { mouse.SendLiveSettings(false, false); }
};

// Text of a number for captions and edits.
std::u16string NumberText(long value);

}  // namespace mouse
