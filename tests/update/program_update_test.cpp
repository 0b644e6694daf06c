// The online update in the real program under a private X server. "Simulate" points the program
// at the emulated update server: the main window counts its offers and opens the update window on
// its own; ticking the emulated mouse's firmware and "UPDATE" flashes the mouse from 0.98 to 0.99,
// after which the header shows the new version and the firmware is no longer offered. Both pages
// are photographed in English, German and Chinese into the build's tests/screens folder for a
// person to look at.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "tests/support/private_x_server.h"
#include "tests/support/screen_program.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/main/program_screen_fixture.h"

namespace {

namespace ms = skin_names::main;
namespace us = skin_names::update;
using namespace screen_test;

constexpr int kStartMs = 20000;
constexpr int kOpenMs = 10000;
constexpr int kFlashMs = 60000;
constexpr int kSettleMs = 800;
constexpr int kEnglish = -1;  // no stored language: the system's, English here
constexpr int kGerman = 6;
constexpr int kSimplifiedChinese = 2;

class ProgramUpdateTest : public ProgramScreenTest {
 protected:
  void SetUp() override {
    ProgramScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    listRects = SkinRects(us::kHintFile);
    progressRects = SkinRects(us::kExeFile);
    ASSERT_TRUE(listRects.count(us::kUpdate) && progressRects.count(us::kClose));
  }

  // Starts the program with "Simulate" and the stored language `code`, and waits for its main
  // window.
  void Start(int code) {
    ASSERT_FALSE(server.Display().empty());
    std::filesystem::create_directories(folders / "data");
    std::ofstream(folders / "data" / "main_config.ini")
        << "[Setting]\nWWW=\nLanguage=" << code << "\nUpdateServer=\n";
    program = std::make_unique<ScreenProgram>(binDir / "zentak", server.Display(), folders);
    ASSERT_TRUE(program->Started());
    x = std::make_unique<XSession>(server.Display());
    ASSERT_TRUE(x->Ok());
    const std::optional<XSession::Window> found = x->WaitForWindow(kWindowName, kStartMs);
    ASSERT_TRUE(found) << "the main window never appeared";
    mainWindow = *found;
  }

  // The update window: the one top-level window besides the main window.
  std::optional<XSession::Window> WaitForUpdateWindow() {
    return x->WaitForNewWindow({mainWindow}, kOpenMs);
  }
  // Where `w` is now: the update window takes each page's size, centred on the main window.
  std::optional<XSession::Window> Now(const XSession::Window& w) {
    for (const XSession::Window& t : x->TopLevels())
      if (t.id == w.id) return t;
    return std::nullopt;
  }
  bool Gone(const XSession::Window& w) { return !Now(w); }
  QImage Shot(const XSession::Window& w) { return x->Grab(Now(w).value_or(w)); }

  // A click on a control of the skin shown in `shown`. The pointer leaves first, so that the skin
  // sees it enter the control again.
  void Click(const XSession::Window& shown, const Rects& skin, const std::string& control) {
    const XSession::Window w = Now(shown).value_or(shown);
    x->MoveTo(w.x + w.width + 5, w.y + w.height + 5);
    const QPoint p = Centre(w, skin.at(control));
    x->Click(p.x(), p.y());
  }

