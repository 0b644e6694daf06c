// The mouse pages on the shipped skins (or, in a tree without them, skins with every expected
// control), driven by synthetic clicks and typing, on the emulated mouse with a virtual clock.
#include "device/mouse/vyk_mouse_pages.h"

#include <gtest/gtest.h>

#include "common/utf16.h"
#include "device/language_text.h"
#include "device/mouse/button_catalogue.h"
#include "device/mouse/profile_defaults.h"
#include "skin/control_names.h"
#include "skin/expected_controls.h"
#include "tests/device/mouse/mouse_page_fixture.h"

namespace {

namespace names = skin_names::mouse;
namespace light = skin_names::light;
namespace colour = skin_names::colour;
using mouse_test::MousePagesTest;

// Button(1) to Button(7), shown as Btn2 to Btn8, all become right clicks, so Button(0) is the one
// of the first eight left as it was; clicking its button must show message T191 instead of opening
// the assignment menu.
TEST_F(MousePagesTest, ClickGuardKeepsOneLeftClickAmongTheFirstEightButtons) {
  BuildPages();
  for (int b = 1; b < 8; ++b) Profile().Button(b).block = mouse::CatalogueBlock("MouseBtnRight");
  ClickOn(ButtonSkin(), "Btn1");
  EXPECT_TRUE(pageWindow.Called("MessageBox  | T191"));
  EXPECT_FALSE(pageWindow.Called("PopupButtonAssignmentMenu Btn1"));

  // The page window answers the next assignment popup with this catalogue name, so the click below
  // assigns the middle button without any real menu.
  pageWindow.assignmentAnswer = "MouseBtnMid";
  ClickOn(ButtonSkin(), "Btn2");
  EXPECT_TRUE(pageWindow.Called("PopupButtonAssignmentMenu Btn2"));
  // The skin names buttons from 1 and the profile counts from 0: Btn2 edits Button(1), and the
  // middle button's action 15 also becomes the caption T15.
  EXPECT_EQ(Profile().Button(1).block.action, 15);
  EXPECT_EQ(ButtonSkin().FindButton("Btn2")->caption, u"T15");
}

// "RESET DEFAULT" asks the main window's reset question (its title, then the question and the
// warning); only a confirmed question resets the profile.
TEST_F(MousePagesTest, ResetDefaultAsksTheResetQuestionAndResetsOnlyWhenConfirmed) {
  BuildPages();
  Profile().Button(1).block = mouse::CatalogueBlock("MouseBtnMid");
  // Answer 2 declines the reset question; answer 1 further down confirms it.
  pageWindow.messageBoxAnswer = 2;
  ClickOn(ButtonSkin(), names::kResetDefault);
  // The title comes before the bar, and the question and the warning follow it, joined by a blank
  // line.
  EXPECT_TRUE(pageWindow.Called("MessageBox T152 | T153\n\nT154"));
  // Action 15 is the middle button assigned above; a declined reset keeps it and refreshes no
  // page.
  EXPECT_EQ(Profile().Button(1).block.action, 15);
  EXPECT_FALSE(pageWindow.Called("RefreshDevicePages"));

  pageWindow.messageBoxAnswer = 1;
  ClickOn(ButtonSkin(), names::kResetDefault);
  EXPECT_NE(Profile().Button(1).block.action, 15);
  EXPECT_TRUE(pageWindow.Called("RefreshDevicePages"));
}

TEST_F(MousePagesTest, ButtonCaptionsNameTheAssignment) {
  BuildPages();
  Profile().Button(3).block = mouse::CatalogueBlock("KeyDisabled");
  // Kind 8 marks a macro, so the caption is the button's stored name and not a catalogue text.
  Profile().Button(4).block.kind = 8;  // a macro: the window's description
  Profile().Button(4).SetName(u"combo");
  Profile().Button(5).block.action = mouse::kLaunchAction;
  // A launch action is captioned with the last part of its path, here "gimp".
  Profile().SetLaunchPath(5, u"/usr/bin/gimp");
  // With -1 this refresh reaches every button checked below.
  pages->Buttons().RefreshButtonCaptions(-1);
  EXPECT_EQ(ButtonSkin().FindButton("Btn4")->caption, u"T77");
  EXPECT_EQ(ButtonSkin().FindButton("Btn5")->caption, u"combo");
  EXPECT_EQ(ButtonSkin().FindButton("Btn6")->caption, u"gimp");
}

TEST_F(MousePagesTest, SmartKeyEditKeepsTheDelayBetween1And255) {
  BuildPages();
  device->ShowPage(0);
  // The first edit the page window creates once page 0 is shown; it sits on the smart key control.
  page_test::FakeEdit& edit = *pageWindow.edits.at(0);
  EXPECT_EQ(edit.embeddedOn, names::kSmartKey);
  // Each typed text is corrected in both the edit and the profile: 0 and anything not a number
  // (empty included) become 1, and 300 is cut to 255.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"0", u"1"}, {u"300", u"255"}, {u"abc", u"1"}, {u"42", u"42"}, {u"", u"1"}};
  for (const auto& [typed, shown] : cases) {
    edit.Type(typed);
    EXPECT_EQ(edit.text, shown);
    EXPECT_EQ(utf16::FromUtf8(std::to_string(Profile().settings.smartKeyDelay)), shown);
  }
}

TEST_F(MousePagesTest, DoubleClickAndPointerSlidersConvert) {
  BuildPages();
  skin::TSkin& doubleClick = SubPage(mouse::SensitivityPage::kDoubleClickTab);
  // Position 5 stores 550 ms.
  SlideTo(doubleClick, names::kDoubleClickTrackBar, 5);
  ASSERT_EQ(doubleClick.FindButton(names::kDoubleClickTrackBar)->sliderPosition, 5);
  EXPECT_EQ(Profile().host.doubleClickTime, 550);
  // Stored times that no position produces still land on a position: 555 shows as 5, and 150 shows
  // as 0.
  for (auto [stored, shown] : {std::pair{555, 5}, {150, 0}}) {
    Profile().host.doubleClickTime = stored;
    pages->RefreshAll();
    EXPECT_EQ(doubleClick.FindButton(names::kDoubleClickTrackBar)->sliderPosition, shown);
  }
  skin::TSkin& pointer = SubPage(mouse::SensitivityPage::kPointerTab);
  // Position 0 is speed 10 and 5 is 20, but -5 gives 1 while -4 gives 2, so the lowest position
  // does not keep the step of two.
  for (auto [position, speed] : {std::pair{-5, 1}, {-4, 2}, {0, 10}, {5, 20}}) {
    SlideTo(pointer, names::kPointSpeedTrackBar, position);
    EXPECT_EQ(pointer.FindButton(names::kPointSpeedTrackBar)->sliderPosition, position);
    EXPECT_EQ(Profile().host.pointerSpeed, speed) << position;
  }
  // Speed 7 comes from no tested position, yet the slider still takes a position for it: -1.
  Profile().host.pointerSpeed = 7;
  pages->RefreshAll();
  EXPECT_EQ(pointer.FindButton(names::kPointSpeedTrackBar)->sliderPosition, -1);
}

TEST_F(MousePagesTest, DpiSliderAndLevelsFollowTheProfile) {
  BuildPages();
  skin::TSkin& dpi = SubPage(mouse::SensitivityPage::kDpiTab);
  // The slider position is the step plus one: 9 stores step 8, and 0 is raised to step 0, so it
  // reads back as position 1.
  for (auto [position, step] : {std::pair{1, 0}, {9, 8}, {0, 0}}) {
    SlideTo(dpi, "DPI Level TrackBar3", position);
    EXPECT_EQ(Profile().settings.dpiLevels[2].step, step) << position;
    EXPECT_EQ(dpi.FindButton("DPI Level TrackBar3")->sliderPosition, step + 1);
    EXPECT_TRUE(dpi.IsChecked(names::kDpiLevelCheck.Name(3, step + 1)));
  }
  // The selected level cannot be switched off; a level switched off cannot be selected.
  Profile().settings.dpiLevel = 1;
  Profile().settings.dpiLevels[4].enabled = 0;
  pages->RefreshAll();
  EXPECT_FALSE(dpi.FindButton("DPI Enable2")->enabled);
  EXPECT_TRUE(dpi.IsChecked("DPI Mode2"));
  EXPECT_FALSE(dpi.FindButton("DPI Mode5")->enabled);
  // Selecting level 3 frees level 1, so its enable box can be used again.
  ClickOn(dpi, "DPI Mode4");
  EXPECT_EQ(Profile().settings.dpiLevel, 3);
  EXPECT_TRUE(dpi.FindButton("DPI Enable2")->enabled);
}

TEST_F(MousePagesTest, DpiCaptionsShowDashesUntilTheMouseReportsItsValues) {
  CreateDevice();  // no mouse yet
  BuildPages();
  skin::TSkin& dpi = SubPage(mouse::SensitivityPage::kDpiTab);
  // With no mouse attached there is no DPI table, so all six level captions show dashes.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(dpi.FindButton(names::kDpiCaption.Name(k))->caption, u"---");
  // The step-9 check of level 1 names the table's ninth value, which only the mouse can report.
  EXPECT_EQ(dpi.FindButton(names::kDpiLevelCheck.Name(1, 9))->caption, u"---");
  PlugMouse();
  // Level 3's default step is 3: the fourth value of the sensor's table.
  EXPECT_EQ(dpi.FindButton("DPI Caption3")->caption, u"1600");
  // Step 9 is the ninth value of the sensor's table.
  EXPECT_EQ(dpi.FindButton(names::kDpiLevelCheck.Name(1, 9))->caption, u"6400");
}

TEST_F(MousePagesTest, RandomModeTakesTheSelectedUserColourForAllLeds) {
  BuildPages();
  skin::TSkin& lighting = LightingSkin();
  ClickOn(lighting, light::kLedSingleMode);
  // Control names count from 1: UserDef5 is user colour 4.
  ClickOn(lighting, colour::kUserDef.Name(5));  // user colour 4: blue
  ClickOn(lighting, light::kLedSingleMode);
  // Every LED is set to a colour no mode uses, so the check below shows that the random mode wrote
  // all five.
  for (int j = 0; j < 5; ++j) Profile().settings.leds[j] = {9, 9, 9};
  ClickOn(lighting, light::kLedRgbMode);
  for (const mouse::Rgb& led : Profile().settings.leds) {
    EXPECT_EQ(led.red, 0);
    EXPECT_EQ(led.green, 0);
    EXPECT_EQ(led.blue, 255);
  }
  EXPECT_EQ(Profile().settings.lightingMode & device::LightMode::kRandomColours, device::LightMode::kRandomColours);
  // In random mode the single-LED swatches and their reset button are disabled.
  for (skin::TSkinButton* led : pages->Lighting().LedSwatches()) EXPECT_FALSE(led->enabled);
  EXPECT_FALSE(lighting.FindButton(names::kResetSingleLedSetup)->enabled);
}

TEST_F(MousePagesTest, LightingControlsEditTheProfileAndPreview) {
  BuildPages();
  skin::TSkin& lighting = LightingSkin();
  // Page 2 is shown so that the edits below are previewed on the mouse.
  device->ShowPage(2);
  const int before = emulated->LiveSettingsCount();
  ClickOn(lighting, names::kLightEffectBreath);
  EXPECT_EQ(Profile().settings.lightingMode & device::LightMode::kEffectMask, mouse::kBreathing);
  SlideTo(lighting, light::kBrightTrackBar, 1);
  EXPECT_EQ(Profile().settings.lightBrightness, 1);
  SlideTo(lighting, light::kBrightTrackBar, 3);
  // Position 3 is the only one of the two tested positions that is stored differently from how it
  // is shown.
  EXPECT_EQ(Profile().settings.lightBrightness, 4);  // position 3 is stored as 4
  // The popup menu answers with the blink effect, and its caption becomes that effect's text.
  pageWindow.menuAnswer = mouse::kBlink;
  ClickOn(lighting, light::kEffectSelect);
  EXPECT_EQ(Profile().settings.lightingMode & device::LightMode::kEffectMask, mouse::kBlink);
  EXPECT_EQ(lighting.FindButton(light::kEffectSelect)->caption, u"T105");
  // Typing into the red edit moves the slider and recolours the selected user colour.
  pageWindow.panel->FakeEditOf(0).Type(u"300");
  EXPECT_EQ(pageWindow.panel->FakeEditOf(0).text, u"255");
  EXPECT_EQ(Profile().host.userColours[Profile().host.selectedUserColour] & 0xFF, 0xFFu);
  EXPECT_EQ(lighting.FindButton(colour::kRed)->sliderPosition, 255);
  pageWindow.panel->UserMoves(0x00FF00);
  EXPECT_EQ(mouse::ColourValue(Profile().settings.leds[0]), 0x00FF00u);
  // The edits above send their previews one after another, at least five live reports since the
  // count was taken.
  EXPECT_GE(emulated->LiveSettingsCount(), before + 5);
  // A LED colour through the colour window, previewed at its LED.
  ClickOn(lighting, light::kLedSingleMode);
  pageWindow.colourAnswer = 0x123456;
  // The colour window opens for the LED target and answers 0x123456, which goes to LED 0.
  ClickOn(lighting, light::kLedLogoColor);
  EXPECT_TRUE(pageWindow.Called("ChooseColor " + std::to_string(mouse::kLedColourTarget)));
  EXPECT_EQ(mouse::ColourValue(Profile().settings.leds[0]), 0x123456u);
  // The reset puts LED 0 back to 0x0000FF, not the colour that was just chosen.
  ClickOn(lighting, names::kResetSingleLedSetup);
  EXPECT_EQ(mouse::ColourValue(Profile().settings.leds[0]), 0x0000FFu);
}

TEST_F(MousePagesTest, CancelledColourWindowChangesNothingAndSendsNothing) {
  BuildPages();
  const mouse::Rgb before = Profile().settings.dpiLevels[0].colour;
  const int sent = emulated->LiveSettingsCount();
  // No colourAnswer is set here, so the colour window is cancelled: the level's colour stays, and
  // no live report is sent.
  ClickOn(SubPage(mouse::SensitivityPage::kDpiTab), "DPI Color1");
  EXPECT_TRUE(pageWindow.Called("ChooseColor " + std::to_string(mouse::kDpiColourTarget)));
  EXPECT_EQ(mouse::ColourValue(Profile().settings.dpiLevels[0].colour), mouse::ColourValue(before));
  EXPECT_EQ(emulated->LiveSettingsCount(), sent);
}

TEST_F(MousePagesTest, ReportRateTabsAndUnknownCodes) {
  BuildPages();
  ClickOn(SensitivityPageSkin(), names::kTabReportRate);
  EXPECT_TRUE(pageWindow.pages.at(names::kPollingRateFile)->shown);
  EXPECT_FALSE(pageWindow.pages.at(names::kDpiFile)->shown);
  ClickOn(SubPage(mouse::SensitivityPage::kReportRateTab), names::k250Hz);
  EXPECT_EQ(Profile().settings.reportRate, mouse::kRate250Hz);
  // Code 3 is not a known rate; refreshing replaces it in the profile with 1000 Hz and checks that
  // box.
  Profile().settings.reportRate = 3;
  pages->RefreshAll();
  EXPECT_EQ(Profile().settings.reportRate, mouse::kRate1000Hz);
  EXPECT_TRUE(SubPage(mouse::SensitivityPage::kReportRateTab).IsChecked(names::k1000Hz));
  // The tab chosen last comes back with the page.
  device->ShowPage(0);
  device->ShowPage(1);
  EXPECT_TRUE(pageWindow.pages.at(names::kPollingRateFile)->shown);
}

// The must-show round trip: a DPI slider previews, the commit writes memory and file, and the
// mouse's own DPI button moves the page's selection.
TEST_F(MousePagesTest, DpiChangeReachesTheMouseAndTheMouseReachesThePage) {
  BuildPages();
  skin::TSkin& dpi = SubPage(mouse::SensitivityPage::kDpiTab);
  // Position 5 is step 4, because the position is the step plus one.
  SlideTo(dpi, "DPI Level TrackBar1", 5);  // level 1: step 4 (2000 dpi)
  ASSERT_TRUE(emulated->LiveSettings().has_value());
  // Each level takes 5 bytes from byte 5, with the step second: level 0 is at 6 and level 1 at 11.
  EXPECT_EQ((*emulated->LiveSettings())[5 + 1], 4);  // level 0's step byte
  EXPECT_EQ((*emulated->LiveSettings())[57], 0x32);  // the program is there
  EXPECT_NE(MouseSettings()[5 + 1], 4);               // previewed, not written

  device->CommitProfile(true);
  // The virtual clock moves forward so that the write to the mouse can finish.
  pump.Advance(100);
  EXPECT_EQ(MouseSettings()[5 + 1], 4);
  const std::string file = TempDir::Read(temp / "data" / "config" / "Default1.VYK");
  ASSERT_EQ(file.size(), sizeof(mouse::MouseProfile));
  // The profile file keeps the settings block in the mouse's layout, so the step is at offset 6
  // there too.
  EXPECT_EQ(std::uint8_t(file[offsetof(mouse::MouseProfile, settings) + 6]), 4);

  const int level = Profile().settings.dpiLevel;
  emulated->PressDpiUp();
  pump.Advance(10);
  EXPECT_EQ(Profile().settings.dpiLevel, level + 1);
  // Mode controls count from 1, so the new level index level+1 is shown by Mode level+2.
  EXPECT_TRUE(dpi.IsChecked(names::kDpiMode.Name(level + 2)));
  EXPECT_FALSE(dpi.IsChecked(names::kDpiMode.Name(level + 1)));
}

}  // namespace
