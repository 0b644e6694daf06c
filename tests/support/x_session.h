#pragma once
// A test's hands and eyes on an X server: finds top-level windows by name, clicks with the XTEST
// extension as a user's mouse does, and takes screenshots of windows.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class XSession {
 public:
  struct Window {
    xcb_window_t id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // on the screen
  };

  explicit XSession(const std::string& display) {
    connection_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  }
  ~XSession() { xcb_disconnect(connection_); }
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Ok() const { return root_ != 0; }

  // The mapped top-level windows, bottom to top.
  std::vector<Window> TopLevels() {
    std::vector<Window> windows;
    auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr);
    if (!tree) return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
      auto* attributes = xcb_get_window_attributes_reply(
          connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
      const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
      free(attributes);
      if (!mapped) continue;
      auto* geometry =
          xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, children[i]), nullptr);
      if (!geometry) continue;
      windows.push_back({children[i], geometry->x, geometry->y, geometry->width, geometry->height});
      free(geometry);
    }
    free(tree);
    return windows;
  }

  std::string Name(xcb_window_t window) {
    auto* reply = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0,
                         1024),
        nullptr);
    std::string name;
    if (reply)
      name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                  std::size_t(xcb_get_property_value_length(reply)));
    free(reply);
    return name;
  }

  // Waits up to `timeoutMs` for a mapped top-level window of that name.
  std::optional<Window> WaitForWindow(const std::string& name, int timeoutMs) {
    return WaitFor([&]() -> std::optional<Window> {
      for (const Window& w : TopLevels())
        if (Name(w.id) == name) return w;
      return std::nullopt;
    }, timeoutMs);
  }

  // Waits for a mapped top-level window that `before` did not have (a pop-up menu).
  std::optional<Window> WaitForNewWindow(const std::vector<Window>& before, int timeoutMs) {
    return WaitFor([&]() -> std::optional<Window> {
      for (const Window& w : TopLevels()) {
        bool known = false;
        for (const Window& b : before) known = known || b.id == w.id;
        if (!known) return w;
      }
      return std::nullopt;
    }, timeoutMs);
  }

  // A click of the primary button at a screen point.
  void Click(int x, int y) {
    Fake(XCB_MOTION_NOTIFY, 0, x, y);
    Pause(80);
    Fake(XCB_BUTTON_PRESS, 1, x, y);
    Pause(60);
    Fake(XCB_BUTTON_RELEASE, 1, x, y);
    Pause(60);
  }
  // Presses the primary button at one point, moves to the other in small steps as a hand does,
  // and lets go there.
  void Drag(int fromX, int fromY, int toX, int toY) {
    Fake(XCB_MOTION_NOTIFY, 0, fromX, fromY);
    Pause(80);
    Fake(XCB_BUTTON_PRESS, 1, fromX, fromY);
    Pause(60);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
      Fake(XCB_MOTION_NOTIFY, 0, fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps);
      Pause(30);
    }
    Fake(XCB_BUTTON_RELEASE, 1, toX, toY);
    Pause(60);
  }
  void MoveTo(int x, int y) {
    Fake(XCB_MOTION_NOTIFY, 0, x, y);
    Pause(60);
  }

  // What the screen shows in the window's rectangle.
  QImage Grab(const Window& w) {
    auto* image = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(w.x),
                      std::int16_t(w.y), std::uint16_t(w.width), std::uint16_t(w.height),
                      ~0u),
        nullptr);
    if (!image) return {};
    // Xvfb's default depth 24 comes as 32-bit pixels, blue first.
    QImage result(xcb_get_image_data(image), w.width, w.height, w.width * 4,
                  QImage::Format_RGB32);
    QImage copy = result.copy();
    free(image);
    return copy;
  }

  static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  template <typename Fn>
  static auto WaitFor(Fn fn, int timeoutMs) -> decltype(fn()) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      if (auto found = fn()) return found;
      if (std::chrono::steady_clock::now() > end) return std::nullopt;
      Pause(50);
    }
  }

  void Fake(std::uint8_t type, std::uint8_t detail, int x, int y) {
    xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, root_, std::int16_t(x),
                        std::int16_t(y), 0);
    xcb_flush(connection_);
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
};
