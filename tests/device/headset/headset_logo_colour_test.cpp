// The lighting page's logo colour through the real colour window: every colour the user moves to
// lights the logo on the light controller behind the reference driver at once; cancel puts the
// colour from before back on the controller and keeps the profile; OK stores and sends it.
#include <gtest/gtest.h>

#include <QApplication>

#include "device/colour_record.h"
#include "profile/colour_window.h"
#include "tests/device/headset/headset_pages_fixture.h"
#include "tests/support/required_part.h"
#include "tests/support/qt_application.h"

namespace {

namespace light = skin_names::light;
namespace choice = skin_names::color_choice;
namespace popup = skin_names::popup;
using headset::HeadsetPages;

std::uint32_t Rgb(const std::uint8_t* rgb) { return rgb[0] | rgb[1] << 8 | rgb[2] << 16; }

class HeadsetLogoColourTest : public HeadsetPagesTest {
 protected:
  static void SetUpTestSuite() {
    test_support::EnsureApplication("headset_colour_tests");
  }
  void SetUp() override {
    if (!shippedSkins) SKIP_OR_FAIL_UNDER_CI("the colour window needs the build's skin set");
    BuildPages();
    window.chooseColour = [this](skin::Colour& colour, std::uint8_t* option, std::uint32_t target) {
      return profile::ChooseColour(colours, headset.get(), colour, target, option);
    };
  }

  std::uint32_t ControllerColour() const { return Rgb(controller.LightBlock().data() + 2); }
  std::uint32_t ProfileColour() { return Rgb(headset->Current().light + 2); }
  skin::Colour SwatchColour() {
    return Page(HeadsetPages::kLightingPage).FindButton(light::kLedLogoColor)->swatchColour;
  }
  // Opens the colour window from the swatch, picks standard colour `index` there, notes what
  // the controller shows meanwhile, and closes the window with `button`.
  std::uint32_t PickAndClose(int index, const char* button) {
    std::uint32_t shown = 0;
    colours.SetShownHandler([&] {
      skin::TSkin& s = *colours.Skin();
      test_skin::Click(s, choice::kStandardColor);
      test_skin::Click(s, choice::kStandard.Name(index / 8, index % 8));
      shown = ControllerColour();
      test_skin::Click(s, button);
    });
    test_skin::Click(Page(HeadsetPages::kLightingPage), light::kLedLogoColor);
    return shown;
  }

  profile::ColourWindow colours{nullptr, pump, sandbox.Root() / "res" / "skins"};
};

TEST_F(HeadsetLogoColourTest, TheLogoShowsEachPickAndCancelPutsTheOldColourBack) {
  const std::uint32_t before = ProfileColour();
  constexpr int kYellow = 2;
  const std::uint32_t yellow = device::StandardColour(kYellow);
  ASSERT_NE(before, yellow);
  ASSERT_EQ(ControllerColour(), before);

  EXPECT_EQ(PickAndClose(kYellow, popup::kCancel), yellow) << "the pick was not previewed";
  EXPECT_TRUE(window.Called("ChooseColor " + std::to_string(headset::kLogoColourTarget)));
  EXPECT_EQ(ControllerColour(), before);
  EXPECT_EQ(ProfileColour(), before);
  EXPECT_EQ(SwatchColour(), before);

  log.clear();
  EXPECT_EQ(PickAndClose(kYellow, popup::kOk), yellow);
  EXPECT_EQ(ControllerColour(), yellow);
  EXPECT_EQ(ProfileColour(), yellow);
  EXPECT_EQ(SwatchColour(), yellow);
  // The page sends the chosen colour itself once the window closed (sub-command 0x04).
  const auto writes = LightWrites();
  ASSERT_FALSE(writes.empty());
  EXPECT_EQ(writes.back(), (std::pair<std::uint8_t, std::vector<std::uint8_t>>{0x04, {0xFF, 0xFF, 0x00}}));
}

}  // namespace
