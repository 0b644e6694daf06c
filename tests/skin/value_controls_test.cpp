// Spin boxes, sliders and percentage bars.
#include <gtest/gtest.h>

#include "tests/skin/skin_test_support.h"

namespace skin::test {
namespace {

constexpr Colour kKey = Rgb(0, 255, 0);
constexpr Colour kThumb = Rgb(7, 7, 7);

class ValueControlsTest : public SkinFixture {
 protected:
  void SetUp() override {
    // Thumb pictures: key colour except a 2x2 block in the bottom-right corner.
    for (auto [file, w, h] : {std::tuple{"scroll_arrow_up.bmp", 10, 10},
                              std::tuple{"scroll_arrow_left.bmp", 8, 10}}) {
      Bitmap arrow = Solid(w, h, kKey);
      arrow.Fill({w - 2, h - 2, w, h}, kThumb);
      TempDir::Write(dir / file, Bmp24(arrow));
    }
    Build({"Spin, 10,10,60,20", "H, 10,40,100,10", "P, 10,60,100,10", "V, 112,0,8,80"});
  }
  TSkinButton& B(const char* name) { return *skin->FindButton(name); }
};

TEST_F(ValueControlsTest, SpinBoxStepsWithinItsRange) {
  skin->MakeSpin("Spin", 0, 5, 5, true, u"");
  EXPECT_EQ(B("Spin").caption, u"5");
  EXPECT_EQ(B("Spin").spinParts[1].rect, (Rect{55, 10, 70, 20}));
  EXPECT_EQ(B("Spin").spinParts[2].rect, (Rect{55, 21, 70, 30}));
  Click(60, 12);  // up at the maximum
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(B("Spin").caption, u"5");
  Click(60, 25);  // down
  EXPECT_EQ(clicks, std::vector<std::string>{"Spin"});
  EXPECT_EQ(B("Spin").spinValue, 4);
  EXPECT_EQ(B("Spin").caption, u"4");
  Click(30, 20);  // the value area
  EXPECT_EQ(clicks.size(), 1u);

  skin->SetSpinValue("Spin", 99, u"");
  EXPECT_EQ(B("Spin").spinValue, 5);
  skin->MakeSpin("Spin", 0, 5, -3, false, u"Auto");
  EXPECT_EQ(B("Spin").spinValue, 0);
  EXPECT_EQ(B("Spin").caption, u"Auto");
  Click(60, 12);
  EXPECT_EQ(B("Spin").spinValue, 1);
  EXPECT_EQ(B("Spin").caption, u"Auto");
}

TEST_F(ValueControlsTest, ReversedSliderShowsItsMinimumAtTheRightEnd) {
  skin->MakeSlider("H", 0, 2, 0, true, true, false, {});
  EXPECT_TRUE(B("H").sliderHasThumb);
  EXPECT_EQ(B("H").sliderThumb.rect, (Rect{100, 40, 110, 50}));
  EXPECT_EQ(At(108, 48), kThumb);
  EXPECT_TRUE(AreaFrom(kDown, {10, 40, 105, 48}));
  EXPECT_TRUE(AreaFrom(kNormal, {105, 40, 110, 48}));  // past the thumb's centre; key pixels kept
  skin->SetSliderPosition("H", 2);
  EXPECT_EQ(B("H").sliderThumb.rect, (Rect{10, 40, 20, 50}));
  EXPECT_TRUE(AreaFrom(kNormal, {20, 40, 110, 50}));
}

TEST_F(ValueControlsTest, DraggingTheThumbFiresOncePerPositionAndSnapsOnRelease) {
  skin->MakeSlider("H", 0, 2, 0, false, true, false, {});
  std::vector<int> positions;
  whileClicking = [&](TSkinButton& b) { positions.push_back(b.sliderPosition); };
  Move(15, 45);
  Press(15, 45);
  Drag(40, 45);
  EXPECT_EQ(B("H").sliderThumb.rect, (Rect{35, 40, 45, 50}));  // follows the pointer
  EXPECT_TRUE(AreaFrom(kDown, {10, 40, 40, 48}));
  Drag(45, 45);
  Drag(100, 45);
  Drag(130, 45);  // past the end: the thumb stays inside the track
  EXPECT_EQ(B("H").sliderThumb.rect, (Rect{100, 40, 110, 50}));
  Drag(96, 45);
  Release(96, 45);
  EXPECT_EQ(positions, (std::vector<int>{1, 2}));
  EXPECT_EQ(B("H").sliderThumb.rect, (Rect{100, 40, 110, 50}));  // snapped
  EXPECT_FALSE(skin->Captured());
}

TEST_F(ValueControlsTest, TrackClickMovesToThePointer) {
  skin->MakeSlider("H", 0, 2, 0, false, true, false, {});
  Click(80, 45);
  EXPECT_EQ(clicks, std::vector<std::string>{"H"});
  EXPECT_EQ(B("H").sliderPosition, 1);
  EXPECT_EQ(B("H").sliderThumb.rect, (Rect{55, 40, 65, 50}));
}

TEST_F(ValueControlsTest, SliderWithoutThumbMovesItsEndPoint) {
  // Thumb side set: the "down" picture, which this skin lacks.
  skin->MakeSlider("H", 0, 10, 5, false, true, true, {});
  EXPECT_FALSE(B("H").sliderHasThumb);
  EXPECT_EQ(B("H").sliderEndPoint.x, 60);
  EXPECT_TRUE(AreaFrom(kDown, {10, 40, 60, 50}));
  EXPECT_TRUE(AreaFrom(kNormal, {60, 40, 110, 50}));
  Move(80, 45);
  Press(80, 45);
  Release(80, 45);
  EXPECT_EQ(B("H").sliderPosition, 7);
  EXPECT_EQ(B("H").sliderEndPoint.x, 80);
  Move(80, 45);  // a press right after a release click counts only after a real release
  Press(80, 45);
  Drag(31, 45);
  EXPECT_EQ(B("H").sliderEndPoint.x, 31);
  Release(31, 45);
  EXPECT_EQ(B("H").sliderPosition, 2);
  EXPECT_EQ(B("H").sliderEndPoint.x, 30);
  EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(ValueControlsTest, SliderWithoutRangeIgnoresThePointer) {
  skin->MakeSlider("H", 3, 3, 3, false, true, false, {});
  EXPECT_TRUE(B("H").sliderThumb.rect.Empty());
  Click(50, 45);
  Move(15, 45);
  Press(15, 45);
  Drag(90, 45);
  Release(90, 45);
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(B("H").sliderPosition, 3);
}

TEST_F(ValueControlsTest, MarkerRectangleAndVerticalSlider) {
  skin->MakeSlider("H", 0, 2, 0, false, true, false, {2, 3, 6, 5});
  // The filled range is the marker box relative to the thumb's top-left (an "up" thumb: below).
  EXPECT_TRUE(AreaFrom(kDown, {12, 43, 16, 45}));
  EXPECT_TRUE(AreaFrom(kNormal, {10, 40, 12, 48}));
  EXPECT_TRUE(AreaFrom(kNormal, {16, 40, 110, 48}));

  skin->MakeSlider("V", 0, 7, 7, false, true, false, {});
  EXPECT_TRUE(B("V").sliderVertical);
  EXPECT_EQ(B("V").sliderThumb.rect, (Rect{112, 0, 120, 10}));  // larger values higher up
  skin->SetSliderPosition("V", 0);
  EXPECT_EQ(B("V").sliderThumb.rect, (Rect{112, 70, 120, 80}));
  Click(115, 5);  // the top end of the span
  EXPECT_EQ(B("V").sliderPosition, 7);
}

TEST_F(ValueControlsTest, PercentBarCaptionAndFill) {
  skin->MakePercentBar("P", 0, 100, -1, 60, true, false);
  EXPECT_EQ(B("P").caption, u"?");
  skin->SetPercentValue("P", 50);
  EXPECT_EQ(B("P").caption, u"50%");
  EXPECT_TRUE(AreaFrom(kDown, {10, 60, 50, 70}));   // fill 50 is not above 60: "Down"
  EXPECT_TRUE(AreaFrom(kNormal, {70, 60, 110, 70}));
  text.calls.clear();
  skin->SetPercentValue("P", 70);
  EXPECT_TRUE(AreaFrom(kOver, {10, 60, 50, 70}));   // 70 is: "Over"
  EXPECT_TRUE(AreaFrom(kOver, {70, 60, 80, 70}));
  EXPECT_TRUE(AreaFrom(kNormal, {80, 60, 110, 70}));
  // Outlined caption: four shifted copies in the opposite colour, then the text.
  ASSERT_EQ(text.calls.size(), 5u);
  const Colour contrast = B("P").contrastColour;
  EXPECT_EQ(text.calls[0].colour, Complement(contrast));
  EXPECT_EQ(text.calls[4].colour, contrast);
  EXPECT_EQ(text.calls[4].box, (Rect{51, 60, 69, 70}));  // 18 x 12 centred, clipped to the bar
  EXPECT_EQ(text.calls[0].box, text.calls[4].box.Offset(-1, -1));

  auto redraws = skin->RedrawCount();
  skin->SetPercentValue("P", 70);
  EXPECT_EQ(skin->RedrawCount(), redraws);
  Click(20, 65);
  EXPECT_TRUE(clicks.empty());  // a percentage bar never reports a click

  skin->MakePercentBar("P", 0, 200, 150, 90, false, true);
  EXPECT_EQ(B("P").caption, u"");
  EXPECT_TRUE(AreaFrom(kNormal, {10, 60, 35, 70}));  // reversed: the cut is on the left
  EXPECT_TRUE(AreaFrom(kDown, {35, 60, 110, 70}));
  skin->MakePercentBar("P", 0, 50, 80, 0, true, false);
  EXPECT_EQ(B("P").caption, u"100%");
}

}  // namespace
}  // namespace skin::test
