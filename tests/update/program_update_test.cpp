// The online update in the real program under a private X server. "Simulate" points the program
// at the emulated update server: the main window counts its offers and opens the update window on
// its own; ticking the emulated mouse's firmware and "UPDATE" flashes the mouse from 0.98 to 0.99,
// after which the header shows the new version and the firmware is no longer offered. Both pages
// are photographed in English, German and Chinese into the build's tests/screens folder for a
// person to look at.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/private_x_server.h"
#include "tests/support/screen_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "tests/ui/main/program_screen_fixture.h"

namespace {

namespace ms = skin_names::main;
namespace us = skin_names::update;
using namespace screen_test;

constexpr int kEnglish = -1;  // no stored language: the system's, English here
constexpr int kGerman = 6;
constexpr int kSimplifiedChinese = 2;
constexpr int kEnglishMenuItem = 0;

// The captions of the list page and of the local-mode page, with their language entries.
const std::vector<std::pair<const char*, int>> kListCaptions = {
    {skin_names::popup::kTitle, 305}, {us::kCancel, 82}, {us::kUpdate, 309}};
const std::vector<std::pair<const char*, int>> kLocalCaptions = {
    {us::kCaptionPath, 131}, {us::kBorwse, 130}, {us::kClose, 304}};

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
    const std::optional<XSession::Window> found = x->WaitForWindow(kWindowName);
    ASSERT_TRUE(found) << "the main window never appeared";
    mainWindow = *found;
  }

  // The update window: the one top-level window besides the main window.
  std::optional<XSession::Window> WaitForUpdateWindow() {
    return x->WaitForNewWindow({mainWindow});
  }
  // Where `w` is now: the update window takes each page's size, centred on the main window.
  std::optional<XSession::Window> Now(const XSession::Window& w) { return x->Now(w); }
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
  // into the progress page of local mode. Both are saved with `suffix`; their captions are
  // returned, list page first.
  std::pair<QImage, QImage> PhotographBothPages(const std::string& suffix) {
    std::optional<XSession::Window> automatic = WaitForUpdateWindow();
    EXPECT_TRUE(automatic) << "the update window did not open on its own";
    if (!automatic) return {};
    const QImage list = x->GrabSteady(*automatic);
    Save(Shot(mainWindow), "update-main-" + suffix + ".png");
    Save(list, "update-list-" + suffix + ".png");
    // The pointer on the mouse's row shows its release note in the window's language.
    const XSession::Window listWindow = Now(*automatic).value_or(*automatic);
    const QPoint row = Centre(listWindow, listRects.at(us::kDeviceSel.Name(2)));
    x->MoveTo(row.x(), row.y());
    const std::optional<XSession::Window> note = x->WaitForNewWindow({mainWindow, listWindow});
    EXPECT_TRUE(note) << "no release note on the mouse's row";
    if (note) Save(x->GrabSteady(*note), "update-note-" + suffix + ".png");
    // Opened on its own, "CANCEL" closes it.
    Click(*automatic, listRects, us::kCancel);
    EXPECT_TRUE(x->WaitUntilGone(*automatic)) << "CANCEL left the automatic update window open";
    if (note) {
      EXPECT_TRUE(x->WaitUntilGone(*note)) << "the release note stayed";
    }

    Click(mainWindow, rects, ms::kUpdateTool);
    std::optional<XSession::Window> byHand = WaitForUpdateWindow();
    EXPECT_TRUE(byHand) << "\"Update Tool\" did not open the update window";
    if (!byHand) return {list, {}};
    const QImage listByHand = x->GrabSteady(*byHand);
    Click(*byHand, listRects, us::kCancel);
    // Opened by hand, "CANCEL" turns to local mode: the window takes the other page.
    WaitUntil([&] { return Gone(*byHand) || Shot(*byHand).size() != listByHand.size(); });
    EXPECT_FALSE(Gone(*byHand)) << "opened by hand, \"CANCEL\" turns to local mode";
    const QImage localShot = x->GrabSteady(*byHand);
    Save(localShot, "update-local-" + suffix + ".png");
    Click(*byHand, progressRects, us::kClose);
    EXPECT_TRUE(x->WaitUntilGone(*byHand)) << "CLOSE left the update window open";
    return {list, localShot};
  }

  // Both pages in the stored language `code` against the same pages in English, chosen in the
  // language menu afterwards: every caption whose text differs between the two tables looks
  // different.
  void ExpectBothPagesIn(int code, const std::string& suffix) {
    Start(code);
    if (HasFatalFailure()) return;
    const auto [list, local] = PhotographBothPages(suffix);
    if (HasFailure()) return;
    ASSERT_TRUE(ChooseLanguage(*x, mainWindow, kEnglishMenuItem)) << "no language menu";
    Click(mainWindow, rects, ms::kUpdateTool);
    std::optional<XSession::Window> english = WaitForUpdateWindow();
    ASSERT_TRUE(english) << "\"Update Tool\" did not open the update window";
    const QImage englishList = x->GrabSteady(*english);
    Click(*english, listRects, us::kCancel);
    WaitUntil([&] { return Gone(*english) || Shot(*english).size() != englishList.size(); });
    const QImage englishLocal = x->GrabSteady(*english);
    Save(englishList, "update-list-en-after-" + suffix + ".png");
    Click(*english, progressRects, us::kClose);
    EXPECT_TRUE(x->WaitUntilGone(*english));

    const auto en = Table(binDir / "lang" / "en.json");
    const std::string table = suffix == "zh" ? "zh-CN" : suffix;
    const auto translated = Table(binDir / "lang" / (table + ".json"));
    ASSERT_EQ(en.size(), translated.size()) << table;
    int compared = 0;
    for (const auto& [shots, controls, captions] :
         {std::tuple{std::pair{&list, &englishList}, &listRects, &kListCaptions},
          std::tuple{std::pair{&local, &englishLocal}, &progressRects, &kLocalCaptions}})
      for (const auto& [control, entry] : *captions) {
        if (en.at(std::size_t(entry)) == translated.at(std::size_t(entry))) continue;
        ++compared;
        const skin::Rect r = controls->at(control);
        EXPECT_NE(Part(*shots.first, r), Part(*shots.second, r))
            << control << " shows the English caption in " << suffix;
      }
    EXPECT_GE(compared, 4) << "too few captions differ between the tables to tell";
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
  const QImage offered = x->GrabSteady(*window);
  const QImage before = x->GrabSteady(mainWindow);
  Save(before, "update-main-en.png");
  Save(offered, "update-list-en.png");

  // Row 1 is the installer, row 2 the mouse's firmware; offers start unticked.
  Click(*window, listRects, us::kDeviceSel.Name(2));
  Save(x->GrabChanged(*window, offered, Area(listRects.at(us::kDeviceSel.Name(2)))),
       "update-list-ticked-en.png");
  Click(*window, listRects, us::kUpdate);

  // The flash runs on the progress page; "CLOSE" comes back when it is done, and clicks on it
  // before then do nothing.
  const QImage flashing = LookUntil([&] { return Shot(*window); }, [&](const QImage& shot) {
    return Gone(*window) || shot.size() != offered.size();
  });
  Save(flashing, "update-flashing-en.png");
  QImage last;
  WaitUntil([&] {
    if (Gone(*window)) return true;
    last = Shot(*window);
    Click(*window, progressRects, us::kClose);
    return false;
  }, std::chrono::minutes(2));
  Save(last, "update-flashed-en.png");
  ASSERT_TRUE(Gone(*window)) << "the flash never ended";

  // The mouse came back with 0.99: the version in the window differs, and of the offers only the
  // installer is left. The footer's version line, which the update window does not cover:
  const skin::Rect version = rects.at(ms::kHwVersion);
  const QImage after = x->GrabChanged(mainWindow, before, Area(version));
  Save(after, "update-main-after-en.png");
  EXPECT_NE(Part(before, version), Part(after, version)) << "the window still shows 0.98";
  Click(mainWindow, rects, ms::kUpdateTool);
  std::optional<XSession::Window> again = WaitForUpdateWindow();
  ASSERT_TRUE(again);
  const skin::Rect installerRow = listRects.at(us::kDeviceSel.Name(1));
  const skin::Rect mouseRow = listRects.at(us::kDeviceSel.Name(2));
  // Painted once the installer's row shows as before; the mouse's row then tells.
  x->GrabWhen(*again, [&](const QImage& shot) {
    return shot.size() == offered.size() && Part(shot, installerRow) == Part(offered, installerRow);
  });
  const QImage left = x->GrabSteady(*again);
  Save(left, "update-list-after-en.png");
  EXPECT_EQ(Part(offered, installerRow), Part(left, installerRow)) << "the installer row changed";
  EXPECT_NE(Part(offered, mouseRow), Part(left, mouseRow)) << "the flashed firmware is offered";
}

TEST_F(ProgramUpdateTest, BothPagesInGerman) { ExpectBothPagesIn(kGerman, "de"); }

TEST_F(ProgramUpdateTest, BothPagesInChinese) { ExpectBothPagesIn(kSimplifiedChinese, "zh"); }

}  // namespace
