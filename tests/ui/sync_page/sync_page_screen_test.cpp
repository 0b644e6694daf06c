// The synchronisation page in the real program under a private X server: "Simulate", the tab
// after the mouse's own pages, one colour and random colours, in English, German and Chinese.
// The screenshots land in the build's tests/screens folder for a person to look at.
#include <set>

#include "tests/support/private_x_server.h"
#include "tests/support/screen_program.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/main/program_screen_fixture.h"

namespace {

namespace ms = skin_names::main;
namespace sp = skin_names::sync_page;
namespace light = skin_names::light;
namespace colour = skin_names::colour;
using namespace screen_test;

constexpr int kSimplifiedChineseItem = 2;
// The mouse's three pages start at tab position 1: its lighting page's tab is the fourth, the
// synchronisation page's the fifth.
constexpr char kMouseLightingTab[] = "Page4";
constexpr char kSyncTab[] = "Page5";

// The number of different colours in a part of a screenshot.
int Colours(const QImage& image, const skin::Rect& r) {
  std::set<QRgb> seen;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) seen.insert(image.pixel(x, y));
  return int(seen.size());
}

class SyncPageScreenTest : public ProgramScreenTest {
 protected:
  void SetUp() override {
    ProgramScreenTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The pages lie at the page origin; the colour fields cover their controls' text areas.
    const skin::Rect origin = rects.at(ms::kPagePos);
    for (const auto& [file, areas] : {std::pair{sp::kFile, &pageTextAreas},
                                      std::pair{skin_names::mouse::kLightingFile, &lightingAreas}})
      if (auto skin = skin::LoadSkinData(binDir / "skins", file))
        for (const skin::ButtonDefinition& b : skin->buttons)
          (*areas)[b.name] = b.textArea.Offset(origin.left, origin.top);
    for (const auto& [name, r] : SkinRects(sp::kFile))
      pageRects[name] = r.Offset(origin.left, origin.top);
    ASSERT_TRUE(pageRects.count(light::kLedRgbMode) && lightingAreas.count(colour::kColorSelect));
  }

  void Click(XSession& x, const XSession::Window& w, const skin::Rect& r) {
    const QPoint p = Centre(w, r);
    x.Click(p.x(), p.y());
  }
  // A click on a page tab; the screenshot once the page area shows another page.
  QImage ShowTab(XSession& x, const XSession::Window& w, const char* tab) {
    const QImage before = x.GrabSteady(w);
    Click(x, w, rects.at(tab));
    return ChangedShot(x, w, before, rects.at(skin_names::main::kPagePos));
  }
  // Both modes of the page in the current language; the colour field shows its colours only in
  // one-colour mode.
  void ShootBothModes(XSession& x, const XSession::Window& w, const std::string& language) {
    const skin::Rect field = pageTextAreas.at(colour::kColorSelect);
    Click(x, w, pageRects.at(light::kLedSingleMode));
    const QImage single = x.GrabWhen(w, [&](const QImage& shot) { return Colours(shot, field) > 200; });
    Save(single, "sync-" + language + "-single.png");
    EXPECT_GT(Colours(single, field), 200) << language << ": the colour field looks empty";

    const skin::Rect ninth = pageRects.at(colour::kUserDef.Name(9));
    Click(x, w, pageRects.at(light::kLedRgbMode));
    const QImage random = x.GrabWhen(w, [&](const QImage& shot) {
      return Part(single, field) != Part(shot, field) && Colours(shot, ninth) > Colours(single, ninth);
    });
    Save(random, "sync-" + language + "-random.png");
    EXPECT_NE(Part(single, field), Part(random, field))
        << language << ": the disabled colour field looks as the enabled one";
    EXPECT_GT(Colours(random, ninth), Colours(single, ninth)) << language << ": no rainbow";
  }

  Rects pageRects, pageTextAreas, lightingAreas;
};

TEST_F(SyncPageScreenTest, SimulateShowsThePageInBothModesInEnglishGermanAndChinese) {
  PrivateXServer server;
  ASSERT_FALSE(server.Display().empty());
  TempDir data;
  ScreenProgram program(binDir / "zentak", server.Display(), data);
  ASSERT_TRUE(program.Started());
  XSession x(server.Display());
  ASSERT_TRUE(x.Ok());

  const std::optional<XSession::Window> window = x.WaitForWindow(kWindowName);
  ASSERT_TRUE(window) << "the main window never appeared";
  ASSERT_TRUE(CloseAutomaticUpdateWindow(x, *window));
  x.GrabSteady(*window);  // the first device pass and its paint
  const QImage sync = ShowTab(x, *window, kSyncTab);
  // The headset follows too, so that both kinds show checked.
  Click(x, *window, pageRects.at(sp::kDeviceIconHeadset));
  ChangedShot(x, *window, sync, pageRects.at(sp::kDeviceIconHeadset));
  ShootBothModes(x, *window, "en");

  // The mouse's lighting page has a colour field of its own in the same place.
  ShowTab(x, *window, kMouseLightingTab);
  const QImage lighting = x.GrabWhen(*window, [&](const QImage& shot) {
    return Colours(shot, lightingAreas.at(colour::kColorSelect)) > 200;
  });
  Save(lighting, "mouse-lighting-en.png");
  EXPECT_GT(Colours(lighting, lightingAreas.at(colour::kColorSelect)), 200)
      << "the lighting page's field looks empty";
  ShowTab(x, *window, kSyncTab);

  // A language change shows the page again from the saved settings.
  ASSERT_TRUE(ChooseLanguage(x, *window, kGermanItem));
  x.GrabSteady(*window);
  ShootBothModes(x, *window, "de");
  ASSERT_TRUE(ChooseLanguage(x, *window, kSimplifiedChineseItem));
  x.GrabSteady(*window);
  ShootBothModes(x, *window, "zh");

  // The headset's four pages fill the bar from position 0: its synchronisation tab is the fifth
  // as well, and its own kind is the one switched on.
  const QImage mouse = x.GrabSteady(*window);
  Click(x, *window, rects.at(ms::kNextDevicePage));
  ChangedShot(x, *window, mouse, rects.at(ms::kDeviceCaption));
  ShowTab(x, *window, kSyncTab);
  const QImage headset = x.GrabWhen(*window, [&](const QImage& shot) {
    return Colours(shot, pageTextAreas.at(colour::kColorSelect)) > 200;
  });
  Save(headset, "sync-zh-headset.png");
  EXPECT_GT(Colours(headset, pageTextAreas.at(colour::kColorSelect)), 200);
}

}  // namespace
