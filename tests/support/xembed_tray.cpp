/*
 * Runs a small XEmbed system tray for tests on its own X connection. The constructor creates the
 * panel window, takes the tray selection, broadcasts MANAGER on the root window, then starts a
 * thread in Run. Run drains X events into Handle: dock requests go to Dock, and destroy or
 * reparent-away events go to Forget. icons_ and docked_ are shared between that thread and the
 * test's thread (LatestIcon, DockCount) under mutex_. The destructor wakes the thread through the
 * eventfd, joins it, and only then disconnects.
 */
#include "tests/support/xembed_tray.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tray_test {
namespace {

// Opcodes of the tray protocol and of XEmbed.
constexpr std::uint32_t kRequestDock = 0;
constexpr std::uint32_t kEmbeddedNotify = 0;
// The panel is this many icons wide: 8 × 24 = 192 pixels.
constexpr int kSlots = 8;

// The message is zeroed first so unused data words and padding go out as 0; data32 has five
// entries, and every caller here passes exactly five values.
xcb_client_message_event_t ClientMessage(xcb_window_t window, xcb_atom_t type,
                                         std::initializer_list<std::uint32_t> data) {
  xcb_client_message_event_t message;
  std::memset(&message, 0, sizeof message);
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = type;
  int i = 0;
  for (std::uint32_t d : data) message.data.data32[i++] = d;
  return message;
}

}  // namespace

XEmbedTray::XEmbedTray(const std::string& display) {
  connection_ = xcb_connect(display.c_str(), nullptr);
  if (xcb_connection_has_error(connection_)) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
  root_ = screen->root;
  opcode_ = Atom("_NET_SYSTEM_TRAY_OPCODE");
  xembed_ = Atom("_XEMBED");
  const xcb_atom_t selection = Atom("_NET_SYSTEM_TRAY_S0");

  // The panel: a strip at the bottom right that no window manager moves, in a plain colour so
  // that what an icon leaves transparent is known.
  panel_ = xcb_generate_id(connection_);
  // The values follow the bit order of the mask: background pixel, override-redirect, event mask.
  // Substructure-notify on the panel is what brings the destroy and reparent events of docked
  // icons to Handle.
  const std::uint32_t values[] = {kPanelColour, 1, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
  // The panel sits flush with the bottom-right corner: on a 1024 × 768 screen it spans x 832..1023
  // and y 744..767.
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, panel_, root_,
                    std::int16_t(screen->width_in_pixels - kSlots * kIconSize),
                    std::int16_t(screen->height_in_pixels - kIconSize), kSlots * kIconSize,
                    kIconSize, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
  const std::uint32_t horizontal = 0;
  xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, panel_,
                      Atom("_NET_SYSTEM_TRAY_ORIENTATION"), XCB_ATOM_CARDINAL, 32, 1, &horizontal);
  xcb_map_window(connection_, panel_);

  xcb_set_selection_owner(connection_, panel_, selection, XCB_CURRENT_TIME);
  auto* owner = xcb_get_selection_owner_reply(
      connection_, xcb_get_selection_owner(connection_, selection), nullptr);
  // Reading the owner back confirms the selection was taken; if not, the constructor stops here
  // with no thread and Running() false.
  const bool owned = owner && owner->owner == panel_;
  free(owner);
  if (!owned) return;
  // Clients that started before the tray learn of it from this message on the root window.
  const auto manager = ClientMessage(root_, Atom("MANAGER"),
                                     {XCB_CURRENT_TIME, selection, panel_, 0, 0});
  // In the MANAGER data, word 0 is a timestamp, word 1 the selection atom and word 2 the owner
  // window.
  xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&manager));
  xcb_flush(connection_);

  // The eventfd exists only to wake the thread's poll; if it cannot be made, no thread starts and
  // Running() stays false.
  wake_ = eventfd(0, EFD_CLOEXEC);
  if (wake_ < 0) return;
  running_ = true;
  // The thread starts last, so every member it reads is already set.
  thread_ = std::thread([this] { Run(); });
}

XEmbedTray::~XEmbedTray() {
  if (thread_.joinable()) {
    const std::uint64_t one = 1;
    (void)!write(wake_, &one, sizeof one);
    thread_.join();
  }
  if (wake_ >= 0) close(wake_);
  // Closing the connection gives up the selection and destroys the panel; icons still docked go
  // back to the root window (the save-set), as they do when a real panel exits.
  xcb_disconnect(connection_);
}

int XEmbedTray::DockCount() const {
  std::lock_guard lock(mutex_);
  return docked_;
}

