#pragma once
// Switches a device to the profile bound to a program when that program opens a top-level
// window. The window watcher reports new windows; every device is asked for each of its profiles
// whether the window's program is the bound one, and each match is posted as a profile-switch
// message that the UI thread carries out after the report has been handled, in message order.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "device/device_manager.h"
#include "platform/window_watch/window_watcher.h"

namespace app {

// The profile-switch message: profile index in bits 0-7 of wParam, device list index in bits
// 8-15; lParam the program's own top-level window.
constexpr unsigned kProfileSwitchMessage = 0x400 + 112;
constexpr std::uint32_t ProfileSwitchWParam(int device, int profile) {
  return std::uint32_t(profile & 0xff) | std::uint32_t(device & 0xff) << 8;
}

class ProgramWatcher {
 public:
  // The program of a process (platform::ProgramOfProcess; tests may give another).
  using ProgramLookup = std::function<std::optional<std::filesystem::path>(pid_t)>;

  // Without a window watcher (no X server) nothing is ever switched.
  ProgramWatcher(device::DeviceManager& devices, device::MainWindowPort& window,
                 platform::Pump& pump, platform::WindowWatcher* windows, ProgramLookup lookup = {});
  ~ProgramWatcher();
  ProgramWatcher(const ProgramWatcher&) = delete;
  ProgramWatcher& operator=(const ProgramWatcher&) = delete;

  // With `remember` the wanted state becomes `active`. The watcher then runs when `active` is set
  // and it is wanted, and stops when `active` is clear.
  void SetWatcherActive(bool active, bool remember);
  bool Wanted() const { return wanted_; }
  bool Active() const { return windows_ && windows_->IsActive(); }

  void OnShellWindowEvent(int eventCode, platform::WindowId window);
  void OnProfileSwitchMessage(std::uint32_t wParam, std::uintptr_t lParam);

  // The handle that switch messages carry; messages with any other are not ours and ignored.
  std::uintptr_t OwnWindowHandle() const { return ownWindow_; }
  void SetOwnWindowHandle(std::uintptr_t handle) { ownWindow_ = handle; }

 private:
  device::DeviceManager& devices_;
  device::MainWindowPort& window_;
  platform::Pump& pump_;
  platform::WindowWatcher* windows_;
  ProgramLookup lookup_;
  bool wanted_ = false;
  std::uintptr_t ownWindow_;
  // Posted switches check it: they may run after this object is gone.
  std::shared_ptr<ProgramWatcher*> self_;
};

}  // namespace app
