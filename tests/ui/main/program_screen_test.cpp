// The real program under a private X server, as a user sees it: "Simulate" shows the main window
// with the emulated mouse, "Next Device Page" brings the headset into the header, and the
// language menu switches every caption to German; a program bound to a profile in the profile
// manager switches the mouse when it opens a window, also after the program was started again.
// Every step waits until the screen shows what it expects. The screenshots land in the build's
// tests/screens folder for a person to look at.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/required_part.h"
#include "tests/support/wait_until.h"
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

// Whether a profile file holds the program's path as its records store it (UTF-16LE).
bool HoldsProgram(const std::filesystem::path& file, const std::string& program) {
  std::string utf16;
  for (char c : program) utf16 += {c, '\0'};
  return TempDir::Read(file).find(utf16) != std::string::npos;
}

TEST_F(ProgramScreenTest, SimulateShowsTheMouseThenTheHeadsetThenGermanCaptions) {
  Session session;
  ASSERT_NO_FATAL_FAILURE(Start(session));
  XSession& x = *session.x;
  const std::optional<XSession::Window>& window = session.window;
  const QImage mouse = x.Grab(*window);
  Save(mouse, "main-mouse.png");

  const QPoint next = Centre(*window, ms::kNextDevicePage);
  x.Click(next.x(), next.y());
  const QImage headset = ChangedShot(x, *window, mouse, rects.at(ms::kDeviceCaption));
  Save(headset, "main-headset.png");
  EXPECT_NE(Part(mouse, rects.at(ms::kDeviceCaption)), Part(headset, rects.at(ms::kDeviceCaption)))
      << "the header still names the mouse";

  // Every header caption whose German text differs from the English one looks different.
  const auto en = Table(binDir / "lang" / "en.json");
  const auto de = Table(binDir / "lang" / "de.json");
  ASSERT_GT(en.size(), 300u);
  ASSERT_EQ(en.size(), de.size());
  const std::vector<std::pair<std::string, int>> captions = {
      {ms::kDeviceCaption, kHeadsetName}, {ms::kLanguage, 1},       {ms::kOk, 80},
      {ms::kApply, 81},                   {ms::kCancel, 82},        {ms::kResetDefault, 128},
      {ms::kResetDefaultString, 129}};
  std::vector<std::string> compared;
  for (const auto& [control, entry] : captions)
    if (en[std::size_t(entry)] != de[std::size_t(entry)] && rects.count(control))
      compared.push_back(control);
  EXPECT_GE(compared.size(), 4u);
  EXPECT_NE(en[kMouseName], en[kHeadsetName]);

  ASSERT_TRUE(ChooseLanguage(x, *window, kGermanItem, "language-menu.png")) << "no language menu";
  const QImage german = x.GrabWhen(*window, [&](const QImage& shot) {
    for (const std::string& control : compared)
      if (Part(headset, rects.at(control)) == Part(shot, rects.at(control))) return false;
    return true;
  });
  Save(german, "main-headset-de.png");
  for (const std::string& control : compared)
    EXPECT_NE(Part(headset, rects.at(control)), Part(german, rects.at(control))) << control;
}

