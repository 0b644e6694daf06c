// Pixel tests of drawing: which picture each state copies from, captions and their layout,
// swatches, overlays, companions, replacement pictures and the window shape.
#include <gtest/gtest.h>

#include "common/utf16.h"
#include "tests/skin/skin_test_support.h"

namespace skin::test {
namespace {

class SkinDrawTest : public SkinFixture {};

const Rect kA{10, 10, 40, 30};

TEST_F(SkinDrawTest, EachStateCopiesItsAreaFromItsPicture) {
  Build({"A, 10,10,30,20"});
  EXPECT_TRUE(AreaFrom(kNormal, kA));
  Move(20, 20);
  EXPECT_TRUE(AreaFrom(kOver, kA));
  Press(20, 20);
  EXPECT_TRUE(AreaFrom(kDown, kA));
  Release(20, 20);
  skin->SetEnabled("A", false);
  EXPECT_TRUE(AreaFrom(kDisable, kA));
  skin->SetEnabled("A", true);
  skin->SetChecked("A", true);
  Move(100, 70);
  EXPECT_TRUE(AreaFrom(kDown, kA));  // checked looks pressed
  skin->SetChecked("A", false);
  skin->SetDrawWhenHidden("A", true);
  skin->SetVisible("A", false);
  EXPECT_TRUE(AreaFrom(kHide, kA));
  EXPECT_TRUE(AreaFrom(kNormal, {0, 0, 10, 80}));  // nothing outside the control
}

TEST_F(SkinDrawTest, MissingPicturesFallBack) {
  Build({"A, 10,10,30,20", "B, 50,10,30,20"}, {kNormal, kOver});
  skin->SetEnabled("A", false);
  EXPECT_TRUE(AreaFrom(kNormal, kA));  // no "Disable": "Normal"
  Move(60, 20);
  Press(60, 20);  // no "Down": the area keeps what it had
  EXPECT_TRUE(AreaFrom(kOver, {50, 10, 80, 30}));
  skin->SetDrawWhenHidden("B", true);
  Release(100, 70);
  skin->SetVisible("B", false);  // no "Hide": "Normal"
  EXPECT_TRUE(AreaFrom(kNormal, {50, 10, 80, 30}));
}

TEST_F(SkinDrawTest, WithoutOverAHoveredButtonRedrawsOnlyItsCaptionInTheHoverFont) {
  Build({"A, 10,10,30,20"}, {kNormal, kDown});
  const Colour hover = Rgb(255, 0, 0);
  skin->SetCaptionStyle("A", u"ab",
                        CaptionStyle::WithFonts({8, 0, Rgb(0, 0, 255)}, {8, kBold, hover},
                                                {8, 0, Rgb(0, 255, 0)}));
  const Colour normalGlyph = At(20, 16);  // inside the first glyph of the centred caption
  ASSERT_EQ(normalGlyph, Rgb(0, 0, 255));
  text.calls.clear();
  Move(25, 25);
  ASSERT_EQ(text.calls.size(), 1u);
  EXPECT_EQ(text.calls[0].colour, hover);
  EXPECT_EQ(text.calls[0].font.style, kBold);
  EXPECT_EQ(At(20, 16), hover);
  EXPECT_EQ(At(11, 11), PictureColour(kNormal, 11, 11));  // background pixels kept
}

TEST_F(SkinDrawTest, DefaultColoursComeFromTheCentrePixel) {
  Build({"A, 10,10,31,21"});
  const TSkinButton* a = skin->FindButton("A");
  const Colour centre = PictureColour(kNormal, 25, 20);
  EXPECT_EQ(a->backgroundColour, centre);
  EXPECT_EQ(a->contrastColour, centre ^ 0xFFFFFFu);
  for (const FontRecord& f : a->fonts) {
    EXPECT_EQ(f.size, 8);
    EXPECT_EQ(f.colour, centre ^ 0xFFFFFFu);
  }
}

TEST_F(SkinDrawTest, CaptionAlignmentAndLines) {
  Build({"A, 10,10,100,40"});
  struct Case { int alignment; bool multi; Rect box; unsigned flags; };
  const Case cases[] = {
      {0, false, {10, 10, 110, 50}, kTextCentre | kTextSingleLineVCentre | kTextEndEllipsis},
      {-1, false, {14, 10, 110, 50}, kTextLeft | kTextSingleLineVCentre | kTextEndEllipsis},
      {1, false, {10, 10, 106, 50}, kTextRight | kTextSingleLineVCentre | kTextEndEllipsis},
      // Two lines of 12 pixels in 40: the top moves down by half the spare 16.
      {0, true, {10, 18, 110, 50}, kTextCentre | kTextWordWrap},
  };
  for (const Case& c : cases) {
    CaptionStyle style = CaptionStyle::WithFont({8, 0, kNoColour});
    style.alignment = c.alignment;
    style.multiLine = c.multi;
    text.calls.clear();
    skin->SetCaptionStyle("A", u"", style);
    skin->SetCaptionStyle("A", u"eleven chars ten chars", style);
    ASSERT_EQ(text.calls.size(), 1u);
    EXPECT_EQ(text.calls[0].box, c.box) << c.alignment << c.multi;
    EXPECT_EQ(text.calls[0].clip, (Rect{10, 10, 110, 50}));
    EXPECT_EQ(text.calls[0].flags, c.flags);
  }
}

TEST_F(SkinDrawTest, ACaptionThatDoesNotFitItsAreaIsMarkedCut) {
  // Text area 100 x 40; a character is 6 pixels wide, a line 12 high.
  Build({"A, 10,10,100,40"});
  struct Case { int alignment; bool multi; std::u16string caption; bool cut; };
  const Case cases[] = {
      {0, false, std::u16string(16, u'x'), false},  // 96 pixels
      {0, false, std::u16string(17, u'x'), true},   // 102: ends in "..."
      {-1, false, std::u16string(16, u'x'), false}, // 96 in the 96 left of the indent
      {-1, false, std::u16string(17, u'x'), true},
      {0, true, u"eleven chars ten chars", false},  // two lines, 24 high
      {0, true, u"aaaa bbbbbbbbbbbbbbb cccccccccccccc dddddddd", true},  // four lines, 48 high
      {0, true, std::u16string(17, u'x'), true},    // one word wider than a line
      {0, false, u"", false},
  };
  for (const Case& c : cases) {
    CaptionStyle style = CaptionStyle::WithFont({8, 0, kNoColour});
    style.alignment = c.alignment;
    style.multiLine = c.multi;
    skin->SetCaptionStyle("A", c.caption, style);
    EXPECT_EQ(skin->FindButton("A")->captionCut, c.cut) << utf16::ToUtf8(c.caption);
  }
}

TEST_F(SkinDrawTest, FitToCaptionMakesOnlyTheCaptionClickable) {
  // Text area 20..100 across; "abc" measures 18 x 12.
  Build({"L, 10,10,100,20,20,10,80,20"});
  struct Case { int alignment; std::u16string caption; Rect hit; };
  const Case cases[] = {
      {0, u"abc", {51, 14, 69, 26}},
      {-1, u"abc", {10, 14, 42, 26}},
      {1, u"abc", {78, 14, 110, 26}},
      {0, std::u16string(20, u'x'), {10, 10, 110, 30}},  // too wide: the whole control
      {0, u"", {}},
      {-1, u"", {10, 10, 20, 30}},
      {1, u"", {100, 10, 110, 30}},
  };
  for (const Case& c : cases) {
    CaptionStyle style = CaptionStyle::WithFont({8, 0, kNoColour});
    style.alignment = c.alignment;
    style.fitToCaption = true;
    skin->SetCaptionStyle("L", c.caption, style);
    EXPECT_EQ(skin->FindButton("L")->main.rect, c.hit) << c.alignment;
  }
  Move(15, 20);  // the strip left of the text area is not clickable now (right alignment)
  EXPECT_FALSE(skin->FindButton("L")->main.hover);
}

TEST_F(SkinDrawTest, SwatchFillRainbowAndWhitening) {
  Build({"S, 10,10,30,20", "R, 50,10,3,2", "W, 10,40,30,20"});
  skin->MakeSwatch("S", false);
  skin->SetSwatchColor("S", Rgb(1, 2, 3), true);
  EXPECT_EQ(At(10, 10), Rgb(1, 2, 3));
  EXPECT_EQ(At(39, 29), Rgb(1, 2, 3));

  // Three pixels: the running value grows by 256 per pixel and wraps past 255.
  skin->MakeSwatch("R", false);
  skin->SetSwatchColor("R", Rgb(1, 2, 3), false);
  skin->SetSwatchRainbow("R", true);
  skin->RedrawAll();
  EXPECT_EQ(At(50, 10), Rgb(255, 0, 0));   // segment 0, v 0: blue v, red 255 - v
  EXPECT_EQ(At(51, 10), Rgb(0, 1, 254));   // segment 1, v 1: blue 255 - v, green v
  EXPECT_EQ(At(52, 10), Rgb(2, 253, 0));   // segment 2, v 2: green 255 - v, red v
  EXPECT_EQ(At(52, 11), Rgb(2, 253, 0));   // every row repeats the top row

  skin->ReplaceButtonImages("W", dir.path(), "white.bmp", "", "", "", false);  // no file: kept
  TempDir::Write(dir / "white.bmp", Bmp24(Solid(30, 20, Rgb(240, 235, 230))));
  skin->ReplaceButtonImages("W", dir.path(), "white.bmp", "", "", "", false);
  skin->MakeSwatch("W", true);
  skin->SetSwatchColor("W", Rgb(9, 8, 7), true);
  EXPECT_EQ(At(20, 50), Rgb(9, 8, 7));
}

TEST_F(SkinDrawTest, ReplacementPicturesFillTheControlsArea) {
  Build({"A, 10,10,30,20", "B, 50,10,30,20"});
  TempDir::Write(dir / "n.bmp", Bmp24(Solid(30, 20, Rgb(1, 1, 1))));
  TempDir::Write(dir / "o.bmp", Bmp24(Solid(30, 20, Rgb(2, 2, 2))));
  skin->ReplaceButtonImages("A", dir.path(), "n.bmp", "o.bmp", "missing.bmp", "", false);
  EXPECT_EQ(At(10, 10), Rgb(1, 1, 1));
  Move(20, 20);
  EXPECT_EQ(At(39, 29), Rgb(2, 2, 2));
  Press(20, 20);
  EXPECT_TRUE(AreaFrom(kDown, kA));  // a missing file leaves the picture as it was
  Release(100, 70);
  skin->SetEnabled("A", false);
  EXPECT_EQ(At(20, 20), Rgb(1, 1, 1));  // no "Disable" file: the "Normal" file

  // Whole-window files are read at the control's coordinates.
  Bitmap whole = StatePicture(kHide);
  TempDir::Write(dir / "whole.bmp", Bmp24(whole));
  skin->ReplaceButtonImages("B", dir.path(), "whole.bmp", "", "", "", true);
  EXPECT_TRUE(AreaFrom(kHide, {50, 10, 80, 30}));
}

TEST_F(SkinDrawTest, OverlayAndCompanionFollowTheControlsState) {
  Build({"Icon, 10,10,30,20", "Label, 10,40,60,20"});
  TempDir::Write(dir / "on.bmp", Bmp24(Solid(12, 12, Rgb(1, 0, 0))));
  TempDir::Write(dir / "oh.bmp", Bmp24(Solid(12, 12, Rgb(2, 0, 0))));
  TempDir::Write(dir / "op.bmp", Bmp24(Solid(12, 12, Rgb(3, 0, 0))));
  skin->SetOverlayImages("Icon", dir.path(), "on.bmp", "oh.bmp", "missing.bmp", {14, 14, 24, 24});
  EXPECT_FALSE(skin->FindButton("Icon")->overlays);  // all three or none
  skin->SetOverlayImages("Icon", dir.path(), "on.bmp", "oh.bmp", "op.bmp", {14, 14, 24, 24});
  skin->SetCaption("Label", u"lab");
  skin->LinkCompanion("Icon", "Label", true, false);
  EXPECT_FALSE(skin->FindButton("Label")->visible);
  skin->RedrawAll();
  EXPECT_EQ(At(14, 14), Rgb(1, 0, 0));
  EXPECT_EQ(At(24, 24), PictureColour(kNormal, 24, 24));  // cut to the destination's size

  Move(12, 45);  // the companion area is clickable and shows the control's state
  EXPECT_TRUE(skin->FindButton("Icon")->main.hover);
  EXPECT_EQ(At(14, 14), Rgb(2, 0, 0));
  EXPECT_TRUE(AreaFrom(kOver, {10, 40, 20, 50}));
  Press(12, 45);
  EXPECT_EQ(At(14, 14), Rgb(3, 0, 0));
  EXPECT_TRUE(AreaFrom(kDown, {10, 40, 20, 50}));
  Release(12, 45);
  EXPECT_EQ(clicks, std::vector<std::string>{"Icon"});
}

TEST_F(SkinDrawTest, WindowShapeAndPlacement) {
  Build({"A, 10,10,30,20"});
  Bitmap mask = Solid(120, 80, 0xFFFFFF);
  mask.Fill({0, 0, 120, 1}, 0);  // the top row is inside, up to and including the last column
  std::string ini = TempDir::Read(dir / "skin_test.ini");
  TempDir::Write(dir / "mask.bmp", Bmp24(mask));
  TempDir::Write(dir / "skin_test.ini", "[SCREEN]\nMask=mask.bmp\n" + ini.substr(ini.find('\n') + 1));
  skin = TSkin::Create(dir.path(), "skin_test.ini", {host, &text, &pump, "Sans", 1}, nullptr);
  ASSERT_TRUE(skin);
  host->screen = {1000, 700};
  skin->ApplyWindowShape({0, 0, 1000, 700}, true, 0xFFFFFF);
  EXPECT_EQ(host->owner, (Rect{440, 310, 560, 390}));
  EXPECT_EQ(host->region, (std::vector<Rect>{{0, 0, 120, 1}}));
  skin->ApplyWindowShape({950, 690, 1200, 900}, false, 0xFFFFFF);  // kept on the screen
  EXPECT_EQ(host->owner, (Rect{880, 620, 1000, 700}));
  skin->ApplyWindowShape({-300, -20, -200, -10}, false, 0xFFFFFF);  // negatives raised to 0
  EXPECT_EQ(host->owner, (Rect{0, 0, 120, 80}));
  skin->ApplyWindowShape({}, false, 0xFFFFFF);  // an empty reference: no move, region only
  EXPECT_EQ(host->owner, (Rect{0, 0, 120, 80}));
  EXPECT_EQ(host->regionSets, 4);
}

TEST_F(SkinDrawTest, FontChangeRedrawsEveryControlWhenAsked) {
  Build({"A, 10,10,30,20", "B, 50,10,30,20"});
  skin->SetCaption("A", u"x");
  auto redraws = skin->RedrawCount();
  skin->SetSkinFont("Sans", 1, true);  // nothing changed
  skin->SetSkinFont("Sans", 238, true);  // another table of the same family
  EXPECT_EQ(skin->RedrawCount(), redraws);
  EXPECT_EQ(skin->Font().charset, 238);
  text.calls.clear();
  skin->SetSkinFont("Serif", 204, true);
  EXPECT_EQ(skin->RedrawCount(), redraws + 2);
  ASSERT_EQ(text.calls.size(), 1u);
  EXPECT_EQ(text.calls[0].font.family, "Serif");
  EXPECT_EQ(text.calls[0].font.charset, 204);
}

}  // namespace
}  // namespace skin::test
