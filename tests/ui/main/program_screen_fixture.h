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
      GTEST_SKIP() << "the build has no skin set";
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
    session.window = session.x->WaitForWindow(kWindowName, 20000);
    ASSERT_TRUE(session.window) << "the main window never appeared";
    ASSERT_TRUE(CloseAutomaticUpdateWindow(*session.x, *session.window));
    XSession::Pause(1000);  // the first device pass and its paint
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
  static QImage Part(const QImage& shot, const skin::Rect& r) {
    return shot.copy(r.left, r.top, r.Width(), r.Height());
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
    const std::optional<XSession::Window> menu = x.WaitForNewWindow(before, 10000);
    if (!menu) return false;
    if (!menuShot.empty()) Save(x.Grab(*menu), menuShot);
    x.Click(menu->x + menu->width / 2, menu->y + kMenuTop + item * kMenuItemHeight + kMenuItemHeight / 2);
    return true;
  }
  bool ChooseLanguage(XSession& x, const XSession::Window& window, int item,
                      const std::string& menuShot = {}) {
    return ChooseFromMenu(x, window, skin_names::main::kLanguage, item, menuShot);
  }

  // "Simulate" points the program at the emulated update server, whose offers open the update
  // window on its own soon after the main window appears; its "CANCEL" closes it. False when it
  // never opened.
  bool CloseAutomaticUpdateWindow(XSession& x, const XSession::Window& window) const {
    const std::optional<XSession::Window> update = x.WaitForNewWindow({window}, 10000);
    if (!update) return false;
    XSession::Pause(500);
    const QPoint cancel =
        Centre(*update, SkinRects(skin_names::update::kHintFile).at(skin_names::update::kCancel));
    x.Click(cancel.x(), cancel.y());
    XSession::Pause(500);
    return true;
  }

  std::filesystem::path binDir, screens;
  Rects rects;  // of the main window's skin
};

}  // namespace screen_test
