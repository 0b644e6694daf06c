// The real program under a private X server, as a user sees it: "Simulate" shows the main window
// with the emulated mouse, "Next Device Page" brings the headset into the header, and the
// language menu switches every caption to German. The screenshots land in the build's
// tests/screens folder for a person to look at.
#include <gtest/gtest.h>

#include "tests/support/private_x_server.h"
#include "tests/support/screen_program.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/main/program_screen_fixture.h"

namespace {

namespace ms = skin_names::main;
using namespace screen_test;

constexpr int kMouseName = 127;    // language entry of the mouse's display name
constexpr int kHeadsetName = 261;  // and of the headset's

TEST_F(ProgramScreenTest, SimulateShowsTheMouseThenTheHeadsetThenGermanCaptions) {
  PrivateXServer server;
  ASSERT_FALSE(server.Display().empty());
  TempDir data;
  ScreenProgram program(binDir / "zentak", server.Display(), data);
  ASSERT_TRUE(program.Started());
  XSession x(server.Display());
  ASSERT_TRUE(x.Ok());

  const std::optional<XSession::Window> window = x.WaitForWindow(kWindowName, 20000);
  ASSERT_TRUE(window) << "the main window never appeared";
  XSession::Pause(1500);  // the first device pass and its paint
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

}  // namespace