  // The list page as the program opens it on its own; then, opened by hand, "CANCEL" turns it
  // into the progress page of local mode. Both are saved with `suffix`.
  void PhotographBothPages(const std::string& suffix) {
    std::optional<XSession::Window> automatic = WaitForUpdateWindow();
    ASSERT_TRUE(automatic) << "the update window did not open on its own";
    XSession::Pause(kSettleMs);
    Save(Shot(mainWindow), "update-main-" + suffix + ".png");
    Save(Shot(*automatic), "update-list-" + suffix + ".png");
    // The pointer on the mouse's row shows its release note in the window's language.
    const XSession::Window list = Now(*automatic).value_or(*automatic);
    const QPoint row = Centre(list, listRects.at(us::kDeviceSel.Name(2)));
    x->MoveTo(row.x(), row.y());
    const std::optional<XSession::Window> note = x->WaitForNewWindow({mainWindow, list}, 3000);
    ASSERT_TRUE(note) << "no release note on the mouse's row";
    XSession::Pause(300);
    Save(x->Grab(*note), "update-note-" + suffix + ".png");
    // Opened on its own, "CANCEL" closes it.
    Click(*automatic, listRects, us::kCancel);
    XSession::Pause(kSettleMs);
    ASSERT_TRUE(Gone(*automatic));

    Click(mainWindow, rects, ms::kUpdateTool);
    std::optional<XSession::Window> byHand = WaitForUpdateWindow();
    ASSERT_TRUE(byHand) << "\"Update Tool\" did not open the update window";
    XSession::Pause(kSettleMs);
    Click(*byHand, listRects, us::kCancel);
    XSession::Pause(kSettleMs);
    ASSERT_FALSE(Gone(*byHand)) << "opened by hand, \"CANCEL\" turns to local mode";
    Save(Shot(*byHand), "update-local-" + suffix + ".png");
    Click(*byHand, progressRects, us::kClose);
    XSession::Pause(kSettleMs);
    EXPECT_TRUE(Gone(*byHand));
  }

  TempDir folders;
  // Torn down program first, then its screen.
  PrivateXServer server;
  std::unique_ptr<ScreenProgram> program;
  std::unique_ptr<XSession> x;
  XSession::Window mainWindow;
  Rects listRects, progressRects;
};

TEST_F(ProgramUpdateTest, SimulateOffersTheMouseFirmwareAndUpdateFlashesIt) {
  Start(kEnglish);
  if (HasFatalFailure()) return;
  std::optional<XSession::Window> window = WaitForUpdateWindow();
  ASSERT_TRUE(window) << "the update window did not open on its own";
  XSession::Pause(kSettleMs);
  const QImage before = Shot(mainWindow);
  Save(before, "update-main-en.png");
  const QImage offered = Shot(*window);
  Save(offered, "update-list-en.png");

  // Row 1 is the installer, row 2 the mouse's firmware; offers start unticked.
  Click(*window, listRects, us::kDeviceSel.Name(2));
  XSession::Pause(300);
  Save(Shot(*window), "update-list-ticked-en.png");
  Click(*window, listRects, us::kUpdate);

  // The flash runs on the progress page; "CLOSE" comes back when it is done, and clicks on it
  // before then do nothing.
  QImage last;
  for (int waited = 0; waited < kFlashMs; waited += 1000) {
    XSession::Pause(1000);
    if (Gone(*window)) break;
    last = Shot(*window);
    if (waited == 0) Save(last, "update-flashing-en.png");
    Click(*window, progressRects, us::kClose);
  }
  Save(last, "update-flashed-en.png");
  ASSERT_TRUE(Gone(*window)) << "the flash never ended";

  // The mouse came back with 0.99: the version in the window differs, and of the offers only the
  // installer is left.
  XSession::Pause(2000);
  const QImage after = Shot(mainWindow);
  Save(after, "update-main-after-en.png");
  // The footer's version line, which the update window does not cover.
  const skin::Rect version = rects.at(ms::kHwVersion);
  EXPECT_NE(Part(before, version), Part(after, version)) << "the window still shows 0.98";
  Click(mainWindow, rects, ms::kUpdateTool);
  std::optional<XSession::Window> again = WaitForUpdateWindow();
  ASSERT_TRUE(again);
  XSession::Pause(kSettleMs);
  const QImage left = Shot(*again);
  Save(left, "update-list-after-en.png");
  const skin::Rect installerRow = listRects.at(us::kDeviceSel.Name(1));
  const skin::Rect mouseRow = listRects.at(us::kDeviceSel.Name(2));
  EXPECT_EQ(Part(offered, installerRow), Part(left, installerRow)) << "the installer row changed";
  EXPECT_NE(Part(offered, mouseRow), Part(left, mouseRow)) << "the flashed firmware is offered";
}

TEST_F(ProgramUpdateTest, BothPagesInGerman) {
  Start(kGerman);
  if (HasFatalFailure()) return;
  PhotographBothPages("de");
}

TEST_F(ProgramUpdateTest, BothPagesInChinese) {
  Start(kSimplifiedChinese);
  if (HasFatalFailure()) return;
  PhotographBothPages("zh");
}

}  // namespace
