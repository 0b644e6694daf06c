/*
 * Connects to the X server and reports top-level windows that appear or vanish after Activate.
 * Activate selects structure and property events on the root, then records the existing windows in
 * `known_`. DispatchEvents, run by the socket notifier, turns map, destroy and _NET_CLIENT_LIST
 * changes into ReportCreated and ReportDestroyed, which check `known_` so each window is reported
 * created once and destroyed once. OwnerProcess asks X-Resource for a local client's PID, falling
 * back to _NET_WM_PID when WM_CLIENT_MACHINE names this host.
 */
#include "platform/window_watch/x11_window_watcher.h"

#include <unistd.h>
#include <xcb/res.h>
#include <xcb/xcb.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace platform {

namespace {

// Frees what XCB hands out with malloc.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Longest property value read, in 32-bit units: far more windows than any desktop holds.
constexpr std::uint32_t kMaxPropertyLongs = 1u << 16;

std::string ThisHostName() {
  // One byte is held back so the name stays NUL-terminated even when gethostname truncates it
  // without one.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

}  // namespace

bool IsWaylandSession() {
  const char* session = std::getenv("XDG_SESSION_TYPE");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // Either the session type or a non-empty WAYLAND_DISPLAY is enough; an empty WAYLAND_DISPLAY
  // does not count.
  return (session && std::strcmp(session, "wayland") == 0) || (wayland && *wayland);
}

std::unique_ptr<X11WindowWatcher> X11WindowWatcher::Open() {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  // On failure xcb_connect returns a connection marked with an error rather than null, so it is
  // checked and still disconnected.
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    return nullptr;
  }
  xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // `screenNumber` comes from DISPLAY (":0.1" gives 1); a number beyond the server's screens
  // yields no watcher.
  for (int i = 0; i < screenNumber && screen.rem; ++i) xcb_screen_next(&screen);
  if (!screen.rem) {
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::unique_ptr<X11WindowWatcher>(new X11WindowWatcher(connection, screen.data->root));
}

X11WindowWatcher::X11WindowWatcher(xcb_connection_t* connection, WindowId root)
    : connection_(connection), root_(root), hostName_(ThisHostName()) {
  InternAtoms();
  const xcb_query_extension_reply_t* resource = xcb_get_extension_data(connection_, &xcb_res_id);
  if (resource && resource->present) {
    // Client IDs came with version 1.2 of the extension.
    XcbReply<xcb_res_query_version_reply_t> version(xcb_res_query_version_reply(
        connection_, xcb_res_query_version(connection_, 1, 2), nullptr));
    // Accepts 1.2 or later: 1.1 fails the minor check, and 2.0 passes on the major.
    hasResourceExtension_ = version && (version->server_major > 1 ||
                                        (version->server_major == 1 && version->server_minor >= 2));
  }
  notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { DispatchEvents(); });
}

X11WindowWatcher::~X11WindowWatcher() {
  // The notifier goes first so it never watches a descriptor that has been closed.
  notifier_.reset();
  xcb_disconnect(connection_);
}

void X11WindowWatcher::InternAtoms() {
  const char* names[] = {"_NET_CLIENT_LIST", "_NET_WM_PID"};
  std::uint32_t* atoms[] = {&atomClientList_, &atomWmPid_};
  xcb_intern_atom_cookie_t cookies[std::size(names)];
  // Every request is sent before any reply is awaited, so both names cost one round trip; an atom
  // that fails stays 0, which disables its use later.
  for (std::size_t i = 0; i < std::size(names); ++i)
    cookies[i] = xcb_intern_atom(connection_, 0, std::uint16_t(std::strlen(names[i])), names[i]);
  for (std::size_t i = 0; i < std::size(names); ++i) {
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection_, cookies[i], nullptr));
    if (reply) *atoms[i] = reply->atom;
  }
  atomClientMachine_ = XCB_ATOM_WM_CLIENT_MACHINE;
}

void X11WindowWatcher::Activate() {
  if (active_ || xcb_connection_has_error(connection_)) return;
  SelectRootEvents(true);
  // Events are selected before the snapshot, so a window that appears in between is either in the
  // snapshot or arrives as an event; `known_` filters the duplicate.
  TakeCurrentWindows();
  active_ = true;
  // The round trips above may have read events already; the socket will not announce them.
  DispatchEvents();
}

void X11WindowWatcher::Deactivate() {
  if (!active_) return;
  active_ = false;
  SelectRootEvents(false);
  DispatchEvents();  // drops what has arrived; what is still on its way is dropped on arrival
}

void X11WindowWatcher::SelectRootEvents(bool watch) {
  const std::uint32_t mask =
      watch ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE
            : XCB_EVENT_MASK_NO_EVENT;
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection_);
}

void X11WindowWatcher::TakeCurrentWindows() {
  // Forgets everything from an earlier activation, so windows closed while inactive leave no stale
  // entries.
  known_.clear();
  XcbReply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
  if (tree) {
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    // All current children, mapped or not, so that a later map of a window that already existed is
    // not reported as new.
    known_.insert(children, children + xcb_query_tree_children_length(tree.get()));
  }
  clients_ = ClientList();
  known_.insert(clients_.begin(), clients_.end());
}

std::vector<WindowId> X11WindowWatcher::ClientList() {
  std::vector<WindowId> windows;
  if (!atomClientList_) return windows;
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, root_, atomClientList_, XCB_ATOM_WINDOW, 0,
                       kMaxPropertyLongs),
      nullptr));
  // An unset property, or one that is not made of 32-bit WINDOW values, gives an empty list.
  if (!reply || reply->format != 32 || reply->type != XCB_ATOM_WINDOW) return windows;
  const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes, so dividing by 4 gives the number of windows; lists longer than
  // `kMaxPropertyLongs` are cut off.
  windows.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
  std::sort(windows.begin(), windows.end());
  windows.erase(std::unique(windows.begin(), windows.end()), windows.end());
  return windows;
}

