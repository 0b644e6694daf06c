#pragma once
// Notification of the desktop's new and closed top-level windows, and the process that owns a
// window: what the program watcher needs to switch a device's profile when a bound program opens
// a window.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

using WindowId = std::uint32_t;

// The event codes a shell reports for top-level windows.
enum ShellWindowEventCode : int {
  kShellWindowCreated = 1,
  kShellWindowDestroyed = 2,
};

class WindowWatcher {
 public:
  using Handler = std::function<void(int eventCode, WindowId window)>;
  virtual ~WindowWatcher() = default;

  // Reports arrive on the UI thread while the watcher is active. Windows that opened while it was
  // inactive are never reported afterwards.
  virtual void SetHandler(Handler handler) = 0;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual bool IsActive() const = 0;
  // The process of this machine that owns the window; nothing for windows of other machines and
  // for owners that cannot be told. Call it from the handler (it asks the window system).
  virtual std::optional<pid_t> OwnerProcess(WindowId window) = 0;
};

// True in a Wayland session: there only programs of its X server (XWayland) can be watched.
bool IsWaylandSession();

}  // namespace platform
