#pragma once
// A test's hands and eyes on an X server: finds top-level windows by name, clicks and types with
// the XTEST extension as a user's mouse and keyboard do, and takes screenshots of windows. Every
// wait looks again until what is expected shows, up to the suite's one deadline.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QImage>
#include <QRect>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/wait_until.h"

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

  // Where that window is now; nothing once it is no longer mapped.
  std::optional<Window> Now(const Window& window) {
    for (const Window& w : TopLevels())
      if (w.id == window.id) return w;
    return std::nullopt;
  }

  // Waits for a mapped top-level window of that name.
  std::optional<Window> WaitForWindow(const std::string& name,
                                      int timeoutMs = test_wait::kDeadlineMs) {
    return WaitFor([&]() -> std::optional<Window> {
      for (const Window& w : TopLevels())
        if (Name(w.id) == name) return w;
      return std::nullopt;
    }, timeoutMs);
  }

  // Waits for a mapped top-level window that `before` did not have (a pop-up menu).
  std::optional<Window> WaitForNewWindow(const std::vector<Window>& before,
                                         int timeoutMs = test_wait::kDeadlineMs) {
    return WaitFor([&]() -> std::optional<Window> {
      for (const Window& w : TopLevels()) {
        bool known = false;
        for (const Window& b : before) known = known || b.id == w.id;
        if (!known) return w;
      }
      return std::nullopt;
    }, timeoutMs);
  }

  // Waits until that window is no longer mapped; false while it still is.
  bool WaitUntilGone(const Window& window, int timeoutMs = test_wait::kDeadlineMs) {
    return WaitFor([&] { return !Now(window); }, timeoutMs);
  }
  // Waits until the keyboard focus is in that window (itself or a window inside it): keys typed
  // before then go to whichever window had it.
  bool WaitForFocus(const Window& window, int timeoutMs = test_wait::kDeadlineMs) {
    return WaitFor([&] { return HoldsFocus(window.id); }, timeoutMs);
  }
  // Waits until exactly `count` top-level windows are mapped; false when another number stays.
  bool WaitForTopLevelCount(std::size_t count, int timeoutMs = test_wait::kDeadlineMs) {
    return WaitFor([&] { return TopLevels().size() == count; }, timeoutMs);
  }

  // Mouse buttons as X numbers them.
  static constexpr std::uint8_t kPrimary = 1, kSecondary = 3;

  // A click of a button (the primary one unless told) at a screen point.
  void Click(int x, int y, std::uint8_t button = kPrimary) {
    Fake(XCB_MOTION_NOTIFY, 0, x, y);
    Pause(80);
    Fake(XCB_BUTTON_PRESS, button, x, y);
    Pause(60);
    Fake(XCB_BUTTON_RELEASE, button, x, y);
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

  // X keysyms of the keys tests press besides printable characters.
  static constexpr std::uint32_t kReturn = 0xff0d, kBackSpace = 0xff08, kEnd = 0xff57,
                                 kEscape = 0xff1b;

  // Presses and releases the key that gives `keysym` (printable ASCII is its own keysym), with
  // Shift held when the keyboard map has it on the shifted level. The key goes where the server
  // sends keys: the focused window, or the one under the pointer.
  void Key(std::uint32_t keysym) {
    const auto [code, shifted] = KeyCodeOf(keysym);
    if (code == 0) return;
    const std::uint8_t shift = shifted ? KeyCodeOf(kShiftLeft).first : 0;
    if (shift) FakeKey(XCB_KEY_PRESS, shift);
    FakeKey(XCB_KEY_PRESS, code);
    FakeKey(XCB_KEY_RELEASE, code);
    if (shift) FakeKey(XCB_KEY_RELEASE, shift);
    Pause(15);
  }
  void Type(const std::string& ascii) {
    for (char c : ascii) Key(static_cast<unsigned char>(c));
  }

  // Screenshots of the window, where it is at each look, until `wanted` holds for one (what a
  // click changes has been painted), up to the deadline; the last one taken, for the assertion
  // and for saving.
  QImage GrabWhen(const Window& w, const std::function<bool(const QImage&)>& wanted,
                  int timeoutMs = test_wait::kDeadlineMs) {
    return LookUntil([&] { return Grab(Now(w).value_or(w)); }, wanted,
                     std::chrono::milliseconds(timeoutMs));
  }
  // Screenshots of the window until one differs from `before` in `part` (the whole window when
  // empty); the last one taken.
  QImage GrabChanged(const Window& w, const QImage& before, const QRect& part = {},
                     int timeoutMs = test_wait::kDeadlineMs) {
    return GrabWhen(w, [&](const QImage& shot) {
      return part.isNull() ? shot != before : shot.copy(part) != before.copy(part);
    }, timeoutMs);
  }

  // A screenshot once the window has stopped changing (the same picture five looks in a row):
  // what shows after a paint that nothing in particular tells apart, for a person to look at.
  // Where a test knows what the paint brings, GrabWhen on that is the stronger wait.
  QImage GrabSteady(const Window& w, int timeoutMs = test_wait::kDeadlineMs) {
    QImage last;
    int same = 0;
    return GrabWhen(w, [&](const QImage& shot) {
      same = shot == last ? same + 1 : 0;
      last = shot;
      return same >= 4;
    }, timeoutMs);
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

  // The pace of synthetic input (a hand's speed between press and release); never a wait for
  // what the input changes: that is GrabWhen, WaitForWindow and the like.
  bool HoldsFocus(xcb_window_t top) {
    auto* focus = xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
    if (!focus) return false;
    xcb_window_t w = focus->focus;
    free(focus);
    // Up the tree from the focused window to the root's child.
    while (w != XCB_NONE && w != root_ && w != top) {
      auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, w), nullptr);
      if (!tree) return false;
      w = tree->parent;
      free(tree);
    }
    return w == top;
  }
  static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  template <typename Fn>
  static auto WaitFor(Fn fn, int timeoutMs) -> decltype(fn()) {
    return WaitUntil(fn, std::chrono::milliseconds(timeoutMs));
  }

  static constexpr std::uint32_t kShiftLeft = 0xffe1;

  // The key code of a keysym on the unshifted or shifted level (second: shifted); 0 when the
  // keyboard map has no key for it.
  std::pair<std::uint8_t, bool> KeyCodeOf(std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    auto* map = xcb_get_keyboard_mapping_reply(
        connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, std::uint8_t(count)),
        nullptr);
    if (!map) return {0, false};
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const int perCode = map->keysyms_per_keycode;
    std::pair<std::uint8_t, bool> found{0, false};
    for (int level = 0; level < 2 && level < perCode && found.first == 0; ++level)
      for (int k = 0; k < count; ++k)
        if (syms[k * perCode + level] == keysym) {
          found = {std::uint8_t(first + k), level == 1};
          break;
        }
    free(map);
    return found;
  }

  void FakeKey(std::uint8_t type, std::uint8_t code) {
    xcb_test_fake_input(connection_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(connection_);
  }

  void Fake(std::uint8_t type, std::uint8_t detail, int x, int y) {
    xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, root_, std::int16_t(x),
                        std::int16_t(y), 0);
    xcb_flush(connection_);
  }

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
};
