#pragma once
// A system tray of the older XEmbed kind, as X11 panels without StatusNotifierItem support
// implement it, for a test: it owns the selection _NET_SYSTEM_TRAY_S0 on an X server, announces
// itself to clients with the MANAGER message, and docks the icon windows that ask with
// SYSTEM_TRAY_REQUEST_DOCK into a panel window of its own at the bottom right of the screen.
// Its events are read by a thread of its own, so icons dock while the test's thread waits.
#include <xcb/xcb.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/x_session.h"

namespace tray_test {

class XEmbedTray {
 public:
  // The size the panel gives each icon, and the colour behind transparent parts of icons.
  static constexpr int kIconSize = 24;
  static constexpr std::uint32_t kPanelColour = 0x2050a0;

  explicit XEmbedTray(const std::string& display);
  ~XEmbedTray();
  XEmbedTray(const XEmbedTray&) = delete;
  XEmbedTray& operator=(const XEmbedTray&) = delete;

  // True once the tray owns the selection and announced itself.
  bool Running() const { return running_; }
  // How many icons docked since the tray started (the ones gone since included).
  int DockCount() const;
  // The latest docked icon that is still embedded and mapped, with its place on the screen.
  std::optional<XSession::Window> LatestIcon();

 private:
  void Run();
  void Handle(xcb_generic_event_t* event);
  void Dock(xcb_window_t icon);
  void Forget(xcb_window_t icon);
  xcb_atom_t Atom(const char* name);

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_window_t panel_ = 0;
  xcb_atom_t opcode_ = 0, xembed_ = 0;
  int wake_ = -1;  // an eventfd that ends the thread
  bool running_ = false;
  std::thread thread_;

  mutable std::mutex mutex_;
  std::vector<xcb_window_t> icons_;  // docked and not gone, by slot (0 for a free slot)
  int docked_ = 0;
};

}  // namespace tray_test
