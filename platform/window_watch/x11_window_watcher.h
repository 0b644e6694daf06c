#pragma once
// The window watcher on an X server. It learns of top-level windows both ways a desktop shows
// them: the root's children being mapped (no window manager, or one that does not reparent) and
// changes of the root's _NET_CLIENT_LIST (window managers that keep it). Each window is reported
// created once, however many of the two ways see it. The X connection's socket is watched by the
// event loop, so the watcher costs nothing while no window opens. The owner of a window is asked
// of the X-Resource extension (client IDs: the server knows the PID of local clients), falling
// back to _NET_WM_PID of windows whose WM_CLIENT_MACHINE is this host.
#include <xcb/xcb.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/window_watch/window_watcher.h"

class QSocketNotifier;

namespace platform {

class X11WindowWatcher : public WindowWatcher {
 public:
  // Nothing when no X server can be reached (no DISPLAY, a Wayland session without XWayland).
  // Needs a running Qt application object for its socket notifier.
  static std::unique_ptr<X11WindowWatcher> Open();
  ~X11WindowWatcher() override;

  void SetHandler(Handler handler) override { handler_ = std::move(handler); }
  void Activate() override;
  void Deactivate() override;
  bool IsActive() const override { return active_; }
  std::optional<pid_t> OwnerProcess(WindowId window) override;

 private:
  X11WindowWatcher(xcb_connection_t* connection, WindowId root);
  void InternAtoms();
  void SelectRootEvents(bool watch);
  // Takes the windows that exist now as known, so that only later ones are reported.
  void TakeCurrentWindows();
  std::vector<WindowId> ClientList();
  // Handles every event that has arrived; drops them while inactive.
  void DispatchEvents();
  void HandleEvent(const xcb_generic_event_t& event);
  void ClientListChanged();
  void ReportCreated(WindowId window);
  void ReportDestroyed(WindowId window);
  std::string ClientMachine(WindowId window);
  std::optional<pid_t> ResourceClientPid(WindowId window);
  std::optional<pid_t> NetWmPid(WindowId window);

  xcb_connection_t* connection_;
  WindowId root_;
  std::unique_ptr<QSocketNotifier> notifier_;
  Handler handler_;
  bool active_ = false;
  bool hasResourceExtension_ = false;
  std::uint32_t atomClientList_ = 0;
  std::uint32_t atomWmPid_ = 0;
  std::uint32_t atomClientMachine_ = 0;
  std::string hostName_;
  std::set<WindowId> known_;       // reported as created (or there before activation)
  std::vector<WindowId> clients_;  // the last _NET_CLIENT_LIST seen, sorted
};

}  // namespace platform
