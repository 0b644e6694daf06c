// A small X client for the window watcher's tests: it opens a top-level window, prints its id,
// and opens another for every line "open" on its standard input; it ends when the input closes.
// "--machine NAME" gives its windows that WM_CLIENT_MACHINE (default: this host), "--unmapped"
// leaves them unmapped (a test then plays the window manager that lists them), "--bare" sets
// neither WM_CLIENT_MACHINE nor _NET_WM_PID. Any other argument
// is ignored, so that it can stand in for a program started with arguments.
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

xcb_window_t OpenWindow(xcb_connection_t* c, xcb_screen_t* screen, const std::string& machine,
                        bool map, bool bare) {
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 120, 80, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  if (!bare) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE,
                        XCB_ATOM_STRING, 8, std::uint32_t(machine.size()), machine.data());
    const std::uint32_t pid = std::uint32_t(getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_PID"),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
  }
  if (map) xcb_map_window(c, window);
  // A round trip: the window exists on the server before anyone is told its id.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  std::printf("%u\n", window);
  std::fflush(stdout);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  std::string machine = host;
  bool map = true, bare = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--machine") == 0 && i + 1 < argc) machine = argv[++i];
    if (std::strcmp(argv[i], "--unmapped") == 0) map = false;
    if (std::strcmp(argv[i], "--bare") == 0) bare = true;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  OpenWindow(c, screen, machine, map, bare);
  std::string line;
  while (std::getline(std::cin, line))
    if (line == "open") OpenWindow(c, screen, machine, map, bare);
  xcb_disconnect(c);
  return 0;
}
