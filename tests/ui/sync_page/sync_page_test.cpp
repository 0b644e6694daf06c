// The lighting synchronisation page as the user works it: which kinds follow, the colour
// controls in one-colour and random mode, the edits, the swatches, the live preview on the
// emulated mouse and the emulated light controller, "Apply" with the data file's bytes, leaving
// the page, reset, and a headset arriving while the page is shown.
#include <QMouseEvent>
#include <set>

#include "device/headset/class_device_headset.h"
#include "device/mouse/mouse_profile.h"
#include "tests/ui/sync_page/sync_page_fixture.h"

namespace ui::test {
namespace {

namespace sp = skin_names::sync_page;
namespace light = skin_names::light;
namespace colour = skin_names::colour;
namespace ms = skin_names::main;

using SyncPageTest = SyncPageFixture;

std::string UserDef(int n) { return colour::kUserDef.Name(n); }

int DistinctColours(const QImage& image) {
  std::set<QRgb> seen;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
  return int(seen.size());
}

TEST_F(SyncPageTest, WithOnlyTheMouseOnlyItsKindIsEnabledAndCheckedEvenWithASavedMaskOfZero) {
  Start(true, false);
  ASSERT_EQ(device::SavedLightSettings().kindMask, 0u);
  OpenSyncPage();

  for (int kind = 0; kind < 8; ++kind) {
    const bool isMouse = kind == kLightKindMouse;
    EXPECT_EQ(Enabled(sp::kDeviceIcons[kind]), isMouse) << sp::kDeviceIcons[kind];
    EXPECT_EQ(Checked(sp::kDeviceIcons[kind]), isMouse) << sp::kDeviceIcons[kind];
  }
  // The mouse previews the common lighting: breathing in red at once.
  ASSERT_TRUE(mouse.LiveSettings());
  EXPECT_EQ(LiveByte(kLightingMode), mouse::kBreathing);
  EXPECT_EQ(LiveByte(kLogoLed), 255);
  EXPECT_EQ(LiveByte(kLogoLed + 1), 0);

  // Unchecking the mouse ends its preview: its own lighting comes back.
  Click(sp::kDeviceIconMouse);
  EXPECT_EQ(device::WorkingLightSettings().kindMask, 0u);
  EXPECT_EQ(LiveByte(kLightingMode), MemoryByte(kLightingMode));
}

TEST_F(SyncPageTest, RandomModeDisablesTheColourControlsAndShowsARainbowOnTheNinthSwatch) {
  Start(true, true);
  OpenSyncPage();
  for (int n = 1; n <= 8; ++n) EXPECT_TRUE(Enabled(UserDef(n))) << n;
  EXPECT_TRUE(Panel().Field()->isEnabled());
  // The window's picture shows the field's colours over the page.
  const QRect field = Panel().Field()->geometry();
  const QImage enabledField = window.grab(field).toImage();
  EXPECT_GT(DistinctColours(enabledField), 200);

  Click(light::kLedRgbMode);
  EXPECT_TRUE(Checked(light::kLedRgbMode));
  EXPECT_FALSE(Checked(light::kLedSingleMode));
  for (int n = 1; n <= 9; ++n) EXPECT_FALSE(Enabled(UserDef(n))) << n;
  for (const char* slider : {colour::kRed, colour::kGreen, colour::kBlue})
    EXPECT_FALSE(Enabled(slider)) << slider;
  for (int c = 0; c < 3; ++c) EXPECT_FALSE(Edit(c)->isEnabled()) << c;
  EXPECT_FALSE(Panel().Field()->isEnabled());
  EXPECT_FALSE(Panel().Slider()->isEnabled());
  EXPECT_NE(window.grab(field).toImage(), enabledField) << "the disabled field looks usable";
  EXPECT_TRUE(Control(UserDef(9))->swatchRainbow);
  // Random colours change over time: the speed matters even when fully lit.
  EXPECT_TRUE(Enabled(light::kSpeedTrackBar));
  EXPECT_EQ(LiveByte(kLightingMode), mouse::kBreathing | device::LightMode::kRandomColours);

  Click(light::kLedSingleMode);
  for (int n = 1; n <= 8; ++n) EXPECT_TRUE(Enabled(UserDef(n))) << n;
  EXPECT_TRUE(Edit(0)->isEnabled());
  EXPECT_TRUE(Panel().Field()->isEnabled());
  EXPECT_FALSE(Control(UserDef(9))->swatchRainbow);
  EXPECT_EQ(Control(UserDef(9))->swatchColour, 0x0000FFu);
  EXPECT_EQ(LiveByte(kLightingMode), mouse::kBreathing);
}

TEST_F(SyncPageTest, TypingThreeHundredIntoTheRedEditGives255AndMovesTheRedSlider) {
  Start(true, true);
  OpenSyncPage();
  Click(UserDef(4));  // green: no red yet
  EXPECT_EQ(Edit(0)->text(), "0");

  QLineEdit* red = Edit(0);
  QTest::mouseClick(red, Qt::LeftButton);
  ASSERT_TRUE(red->hasFocus());
  QTest::keyClick(red, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(red, "300");
  EXPECT_EQ(red->text(), "255");
  EXPECT_EQ(Control(colour::kRed)->sliderPosition, 255);
  EXPECT_EQ(device::WorkingLightSettings().color, 0x00FFFFu);
  // The mouse shows the yellow at once.
  EXPECT_EQ(LiveByte(kLogoLed), 255);
  EXPECT_EQ(LiveByte(kLogoLed + 1), 255);
  EXPECT_EQ(LiveByte(kLogoLed + 2), 0);

  // Letters never get in; an emptied edit reads 0.
  QTest::keyClick(red, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(red, Qt::Key_Backspace);
  EXPECT_EQ(red->text(), "0");
  EXPECT_EQ(Control(colour::kRed)->sliderPosition, 0);
  QTest::keyClicks(red, "x");
  EXPECT_EQ(red->text(), "0");
}

TEST_F(SyncPageTest, CtrlClickOnASwatchStoresTheCurrentColourWithoutChangingIt) {
  Start(true, true);
  OpenSyncPage();
  Click(UserDef(5));  // blue
  ASSERT_EQ(device::WorkingLightSettings().color, 0xFF0000u);

  Click(UserDef(3), Qt::ControlModifier);
  EXPECT_EQ(device::WorkingLightSettings().swatches[2], 0xFF0000u);
  EXPECT_EQ(device::WorkingLightSettings().color, 0xFF0000u);
  EXPECT_EQ(Control(UserDef(3))->swatchColour, 0xFF0000u);
  // The first swatch holding the current colour is the checked one.
  EXPECT_TRUE(Checked(UserDef(3)));
  EXPECT_FALSE(Checked(UserDef(5)));

  // A plain click takes the swatch's colour.
  Click(UserDef(1));
  EXPECT_EQ(device::WorkingLightSettings().color, 0x0000FFu);
  EXPECT_EQ(device::WorkingLightSettings().swatches[2], 0xFF0000u);
  EXPECT_TRUE(Checked(UserDef(1)));
}

TEST_F(SyncPageTest, LeavingThePageWithoutApplyEndsThePreviewOnBothAndKeepsTheFile) {
  Start(true, true);
  const std::string file = SettingsFileBytes();
  ASSERT_EQ(file.size(), device::kLightSyncFileSize);
  const LightBlock headsetBefore = HeadsetLight();

  OpenSyncPage();
  Click(sp::kDeviceIconHeadset);
  Click(UserDef(4));  // green
  menuChoice = kLightEffectBlink;
  Click(light::kEffectSelect);
  EXPECT_EQ(Control(light::kEffectSelect)->caption, u"T105");
  // Both devices preview the edit.
  EXPECT_EQ(LiveByte(kLightingMode), mouse::kBlink);
  EXPECT_EQ(LiveByte(kLogoLed + 1), 255);
  EXPECT_EQ(HeadsetLight()[1], kLightEffectBlink);
  EXPECT_EQ(HeadsetLight()[3], 255);

  ClickMain(window.Bar().TabOfPage(0));
  EXPECT_FALSE(page.IsShown());
  EXPECT_EQ(LiveByte(kLightingMode), MemoryByte(kLightingMode));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(LiveByte(kLogoLed + i), MemoryByte(kLogoLed + i));
  EXPECT_EQ(HeadsetLight(), headsetBefore);
  EXPECT_EQ(SettingsFileBytes(), file);
  EXPECT_EQ(device::SavedLightSettings().kindMask, 0u);

  // Coming back starts again from the saved settings.
  OpenSyncPage();
  EXPECT_EQ(device::WorkingLightSettings().color, 0x0000FFu);
  EXPECT_FALSE(Checked(sp::kDeviceIconHeadset));
}

TEST_F(SyncPageTest, ApplyWritesTheFileAndMakesTheLightingTheDevicesOwn) {
  Start(true, true);
  OpenSyncPage();
  Click(sp::kDeviceIconHeadset);
  menuChoice = kLightEffectBlink;
  Click(light::kEffectSelect);
  Slide(light::kBrightTrackBar, 2);
  Slide(light::kSpeedTrackBar, 0);
  Click(UserDef(5));                        // blue
  Click(UserDef(3), Qt::ControlModifier);  // kept in the third swatch
  ClickMain(ms::kApply);

  // effect, random mode, brightness, speed; kinds mouse and headset; blue; the swatches with the
  // third one blue; checksum 0x5678 + 3456 = 0x63F8.
  const std::uint8_t expected[50] = {
      0x02, 0x00, 0x02, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00,
      0xFF, 0x00, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00,
      0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00,
      0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00,
      0xF8, 0x63};
  EXPECT_EQ(SettingsFileBytes(), std::string(reinterpret_cast<const char*>(expected), 50));

  // The mouse's memory and the light controller hold the lighting ...
  EXPECT_EQ(MemoryByte(kLightingMode), mouse::kBlink);
  EXPECT_EQ(MemoryByte(kLightBrightness), 2);
  EXPECT_EQ(MemoryByte(kLightSpeed), 1);
  EXPECT_EQ(MemoryByte(kLogoLed + 2), 255);
  const LightBlock applied = HeadsetLight();
  EXPECT_EQ(applied[0], 0x21);  // speed 1, brightness 2
  EXPECT_EQ(applied[1], kLightEffectBlink);
  EXPECT_EQ(applied[4], 255);
  // ... and keep it once the page is left.
  ClickMain(window.Bar().TabOfPage(0));
  EXPECT_EQ(LiveByte(kLightingMode), mouse::kBlink);
  EXPECT_EQ(LiveByte(kLogoLed + 2), 255);
  EXPECT_EQ(HeadsetLight(), applied);
}

TEST_F(SyncPageTest, DraggingInTheColourFieldPreviewsOncePerPauseNotPerMove) {
  Start(true, true);
  OpenSyncPage();
  skin::ColourField* field = Panel().Field();
  ASSERT_TRUE(field->isVisible());
  ASSERT_EQ(page.PreviewTimer()->Interval(), SyncPage::kPreviewPauseMs);

  for (int burst = 0; burst < 2; ++burst) {
    const int before = mouse.LiveSettingsCount();
    const std::uint32_t colourBefore = device::WorkingLightSettings().color;
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(10, 10 + burst * 40));
    for (int step = 1; step <= 12; ++step) {
      QMouseEvent move(QEvent::MouseMove, QPointF(10 + step * 15, 10 + burst * 40 + step * 3),
                       field->mapToGlobal(QPointF(10 + step * 15, 10 + burst * 40 + step * 3)),
                       Qt::NoButton, Qt::LeftButton, {});
      QApplication::sendEvent(field, &move);
    }
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(190, 46 + burst * 40));
    // The page follows every move; the devices have seen none of them yet.
    EXPECT_NE(device::WorkingLightSettings().color, colourBefore);
    EXPECT_EQ(mouse.LiveSettingsCount(), before);
    EXPECT_TRUE(page.PreviewTimer()->Enabled());

    ASSERT_TRUE(pump.WaitFor([&] { return mouse.LiveSettingsCount() > before; }, 2000));
    pump.WaitFor([] { return false; }, 3 * SyncPage::kPreviewPauseMs);
    EXPECT_EQ(mouse.LiveSettingsCount(), before + 1) << "burst " << burst;
    EXPECT_FALSE(page.PreviewTimer()->Enabled());
    const std::uint32_t c = device::WorkingLightSettings().color;
    EXPECT_EQ(LiveByte(kLogoLed), c & 0xFF);
    EXPECT_EQ(LiveByte(kLogoLed + 1), c >> 8 & 0xFF);
    EXPECT_EQ(LiveByte(kLogoLed + 2), c >> 16 & 0xFF);
    EXPECT_EQ(Edit(0)->text().toInt(), int(c & 0xFF));
  }

  // "Apply" right after a move takes the moved colour: the mouse gets it once, for good, and no
  // preview follows.
  QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(30, 70));
  const std::uint32_t moved = device::WorkingLightSettings().color;
  const int beforeApply = mouse.LiveSettingsCount();
  ClickMain(ms::kApply);
  EXPECT_EQ(device::SavedLightSettings().color, moved);
  pump.WaitFor([] { return false; }, 3 * SyncPage::kPreviewPauseMs);
  EXPECT_EQ(mouse.LiveSettingsCount(), beforeApply + 1);
}

TEST_F(SyncPageTest, ClosingTheWindowEndsThePreviewAndShowingItAgainReturnsToThePage) {
  Start(true, true);
  const LightBlock headsetBefore = HeadsetLight();
  OpenSyncPage();
  Click(sp::kDeviceIconHeadset);
  Click(UserDef(4));  // green
  ASSERT_EQ(HeadsetLight()[3], 255);

  // What closing the window does before it goes to the tray.
  window.EndSyncPreview();
  window.HideToTray();
  EXPECT_FALSE(page.IsShown());
  EXPECT_EQ(LiveByte(kLightingMode), MemoryByte(kLightingMode));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(LiveByte(kLogoLed + i), MemoryByte(kLogoLed + i));
  EXPECT_EQ(HeadsetLight(), headsetBefore);

  // Shown again, the window is back on the page, previewing the saved settings.
  window.ShowMainWindow(true, false);
  EXPECT_TRUE(page.IsShown());
  EXPECT_EQ(LiveByte(kLightingMode), mouse::kBreathing);
  EXPECT_EQ(LiveByte(kLogoLed), 255);
}

TEST_F(SyncPageTest, RestoredFromTheTaskbarThePagesAreLiveAgain) {
  Start(true, true);
  // What closing does in the program; without a tray the window is minimised.
  TForm1::Actions actions;
  actions.close = [this] {
    window.EndSyncPreview();
    window.HideToTray();
    for (int i = 0; i < manager.DeviceCount(); ++i) manager.DeviceAt(i)->OnMainWindowClosing(false);
  };
  window.SetActions(actions);
  OpenSyncPage();
  window.close();
  ASSERT_TRUE(window.isMinimized());
  ASSERT_FALSE(page.IsShown());

  window.showNormal();  // the taskbar's restore
  ASSERT_TRUE(pump.WaitFor([&] { return page.IsShown(); }, 5000));
  // The preview runs: random colours reach the mouse at once, and Apply stores them.
  Click(light::kLedRgbMode);
  EXPECT_EQ(LiveByte(kLightingMode), mouse::kBreathing | device::LightMode::kRandomColours);
  ClickMain(ms::kApply);
  const std::string bytes = SettingsFileBytes();
  ASSERT_EQ(bytes.size(), 50u);
  EXPECT_EQ(bytes[1], 1);  // random mode
  EXPECT_EQ(MemoryByte(kLightingMode), mouse::kBreathing | device::LightMode::kRandomColours);

  // The headset's audio page refreshes again as well.
  auto* headsetDevice = dynamic_cast<headset::TClassDeviceHeadset*>(manager.DeviceAt(1));
  ASSERT_TRUE(headsetDevice);
  ASSERT_TRUE(manager.SelectDevice(1, true, true));
  ClickMain(window.Bar().TabOfPage(0));
  ASSERT_TRUE(headsetDevice->AudioTimerRunning());
  window.close();
  ASSERT_TRUE(window.isMinimized());
  ASSERT_FALSE(headsetDevice->AudioTimerRunning());
  window.showNormal();
  EXPECT_TRUE(pump.WaitFor([&] { return headsetDevice->AudioTimerRunning(); }, 5000));
}

TEST_F(SyncPageTest, ResetOnThePageStoresTheDefaultsAndShowsThemAgain) {
  Start(true, true);
  OpenSyncPage();
  Click(light::kLedRgbMode);
  ClickMain(ms::kApply);
  ASSERT_EQ(device::SavedLightSettings().randomMode, 1);

  ClickMain(ms::kResetDefault);
  EXPECT_EQ(messageBox.asked, 1);
  EXPECT_TRUE(page.IsShown());
  EXPECT_EQ(device::SavedLightSettings().randomMode, 0);
  const device::LightSyncFile defaults =
      device::EncodeLightSyncFile(device::DefaultLightSettings());
  EXPECT_EQ(SettingsFileBytes(), std::string(defaults.begin(), defaults.end()));
  EXPECT_TRUE(Checked(light::kLedSingleMode));
  EXPECT_TRUE(Checked(sp::kDeviceIconMouse));
  EXPECT_EQ(LiveByte(kLightingMode), mouse::kBreathing);
}

TEST_F(SyncPageTest, AHeadsetArrivingWhileThePageIsShownGetsItsKindEnabled) {
  Start(true, false);
  OpenSyncPage();
  ASSERT_FALSE(Enabled(sp::kDeviceIconHeadset));
  const LightBlock before = HeadsetLight();

  headset.Plug();
  ASSERT_TRUE(pump.WaitFor([&] { return Present(1); }, 15000));
  ASSERT_TRUE(pump.WaitFor([&] { return Enabled(sp::kDeviceIconHeadset); }, 2000));
  EXPECT_FALSE(Checked(sp::kDeviceIconHeadset));
  EXPECT_TRUE(page.IsShown());

  Click(sp::kDeviceIconHeadset);
  Click(UserDef(4));
  EXPECT_EQ(HeadsetLight()[3], 255);
  EXPECT_NE(HeadsetLight(), before);

  headset.Unplug();
  ASSERT_TRUE(pump.WaitFor([&] { return !Enabled(sp::kDeviceIconHeadset); }, 5000));
  EXPECT_FALSE(Checked(sp::kDeviceIconHeadset));
  EXPECT_TRUE(Enabled(sp::kDeviceIconMouse));
}

}  // namespace
}  // namespace ui::test