// The profile manager opens from "Profile Management"; profile 3 gets a name and xmessage as its
// program, profile 1 is chosen again in the profile menu, and then xmessage opens its window: the
// mouse switches to profile 3 and stays there when xmessage ends. Applied, the binding is in the
// profile file, and the program started again switches as well. The manager is shot in English,
// German and Japanese.
TEST_F(ProgramScreenTest, AProgramBoundInTheProfileManagerSwitchesTheMouseWhenItOpensAWindow) {
  if (!std::filesystem::exists(kBoundProgram)) SKIP_OR_FAIL_UNDER_CI(kBoundProgram << " is missing");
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
    std::optional<XSession::Window> opened = x.WaitForNewWindow(before);
    if (opened) x.GrabSteady(*opened);  // its first paint
    return opened;
  };
  auto click = [&](const XSession::Window& w, const std::string& control) {
    const QPoint at = Centre(w, manager.at(control));
    x.Click(at.x(), at.y());
  };
  const skin::Rect selector = rects.at(ms::kProfileSelect);
  // An X client on the private server; it ends with its object.
  auto startBoundProgram = [&] {
    return std::make_unique<SpawnedProcess>(
        std::vector<std::string>{kBoundProgram, "-geometry", "+20+700", "a bound program"},
        std::vector<std::string>{"DISPLAY=" + session.server.Display()});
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
    const std::optional<XSession::Window> dialog = x.WaitForNewWindow(before);
    ASSERT_TRUE(dialog) << "browser1 opened no dialog";
    Save(x.GrabSteady(*dialog), "profile-manager-program-dialog.png");
    ASSERT_TRUE(x.WaitForFocus(*dialog)) << "the program dialog never took the keyboard";
    x.Key(XSession::kReturn);
    ASSERT_TRUE(x.WaitUntilGone(*dialog)) << "Enter did not close the program dialog";
  }
  const QImage bound = ChangedShot(x, *shown, english, manager.at(pm::kExecutablePath));
  Save(bound, "profile-manager-bound.png");
  EXPECT_NE(Part(english, manager.at(pm::kExecutablePath)),
            Part(bound, manager.at(pm::kExecutablePath)))
      << "the typed program is not shown";
  const QImage beforeOk = x.Grab(*window);
  click(*shown, popup::kOk);  // profile 3, selected in the manager, becomes current
  ASSERT_TRUE(x.WaitUntilGone(*shown)) << "OK left the manager open";
  const QImage third = Part(ChangedShot(x, *window, beforeOk, selector), selector);
  ASSERT_NE(third, Part(beforeOk, selector)) << "OK did not make profile 3 current";
  const auto chooseFirstProfile = [&] {
    const QImage before = x.Grab(*window);
    EXPECT_TRUE(ChooseFromMenu(x, *window, ms::kProfileSelect, 0)) << "no profile menu";
    return Part(ChangedShot(x, *window, before, selector), selector);
  };
  const QImage first = chooseFirstProfile();
  ASSERT_NE(first, third) << "the profile selector shows no difference between profiles 1 and 3";

  std::optional<XSession::Window> message;
  {
    const auto client = startBoundProgram();
    ASSERT_TRUE(client->Started());
    message = x.WaitForWindow("xmessage");
    ASSERT_TRUE(message) << "xmessage showed no window";
    const QImage switched = x.GrabWhen(*window, [&](const QImage& shot) {
      return Part(shot, selector) == third;
    });
    Save(switched, "main-switched-by-program.png");
    EXPECT_EQ(Part(switched, selector), third) << "the mouse did not switch to profile 3";
  }
  ASSERT_TRUE(x.WaitUntilGone(*message)) << "xmessage's window stayed after it ended";

  // The manager opens on the current profile: row 3 pressed with its new name. By the time it
  // shows, the program has handled xmessage's end, which switches nothing.
  shown = openManager();
  ASSERT_TRUE(shown);
  EXPECT_EQ(Part(x.Grab(*window), selector), third) << "closing the program switched back";
  const QImage reopened = x.Grab(*shown);
  Save(reopened, "profile-manager-switched.png");
  const skin::Rect row3 = manager.at(pm::kProfile.Name(3));
  EXPECT_EQ(Part(reopened, row3), Part(bound, row3));
  click(*shown, popup::kCancel);
  ASSERT_TRUE(x.WaitUntilGone(*shown));

  // Profile 1 current, Apply: the binding is in profile 3's file. The program started again on
  // these files shows profile 1 and switches to 3 for xmessage.
  ASSERT_EQ(chooseFirstProfile(), first);
  const QPoint apply = Centre(*window, ms::kApply);
  x.Click(apply.x(), apply.y());
  const std::filesystem::path thirdFile = session.data / "data" / "config" / "Default3.VYK";
  EXPECT_TRUE(WaitUntil([&] { return HoldsProgram(thirdFile, kBoundProgram); }))
      << "Apply did not write the binding into " << thirdFile;
  ASSERT_NO_FATAL_FAILURE(Restart(session));
  EXPECT_EQ(Part(x.Grab(*window), selector), first) << "the program came back on another profile";
  {
    const auto client = startBoundProgram();
    ASSERT_TRUE(client->Started());
    ASSERT_TRUE(x.WaitForWindow("xmessage")) << "xmessage showed no window";
    const QImage switched = x.GrabWhen(*window, [&](const QImage& shot) {
      return Part(shot, selector) == third;
    });
    Save(switched, "main-switched-after-restart.png");
    EXPECT_EQ(Part(switched, selector), third)
        << "after a restart the bound program did not switch the mouse";
  }

  for (const auto& [item, code] : {std::pair{kGermanItem, "de"}, std::pair{kJapaneseItem, "ja"}}) {
    ASSERT_TRUE(ChooseLanguage(x, *window, item)) << "no language menu";
    shown = openManager();
    ASSERT_TRUE(shown) << code;
    const QImage translated = x.GrabWhen(*shown, [&](const QImage& shot) {
      return Part(shot, manager.at(popup::kTitle)) != Part(english, manager.at(popup::kTitle));
    });
    Save(translated, std::string("profile-manager-") + code + ".png");
    EXPECT_NE(Part(translated, manager.at(popup::kTitle)), Part(english, manager.at(popup::kTitle)))
        << code;
    click(*shown, popup::kCancel);
    ASSERT_TRUE(x.WaitUntilGone(*shown)) << code;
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
  const std::optional<XSession::Window> shown = x.WaitForNewWindow(before);
  ASSERT_TRUE(shown) << "no message box";
  x.GrabSteady(*shown);
  const QPoint cancel = Centre(*shown, box.at(popup::kCancel));
  x.Click(cancel.x(), cancel.y());
  ASSERT_TRUE(x.WaitUntilGone(*shown)) << "the box is still open";
  ASSERT_TRUE(x.WaitForTopLevelCount(before.size())) << "a window stayed after the box";
  EXPECT_TRUE(ChooseLanguage(x, *window, 0)) << "the first click after the box was lost";
}

}  // namespace
