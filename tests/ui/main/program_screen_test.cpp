// The real program under a private X server, as a user sees it: "Simulate" shows the main window
// with the emulated mouse, "Next Device Page" brings the headset into the header, and the
// language menu switches every caption to German; a program bound to a profile in the profile
// manager switches the mouse when it opens a window. The screenshots land in the build's
// tests/screens folder for a person to look at.
#include <gtest/gtest.h>

#include "tests/ui/main/program_screen_fixture.h"

namespace {

namespace ms = skin_names::main;
namespace pm = skin_names::profile_manager;
namespace popup = skin_names::popup;
using namespace screen_test;

constexpr int kMouseName = 127;    // language entry of the mouse's display name
constexpr int kHeadsetName = 261;  // and of the headset's
// An X client from the Debian packages the project installs; its canonical path is itself.
constexpr char kBoundProgram[] = "/usr/bin/xmessage";

TEST_F(ProgramScreenTest, SimulateShowsTheMouseThenTheHeadsetThenGermanCaptions) {
  Session session;
  ASSERT_NO_FATAL_FAILURE(Start(session));
  XSession& x = *session.x;
  const std::optional<XSession::Window>& window = session.window;
  const QImage mouse = x.Grab(*window);
  Save(mouse, "main-mouse.png");

  const QPoint next = Centre(*window, ms::kNextDevicePage);
  x.Click(next.x(), next.y());
  XSession::Pause(1500);
  const QImage headset = x.Grab(*window);
  Save(headset, "main-headset.png");
  EXPECT_NE(Part(mouse, rects.at(ms::kDeviceCaption)), Part(headset, rects.at(ms::kDeviceCaption)))
      << "the header still names the mouse";

  ASSERT_TRUE(ChooseLanguage(x, *window, kGermanItem, "language-menu.png")) << "no language menu";
  XSession::Pause(1500);
  const QImage german = x.Grab(*window);
  Save(german, "main-headset-de.png");

  // Every header caption whose German text differs from the English one looks different.
  const auto en = Table(binDir / "lang" / "en.json");
  const auto de = Table(binDir / "lang" / "de.json");
  ASSERT_GT(en.size(), 300u);
  ASSERT_EQ(en.size(), de.size());
  const std::vector<std::pair<std::string, int>> captions = {
      {ms::kDeviceCaption, kHeadsetName}, {ms::kLanguage, 1},       {ms::kOk, 80},
      {ms::kApply, 81},                   {ms::kCancel, 82},        {ms::kResetDefault, 128},
      {ms::kResetDefaultString, 129}};
  int compared = 0;
  for (const auto& [control, entry] : captions) {
    if (en[std::size_t(entry)] == de[std::size_t(entry)] || !rects.count(control)) continue;
    ++compared;
    EXPECT_NE(Part(headset, rects.at(control)), Part(german, rects.at(control))) << control;
  }
  EXPECT_GE(compared, 4);
  EXPECT_NE(en[kMouseName], en[kHeadsetName]);
}

// The profile manager opens from "Profile Management"; profile 3 gets a name and xmessage as its
// program, profile 1 is chosen again in the profile menu, and then xmessage opens its window: the
// mouse switches to profile 3 and stays there when xmessage ends. The manager is shot in English,
// German and Japanese.
TEST_F(ProgramScreenTest, AProgramBoundInTheProfileManagerSwitchesTheMouseWhenItOpensAWindow) {
  if (!std::filesystem::exists(kBoundProgram)) GTEST_SKIP() << kBoundProgram << " is missing";
  const Rects manager = SkinRects(pm::kFile);
  ASSERT_FALSE(manager.empty());
  Session session;
  ASSERT_NO_FATAL_FAILURE(Start(session));
  XSession& x = *session.x;
  const std::optional<XSession::Window>& window = session.window;

  // Opens the manager from the main window, then clicks its controls.
  auto openManager = [&]() -> std::optional<XSession::Window> {
    const std::vector<XSession::Window> before = x.TopLevels();
    const QPoint at = Centre(*window, ms::kProfileManagement);
    x.Click(at.x(), at.y());
    std::optional<XSession::Window> opened = x.WaitForNewWindow(before, 3000);
    if (opened) XSession::Pause(800);  // its first paint
    return opened;
  };
  auto click = [&](const XSession::Window& w, const std::string& control) {
    const QPoint at = Centre(w, manager.at(control));
    x.Click(at.x(), at.y());
    XSession::Pause(200);
  };

  std::optional<XSession::Window> shown = openManager();
  ASSERT_TRUE(shown) << "Profile Management opened nothing";
  const QImage english = x.Grab(*shown);
  Save(english, "profile-manager-en.png");
  {
    const int left = std::min(window->x, shown->x), top = std::min(window->y, shown->y);
    const int right = std::max(window->x + window->width, shown->x + shown->width);
    const int bottom = std::max(window->y + window->height, shown->y + shown->height);
    Save(x.Grab({0, left, top, right - left, bottom - top}), "profile-manager-placed.png");
  }
  click(*shown, pm::kProfile.Name(3));
  click(*shown, pm::kProfileName);
  x.Key(XSession::kEnd);
  for (int i = 0; i < 20; ++i) x.Key(XSession::kBackSpace);
  x.Type("Message Game");
  x.Key(XSession::kReturn);
  click(*shown, pm::kExecutablePath);
  x.Type(kBoundProgram);
  x.Key(XSession::kReturn);
  // The program dialog opens on the typed program; Enter takes it again.
  {
    const std::vector<XSession::Window> before = x.TopLevels();
    click(*shown, pm::kBrowser1);
    const std::optional<XSession::Window> dialog = x.WaitForNewWindow(before, 3000);
    ASSERT_TRUE(dialog) << "browser1 opened no dialog";
    XSession::Pause(800);
    Save(x.Grab(*dialog), "profile-manager-program-dialog.png");
    x.Key(XSession::kReturn);
    ASSERT_TRUE(x.WaitUntilGone(*dialog, 10000)) << "Enter did not close the program dialog";
  }
  XSession::Pause(500);
  const QImage bound = x.Grab(*shown);
  Save(bound, "profile-manager-bound.png");
  EXPECT_NE(Part(english, manager.at(pm::kExecutablePath)),
            Part(bound, manager.at(pm::kExecutablePath)))
      << "the typed program is not shown";
  click(*shown, popup::kOk);  // profile 3, selected in the manager, becomes current
  XSession::Pause(800);
  const skin::Rect selector = rects.at(ms::kProfileSelect);
  const QImage third = Part(x.Grab(*window), selector);
  ASSERT_TRUE(ChooseFromMenu(x, *window, ms::kProfileSelect, 0)) << "no profile menu";
  XSession::Pause(1000);
  const QImage first = Part(x.Grab(*window), selector);
  ASSERT_NE(first, third) << "the profile selector shows no difference between profiles 1 and 3";

  {
    // An X client on the private server, ended with the block.
    SpawnedProcess client({kBoundProgram, "-geometry", "+20+700", "a bound program"},
                          {"DISPLAY=" + session.server.Display()});
    ASSERT_TRUE(client.Started());
    ASSERT_TRUE(x.WaitForWindow("xmessage", 5000)) << "xmessage showed no window";
    XSession::Pause(1000);
    const QImage switched = x.Grab(*window);
    Save(switched, "main-switched-by-program.png");
    EXPECT_EQ(Part(switched, selector), third) << "the mouse did not switch to profile 3";
  }
  XSession::Pause(1000);
  EXPECT_EQ(Part(x.Grab(*window), selector), third) << "closing the program switched back";

  // The manager opens on the current profile: row 3 pressed with its new name.
  shown = openManager();
  ASSERT_TRUE(shown);
  const QImage reopened = x.Grab(*shown);
  Save(reopened, "profile-manager-switched.png");
  const skin::Rect row3 = manager.at(pm::kProfile.Name(3));
  EXPECT_EQ(Part(reopened, row3), Part(bound, row3));
  click(*shown, popup::kCancel);

  for (const auto& [item, code] : {std::pair{kGermanItem, "de"}, std::pair{kJapaneseItem, "ja"}}) {
    ASSERT_TRUE(ChooseLanguage(x, *window, item)) << "no language menu";
    XSession::Pause(1000);
    shown = openManager();
    ASSERT_TRUE(shown) << code;
    const QImage translated = x.Grab(*shown);
    Save(translated, std::string("profile-manager-") + code + ".png");
    EXPECT_NE(Part(translated, manager.at(popup::kTitle)), Part(english, manager.at(popup::kTitle)))
        << code;
    click(*shown, popup::kCancel);
  }
}

// "RESET DEFAULT" asks in the message box; after CANCEL the main window takes the next click (no
// window manager hands the activation back for the program).
TEST_F(ProgramScreenTest, AfterTheMessageBoxTheMainWindowTakesClicksAgain) {
  const Rects box = SkinRects(skin_names::message::kFile);
  ASSERT_FALSE(box.empty());
  Session session;
  ASSERT_NO_FATAL_FAILURE(Start(session));
  XSession& x = *session.x;
  const std::optional<XSession::Window>& window = session.window;

  const std::vector<XSession::Window> before = x.TopLevels();
  const QPoint reset = Centre(*window, ms::kResetDefault);
  x.Click(reset.x(), reset.y());
  const std::optional<XSession::Window> shown = x.WaitForNewWindow(before, 3000);
  ASSERT_TRUE(shown) << "no message box";
  XSession::Pause(800);
  const QPoint cancel = Centre(*shown, box.at(popup::kCancel));
  x.Click(cancel.x(), cancel.y());
  XSession::Pause(800);
  ASSERT_EQ(x.TopLevels().size(), before.size()) << "the box is still open";
  EXPECT_TRUE(ChooseLanguage(x, *window, 0)) << "the first click after the box was lost";
}

}  // namespace
