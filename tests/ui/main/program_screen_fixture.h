#pragma once
// The real program under a private X server, as a user sees it: the built program's folder, its
// skins' control rectangles, the language menu, and screenshots saved in the build's
// tests/screens folder for a person to look at.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "skin/control_names.h"
#include "skin/skin_file.h"
#include "tests/support/private_x_server.h"
#include "tests/support/screen_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_session.h"
#include "tests/support/required_part.h"

namespace screen_test {

inline constexpr char kWindowName[] = "Zentak Game device integration Semaphore";
inline constexpr int kMenuTop = 3;  // a menu's frame and margin above its first item
inline constexpr int kMenuItemHeight = 19;
// Items of the language menu: English, French, two Chinese, Japanese, German.
inline constexpr int kJapaneseItem = 4;
inline constexpr int kGermanItem = 5;

inline std::vector<std::u16string> Table(const std::filesystem::path& file) {
  QFile in(QString::fromStdString(file.string()));
  std::vector<std::u16string> entries;
  if (!in.open(QIODevice::ReadOnly)) return entries;
  for (const QJsonValue& v : QJsonDocument::fromJson(in.readAll()).array())
    entries.push_back(v.toString().toStdU16String());
  return entries;
}

// Control rectangles by name, as a skin file places them.
using Rects = std::map<std::string, skin::Rect>;

class ProgramScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("ZENTAK_BIN_DIR");
    ASSERT_TRUE(bin);
    binDir = bin;
    if (!std::filesystem::exists(binDir / "skins" / skin_names::main::kFile))
      SKIP_OR_FAIL_UNDER_CI("the build has no skin set");
    rects = SkinRects(skin_names::main::kFile);
    ASSERT_FALSE(rects.empty());
    screens = binDir.parent_path() / "tests" / "screens";
    std::filesystem::create_directories(screens);
  }

  // The program on its own X server with fresh folders, its main window shown and painted.
  struct Session {
    PrivateXServer server;
    TempDir data;
    std::optional<ScreenProgram> program;
    std::optional<XSession> x;
    std::optional<XSession::Window> window;  // the main window
  };
  void Start(Session& session) {
    ASSERT_FALSE(session.server.Display().empty());
    session.program.emplace(binDir / "zentak", session.server.Display(), session.data);
    ASSERT_TRUE(session.program->Started());
    session.x.emplace(session.server.Display());
    ASSERT_TRUE(session.x->Ok());
    session.window = session.x->WaitForWindow(kWindowName);
    ASSERT_TRUE(session.window) << "the main window never appeared";
    ASSERT_TRUE(CloseAutomaticUpdateWindow(*session.x, *session.window))
        << "the update window did not open on its own, or did not close on CANCEL";
    // The first device pass and the paint where the update window was.
    session.x->GrabSteady(*session.window);
  }
  // Ends the program (and its driver) and starts it again on the same folders and screen.
  void Restart(Session& session) {
    session.program.reset();
    session.program.emplace(binDir / "zentak", session.server.Display(), session.data);
    ASSERT_TRUE(session.program->Started());
    ASSERT_TRUE(session.x->WaitUntilGone(*session.window)) << "the first program's window stayed";
    session.window = session.x->WaitForWindow(kWindowName);
    ASSERT_TRUE(session.window) << "the main window never appeared again";
    ASSERT_TRUE(CloseAutomaticUpdateWindow(*session.x, *session.window));
    session.x->GrabSteady(*session.window);
  }

  Rects SkinRects(const std::string& file) const {
    Rects out;
    if (auto skin = skin::LoadSkinData(binDir / "skins", file))
      for (const skin::ButtonDefinition& b : skin->buttons) out[b.name] = b.rect;
    return out;
  }
  QPoint Centre(const XSession::Window& w, const std::string& control) const {
    return Centre(w, rects.at(control));
  }
  static QPoint Centre(const XSession::Window& w, const skin::Rect& r) {
    return {w.x + r.left + r.Width() / 2, w.y + r.top + r.Height() / 2};
  }
  static QImage Part(const QImage& shot, const skin::Rect& r) { return shot.copy(Area(r)); }
  static QRect Area(const skin::Rect& r) { return {r.left, r.top, r.Width(), r.Height()}; }
  // A screenshot once `r` of the window shows something else than on `before`, and the window has
  // stopped changing.
  static QImage ChangedShot(XSession& x, const XSession::Window& w, const QImage& before,
                            const skin::Rect& r) {
    x.GrabChanged(w, before, Area(r));
    return x.GrabSteady(w);
  }
  void Save(const QImage& shot, const std::string& name) const {
    shot.save(QString::fromStdString((screens / name).string()));
  }

  // Opens the menu of the main window's `control` (it pops up below it) and chooses its `item`;
  // false without a menu.
  bool ChooseFromMenu(XSession& x, const XSession::Window& window, const std::string& control,
                      int item, const std::string& menuShot = {}) {
    const std::vector<XSession::Window> before = x.TopLevels();
    const QPoint at = Centre(window, control);
    x.Click(at.x(), at.y());
    const std::optional<XSession::Window> menu = x.WaitForNewWindow(before);
    if (!menu) return false;
    const QImage shown = x.GrabSteady(*menu);
    if (!menuShot.empty()) Save(shown, menuShot);
    x.Click(menu->x + menu->width / 2, menu->y + kMenuTop + item * kMenuItemHeight + kMenuItemHeight / 2);
    return x.WaitUntilGone(*menu);
  }
  bool ChooseLanguage(XSession& x, const XSession::Window& window, int item,
                      const std::string& menuShot = {}) {
    return ChooseFromMenu(x, window, skin_names::main::kLanguage, item, menuShot);
  }

  // "Simulate" points the program at the emulated update server, whose offers open the update
  // window on its own soon after the main window appears; its "CANCEL" closes it. False when it
  // never opened or stayed open.
  bool CloseAutomaticUpdateWindow(XSession& x, const XSession::Window& window) const {
    const std::optional<XSession::Window> update = x.WaitForNewWindow({window});
    if (!update) return false;
    // It takes clicks once it has painted itself.
    const XSession::Window shown = x.Now(*update).value_or(*update);
    x.GrabSteady(shown);
    const QPoint cancel =
        Centre(shown, SkinRects(skin_names::update::kHintFile).at(skin_names::update::kCancel));
    x.Click(cancel.x(), cancel.y());
    return x.WaitUntilGone(*update);
  }

  std::filesystem::path binDir, screens;
  Rects rects;  // of the main window's skin
};

}  // namespace screen_test