std::optional<XSession::Window> XEmbedTray::LatestIcon() {
  xcb_window_t icon = 0;
  {
    std::lock_guard lock(mutex_);
    // This picks the occupied slot with the highest number, which is the newest icon only while
    // icons dock into slots in order.
    for (xcb_window_t w : icons_)
      if (w) icon = w;
  }
  if (!icon) return std::nullopt;
  auto* attributes = xcb_get_window_attributes_reply(
      connection_, xcb_get_window_attributes(connection_, icon), nullptr);
  const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  free(attributes);
  auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, icon), nullptr);
  // Translating the icon's origin to the root gives its place on the screen inside the panel.
  auto* place = xcb_translate_coordinates_reply(
      connection_, xcb_translate_coordinates(connection_, icon, root_, 0, 0), nullptr);
  std::optional<XSession::Window> found;
  // The result stays empty unless all three replies arrived and the icon is viewable.
  if (viewable && geometry && place)
    found = XSession::Window{icon, place->dst_x, place->dst_y, geometry->width, geometry->height};
  free(geometry);
  free(place);
  return found;
}

void XEmbedTray::Run() {
  pollfd fds[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {wake_, POLLIN, 0}};
  for (;;) {
    // Events already queued inside xcb are drained before polling, since poll on the socket alone
    // would not report them.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      Handle(event);
      free(event);
    }
    xcb_flush(connection_);
    if (xcb_connection_has_error(connection_)) return;
    // An interrupted poll (EINTR) simply loops again.
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents) return;
  }
}

void XEmbedTray::Handle(xcb_generic_event_t* event) {
  // Masking with 0x7f drops the bit that marks events sent with SendEvent, so dock requests sent
  // that way still match.
  switch (event->response_type & 0x7f) {
    case XCB_CLIENT_MESSAGE: {
      auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
      // In a tray opcode message, data32[0] is a timestamp, data32[1] the opcode and data32[2] the
      // icon window.
      if (message->type == opcode_ && message->format == 32 &&
          message->data.data32[1] == kRequestDock)
        Dock(message->data.data32[2]);
      break;
    }
    case XCB_DESTROY_NOTIFY:
      Forget(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
      break;
    case XCB_REPARENT_NOTIFY: {
      auto* reparent = reinterpret_cast<xcb_reparent_notify_event_t*>(event);
      // Dock's own reparent targets the panel; a reparent anywhere else means the icon left, so
      // its slot is freed.
      if (reparent->parent != panel_) Forget(reparent->window);
      break;
    }
    default:
      break;
  }
}

void XEmbedTray::Dock(xcb_window_t icon) {
  // The first free slot is reused; otherwise the icon is appended. With icons_ {A, 0, C}, a new
  // icon takes slot 1. docked_ rises on every request, including a repeated request from the same
  // window.
  int slot = 0;
  {
    std::lock_guard lock(mutex_);
    auto free = std::find(icons_.begin(), icons_.end(), xcb_window_t(0));
    slot = int(free - icons_.begin());
    if (free == icons_.end()) icons_.push_back(icon);
    else *free = icon;
    ++docked_;
  }
  // Icons beyond the panel's slots share the last one; tests dock one at a time.
  const int x = std::min(slot, kSlots - 1) * kIconSize;
  const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection_, icon, XCB_CW_EVENT_MASK, &mask);
  // The save-set lets the icon outlive this connection, returning to the root instead of being
  // destroyed with the panel.
  xcb_change_save_set(connection_, XCB_SET_MODE_INSERT, icon);
  xcb_reparent_window(connection_, icon, panel_, std::int16_t(x), 0);
  const std::uint32_t size[] = {kIconSize, kIconSize};
  xcb_configure_window(connection_, icon, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  // The XEmbed data words are the time, the opcode, detail 0, the embedder (the panel) and
  // protocol version 0.
  const auto notify = ClientMessage(icon, xembed_, {XCB_CURRENT_TIME, kEmbeddedNotify, 0, panel_, 0});
  xcb_send_event(connection_, 0, icon, XCB_EVENT_MASK_NO_EVENT,
                 reinterpret_cast<const char*>(&notify));
  xcb_map_window(connection_, icon);
  xcb_flush(connection_);
}

// Forget zeroes the slot but leaves docked_ alone, so DockCount still counts icons that have gone.
void XEmbedTray::Forget(xcb_window_t icon) {
  std::lock_guard lock(mutex_);
  std::replace(icons_.begin(), icons_.end(), icon, xcb_window_t(0));
}

xcb_atom_t XEmbedTray::Atom(const char* name) {
  auto* reply = xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(name)), name),
      nullptr);
  // Passing only_if_exists as 0 makes the server create the atom if it is missing; a failed reply
  // yields XCB_ATOM_NONE.
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(reply);
  return atom;
}

}  // namespace tray_test