void X11WindowWatcher::DispatchEvents() {
  while (xcb_generic_event_t* raw = xcb_poll_for_event(connection_)) {
    XcbReply<xcb_generic_event_t> event(raw);
    if (active_) HandleEvent(*event);
  }
  // A closed connection keeps its socket readable: stop listening instead of spinning.
  if (xcb_connection_has_error(connection_)) {
    // Stops calls from the socket; Activate also refuses from now on because the connection error
    // persists.
    notifier_->setEnabled(false);
    active_ = false;
  }
}

void X11WindowWatcher::HandleEvent(const xcb_generic_event_t& event) {
  // The top bit marks events sent by other clients, and masking it handles them like the server's
  // own.
  switch (event.response_type & 0x7f) {
    case XCB_MAP_NOTIFY: {
      const auto& map = reinterpret_cast<const xcb_map_notify_event_t&>(event);
      // Menus, tooltips and drag icons bypass the window manager: they are no program windows.
      if (map.event == root_ && !map.override_redirect) ReportCreated(map.window);
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const auto& destroy = reinterpret_cast<const xcb_destroy_notify_event_t&>(event);
      if (destroy.event == root_) ReportDestroyed(destroy.window);
      break;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto& property = reinterpret_cast<const xcb_property_notify_event_t&>(event);
      if (property.window == root_ && property.atom == atomClientList_) ClientListChanged();
      break;
    }
    default:
      break;
  }
}

void X11WindowWatcher::ClientListChanged() {
  std::vector<WindowId> now = ClientList();
  std::vector<WindowId> added, removed;
  // Both lists are sorted, so the two differences give new and vanished ids: old {5,7} and new
  // {7,9} give added {9} and removed {5}.
  std::set_difference(now.begin(), now.end(), clients_.begin(), clients_.end(),
                      std::back_inserter(added));
  std::set_difference(clients_.begin(), clients_.end(), now.begin(), now.end(),
                      std::back_inserter(removed));
  clients_ = std::move(now);
  for (WindowId window : added) ReportCreated(window);
  for (WindowId window : removed) ReportDestroyed(window);
}

void X11WindowWatcher::ReportCreated(WindowId window) {
  // The insert decides: a window both mapped on the root and added to _NET_CLIENT_LIST is reported
  // only at its first sighting.
  if (known_.insert(window).second && handler_) handler_(kShellWindowCreated, window);
}

void X11WindowWatcher::ReportDestroyed(WindowId window) {
  // erase returns 0 for unknown windows, so a window is reported destroyed only when it was known,
  // and at most once.
  if (known_.erase(window) && handler_) handler_(kShellWindowDestroyed, window);
}

// ---- The owner of a window ----

std::optional<pid_t> X11WindowWatcher::OwnerProcess(WindowId window) {
  const std::string machine = ClientMachine(window);
  // A program shown here from another machine (ssh -X) reaches the server through a local
  // forwarder, whose PID the server would give.
  if (!machine.empty() && machine != hostName_) return std::nullopt;
  // The server's own answer comes first; the property the client set is tried only when that
  // answer is missing.
  if (hasResourceExtension_)
    if (std::optional<pid_t> pid = ResourceClientPid(window)) return pid;
  // _NET_WM_PID means something only together with the machine it names.
  if (!machine.empty()) return NetWmPid(window);
  return std::nullopt;
}

std::string X11WindowWatcher::ClientMachine(WindowId window) {
  // Reads at most 64 32-bit units, that is 256 bytes of host name.
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection_,
      xcb_get_property(connection_, 0, window, atomClientMachine_, XCB_ATOM_STRING, 0, 64),
      nullptr));
  if (!reply || reply->format != 8 || reply->type != XCB_ATOM_STRING) return {};
  const char* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
  std::string machine(text, std::size_t(xcb_get_property_value_length(reply.get())));
  machine.resize(std::strlen(machine.c_str()));  // some clients store the terminating zero
  return machine;
}

std::optional<pid_t> X11WindowWatcher::ResourceClientPid(WindowId window) {
  xcb_res_client_id_spec_t wanted{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
  XcbReply<xcb_res_query_client_ids_reply_t> reply(xcb_res_query_client_ids_reply(
      connection_, xcb_res_query_client_ids(connection_, 1, &wanted), nullptr));
  if (!reply) return std::nullopt;
  for (xcb_res_client_id_value_iterator_t it = xcb_res_query_client_ids_ids_iterator(reply.get());
       it.rem; xcb_res_client_id_value_next(&it)) {
    if (!(it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID)) continue;
    if (xcb_res_client_id_value_value_length(it.data) < 1) continue;
    const std::uint32_t pid = *xcb_res_client_id_value_value(it.data);
    // Zero and all-ones are rejected as no PID.
    if (pid > 0 && pid != std::uint32_t(-1)) return pid_t(pid);
  }
  return std::nullopt;
}

std::optional<pid_t> X11WindowWatcher::NetWmPid(WindowId window) {
  if (!atomWmPid_) return std::nullopt;
  XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      connection_, xcb_get_property(connection_, 0, window, atomWmPid_, XCB_ATOM_CARDINAL, 0, 1),
      nullptr));
  // The length is in bytes, so at least 4 means one whole CARDINAL.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
    return std::nullopt;
  const std::uint32_t pid = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // Values above INT32_MAX would turn negative as `pid_t`, so they are rejected along with 0.
  if (pid == 0 || pid > std::uint32_t(INT32_MAX)) return std::nullopt;
  return pid_t(pid);
}

}  // namespace platform
