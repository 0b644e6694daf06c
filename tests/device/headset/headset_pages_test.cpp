// The headset's four pages on their skins, clicked as a user would, against the reference driver
// running in this process: which requests each control sends, what the pages show, and when the
// audio page refreshes itself from the system.
#include "device/headset/headset_pages.h"

#include <gtest/gtest.h>

#include "skin/picture_loader.h"
#include "tests/device/headset/headset_pages_fixture.h"

namespace {

namespace names = skin_names::headset;
namespace light = skin_names::light;
using headset::HeadsetPages;

TEST_F(HeadsetPagesTest, TheLeftSliderSendsBothVolumesAndTheMutesTheirBits) {
  BuildPages();
  headset->Current().rightVolume = 70;
  SlideTo(Page(HeadsetPages::kAudioPage), names::kLeftVolumeTrackBar, 40);
  ASSERT_FALSE(Requests().empty());
  const auto last = Requests().back();
  EXPECT_EQ(last.code, 34u);
  EXPECT_EQ(bytes::GetU32(&last.payload[0]), 40u);
  EXPECT_EQ(bytes::GetU32(&last.payload[4]), 70u);
  EXPECT_EQ(headset->Current().leftVolume, 40);
  EXPECT_EQ(audio.LeftRight(), (std::pair{40, 70}));

  log.clear();
  test_skin::Click(Page(HeadsetPages::kAudioPage), names::kMicMute);
  ASSERT_EQ(Codes(), (std::vector<std::uint32_t>{16}));
  EXPECT_EQ(Value(Requests()[0]), 1u);
  EXPECT_EQ(headset->Current().micMute & 1, 1);
}

TEST_F(HeadsetPagesTest, PresetsSendPresetAndSwitchAndShowTheirCurve) {
  BuildPages();
  struct Case {
    const char* control;
    std::uint32_t preset, on;
    const char* picture;
  };
  const Case cases[] = {{names::kEqCorridor, 4, 1, "headset_eq_corridor.jpg"},
                        {names::kEqDefault, 0, 0, "headset_eq_default.jpg"},
                        {names::kEqTheater, 1, 1, "headset_eq_theater.jpg"}};
  for (const Case& c : cases) {
    log.clear();
    test_skin::Click(Page(HeadsetPages::kEqualiserPage), c.control);
    ASSERT_EQ(Codes(), (std::vector<std::uint32_t>{49, 48})) << c.control;
    EXPECT_EQ(Value(Requests()[0]), c.preset) << c.control;
    EXPECT_EQ(Value(Requests()[1]), c.on) << c.control;
    EXPECT_EQ(headset->Current().preset, c.preset);
    EXPECT_TRUE(Page(HeadsetPages::kEqualiserPage).IsChecked(c.control));
    EXPECT_EQ(core.Effects().preset, int(c.preset));
    if (shippedSkins) {
      // The area shows the preset's own picture, cut to the area's size.
      skin::TSkinButton* area = Page(HeadsetPages::kEqualiserPage).FindButton(names::kEqImage);
      ASSERT_TRUE(area && area->overlays) << c.picture;
      auto picture = skin::LoadPicture(paths::ImageDir() / c.picture);
      ASSERT_TRUE(picture) << c.picture;
      const skin::Bitmap cut = picture->Crop({0, 0, area->skinRect.Width(), area->skinRect.Height()});
      const skin::Bitmap* shown = (*area->overlays)[0].Get();
      ASSERT_TRUE(shown) << c.picture;
      EXPECT_TRUE(shown->Crop(cut.Bounds()) == cut) << c.picture;
    }
  }
}

TEST_F(HeadsetPagesTest, VirtualSevenOneOffDisablesTheChannelsAndRgbModeTheLogoSwatch) {
  BuildPages();
  headset->Current().virtual71 = 1;
  headset->RefreshHeadsetPage(HeadsetPages::kVirtual71Page);
  skin::TSkin& v = Page(HeadsetPages::kVirtual71Page);
  for (const char* slider : names::kChannelTrackBars) EXPECT_TRUE(v.FindButton(slider)->enabled);
  test_skin::Click(v, names::kVirtual7ch1Enabled);
  EXPECT_EQ(Codes(), (std::vector<std::uint32_t>{96}));
  EXPECT_EQ(headset->Current().virtual71, 0);
  for (const char* slider : names::kChannelTrackBars) EXPECT_FALSE(v.FindButton(slider)->enabled);

  skin::TSkin& l = Page(HeadsetPages::kLightingPage);
  EXPECT_TRUE(l.FindButton(light::kLedLogoColor)->enabled);
  log.clear();
  test_skin::Click(l, light::kLedRgbMode);
  EXPECT_FALSE(l.FindButton(light::kLedLogoColor)->enabled);
  ASSERT_EQ(LightWrites().size(), 1u);
  EXPECT_EQ(LightWrites()[0].first, 0x03);
  EXPECT_EQ(LightWrites()[0].second[0] & 0x80, 0x80);
}

TEST_F(HeadsetPagesTest, TheAudioPageFollowsTheSystemButNotUnderAHeldSliderNorWhenHidden) {
  BuildPages();
  ShowAudioPage();
  // A change made outside the program shows within two ticks of the refresh.
  audio.SetLeftRight(33, 66);
  pump.WaitFor([&] { return headset->Current().leftVolume == 33; }, 1000);
  skin::TSkinButton* left = Page(HeadsetPages::kAudioPage).FindButton(names::kLeftVolumeTrackBar);
  EXPECT_EQ(left->sliderPosition, 33);

  // Held: the system's value does not pull the slider from under the pointer.
  SlideTo(Page(HeadsetPages::kAudioPage), names::kLeftVolumeTrackBar, 80, false);
  audio.SetLeftRight(10, 66);
  RequestsDuring(350);
  EXPECT_EQ(left->sliderPosition, 80);
  // Released, but a firmware update runs (of any device): the page waits.
  Page(HeadsetPages::kAudioPage).MousePass(0, 0, false, true);
  window.SetUpdatingFirmware(true);
  EXPECT_EQ(RequestsDuring(500), 0u);
  window.SetUpdatingFirmware(false);

  // Hidden in the tray (five seconds: fifty ticks of the refresh), or another page shown: no
  // requests at all.
  window.visible = false;
  EXPECT_EQ(RequestsDuring(5000), 0u);
  window.visible = true;
  headset->ShowPage(HeadsetPages::kEqualiserPage);
  EXPECT_EQ(RequestsDuring(500), 0u);
}

}  // namespace
