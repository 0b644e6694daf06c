// Pictures a skin lets go while out of sight come back pixel for pixel, and a skin drawn while
// it keeps going out of sight ends up exactly as one that never left.
#include "skin/skin_picture.h"

#include <gtest/gtest.h>

#include "skin/picture_loader.h"
#include "tests/skin/skin_test_support.h"

namespace skin {
namespace {

using test::Bmp24;
using test::StatePicture;

TEST(SkinPicture, ComesBackAsItWasWhetherChangedOrRead) {
  TempDir dir;
  TempDir::Write(dir / "a.bmp", Bmp24(StatePicture(test::kOver)));
  const long before = SkinPicture::HeldCount();

  SkinPicture fromFile(dir / "a.bmp");
  EXPECT_FALSE(fromFile.Held()) << "a file is read when first needed";
  ASSERT_TRUE(fromFile.Get());
  EXPECT_EQ(*fromFile.Get(), StatePicture(test::kOver));
  EXPECT_EQ(SkinPicture::HeldCount(), before + 1);
  fromFile.Release();
  EXPECT_FALSE(fromFile.Held());
  EXPECT_EQ(SkinPicture::HeldCount(), before);
  ASSERT_TRUE(fromFile.Get());
  EXPECT_EQ(*fromFile.Get(), StatePicture(test::kOver)) << "read again from its file";

  // Changed, it is packed when let go: the file no longer counts, even when it is gone.
  Bitmap changed = StatePicture(test::kOver);
  changed.Fill({3, 4, 50, 60}, Rgb(7, 8, 9));
  fromFile.Change()->Fill({3, 4, 50, 60}, Rgb(7, 8, 9));
  fromFile.Release();
  std::filesystem::remove(dir / "a.bmp");
  ASSERT_TRUE(fromFile.Get());
  EXPECT_EQ(*fromFile.Get(), changed);
  // Unchanged since it was unpacked, it can go again at once.
  fromFile.Release();
  EXPECT_EQ(*fromFile.Get(), changed);

  SkinPicture made(StatePicture(test::kDown, 33, 7));  // odd width: padded rows
  const Bitmap* address = made.Get();
  made.Release();
  EXPECT_TRUE(address->Empty()) << "whoever points at it sees no pixels, not freed memory";
  EXPECT_EQ(*made.Get(), StatePicture(test::kDown, 33, 7));
  EXPECT_EQ(made.Get(), address);

  SkinPicture missing(dir / "none.bmp");
  EXPECT_FALSE(missing.Get());
  EXPECT_FALSE(missing.Change());

  SkinPicture moved = std::move(made);
  EXPECT_EQ(SkinPicture::HeldCount(), before + 2);  // fromFile and moved
}

// Pictures read from one file share its decoded pixels while any of them holds it; a change
// copies, and once all let it go the file is read afresh.
TEST(SkinPicture, SharesAFileDecodedOnceUntilChangedOrLetGo) {
  TempDir dir;
  TempDir::Write(dir / "a.bmp", Bmp24(StatePicture(test::kOver)));
  const long before = SkinPicture::HeldCount();
  SkinPicture first(dir / "a.bmp"), second(dir / "." / "a.bmp");
  ASSERT_TRUE(first.Get() && second.Get());
  EXPECT_EQ(first.Get(), second.Get()) << "one decoded copy";
  EXPECT_EQ(SkinPicture::HeldCount(), before + 2) << "each picture that holds it counts";

  second.Change()->Fill({0, 0, 5, 5}, Rgb(9, 9, 9));
  EXPECT_NE(first.Get(), second.Get());
  EXPECT_EQ(*first.Get(), StatePicture(test::kOver)) << "the other reader keeps the file's pixels";

  // While one still holds the file, another reader gets the same copy; once none does, the
  // file is read again (here: a new picture under the same name).
  SkinPicture third(dir / "a.bmp");
  EXPECT_EQ(third.Get(), first.Get());
  first.Release();
  third.Release();
  TempDir::Write(dir / "a.bmp", Bmp24(StatePicture(test::kDown)));
  ASSERT_TRUE(first.Get());
  EXPECT_EQ(*first.Get(), StatePicture(test::kDown));

  // Read apart (a skin's "Normal"): read only when asked for, into its own pixels at an
  // address that stays put.
  const long heldBefore = SkinPicture::HeldCount();
  SkinPicture apart = SkinPicture::Apart(dir / "a.bmp");
  EXPECT_FALSE(apart.Held());
  EXPECT_EQ(SkinPicture::HeldCount(), heldBefore);
  const Bitmap* address = apart.Get();
  EXPECT_NE(address, first.Get());
  apart.Release();
  EXPECT_EQ(apart.Get(), address);
  EXPECT_EQ(*apart.Get(), StatePicture(test::kDown));
}

// A patched picture is read with its patches, whether the patch came before the first read or
// while held, and read again from its files once let go, never packed.
TEST(SkinPicture, ReadsItsPatchesWithItsFileAndIsNeverPacked) {
  TempDir dir;
  TempDir::Write(dir / "a.bmp", Bmp24(StatePicture(test::kOver)));
  TempDir::Write(dir / "red.bmp", Bmp24(test::Solid(6, 5, Rgb(200, 0, 0))));
  TempDir::Write(dir / "whole.bmp", Bmp24(StatePicture(test::kDown)));
  const Rect tab{10, 20, 16, 25}, strip{30, 2, 40, 12};
  Bitmap expected = StatePicture(test::kOver);
  expected.Fill(tab, Rgb(200, 0, 0));
  expected.CopySame(StatePicture(test::kDown), strip);

  SkinPicture reader(dir / "a.bmp");  // another reader of the same file
  SkinPicture early(dir / "a.bmp"), late(dir / "a.bmp");
  early.Patch("tab", dir / "red.bmp", tab, {0, 0});
  early.Patch("strip", dir / "missing.bmp", strip, {30, 2});  // nothing
  early.Patch("strip", dir / "whole.bmp", strip, {30, 2});
  EXPECT_FALSE(early.Held()) << "patched when read, not now";
  ASSERT_TRUE(late.Get() && reader.Get());
  late.Patch("tab", dir / "red.bmp", tab, {0, 0});
  late.Patch("strip", dir / "whole.bmp", strip, {30, 2});
  ASSERT_TRUE(early.Get());
  EXPECT_EQ(*early.Get(), expected);
  EXPECT_EQ(*late.Get(), expected);
  EXPECT_EQ(*reader.Get(), StatePicture(test::kOver)) << "the other reader keeps the file";

  // A later patch under a name replaces the earlier one; one whose file holds nothing does not.
  late.Patch("tab", dir / "missing.bmp", tab, {0, 0});
  TempDir::Write(dir / "green.bmp", Bmp24(test::Solid(6, 5, Rgb(0, 200, 0))));
  early.Patch("tab", dir / "green.bmp", tab, {0, 0});
  for (SkinPicture* p : {&early, &late}) {
    p->Release();
    EXPECT_FALSE(p->Packed());
    EXPECT_FALSE(p->Held());
  }
  EXPECT_EQ(*late.Get(), expected) << "read again with its patches";
  expected.Fill(tab, Rgb(0, 200, 0));
  EXPECT_EQ(*early.Get(), expected);
}

class SkinOutOfSightTest : public test::SkinFixture {
 protected:
  // Every kind of drawing a page does: captions, a checked toggle, a disabled and a hidden
  // control, hover and press, a replaced picture and a slider.
  static void DrawEverything(TSkin& s, const std::filesystem::path& folder, int round) {
    s.SetCaption("A", round ? u"Second" : u"First");
    s.MakeToggle({"A", "B"}, 0);
    s.SetChecked(round ? "B" : "A", true);
    s.SetEnabled("C", round == 0);
    s.SetVisible("D", round != 0);
    s.ReplaceButtonImages("E", folder, "e.bmp", "", "", "", false);
    s.MakeSlider("S", 0, 10, 3 + round, false, false, false, {});
    s.SetOverlayImages("F", folder, "f0.bmp", round ? "f1.bmp" : "f0.bmp", "f1.bmp",
                       {10, 75, 22, 87});
    s.MousePass(15, 15, round == 1, true);
  }

  // The skin DrawEverything draws, with the pictures it names, and a twin of it on a host of
  // its own.
  std::unique_ptr<TSkin> BuildWithTwin() {
    Build({"A, 10,10,30,20", "B, 50,10,30,20", "C, 10,40,30,20", "D, 50,40,30,20",
           "E, 90,10,20,20", "S, 10,62,100,10", "F, 10,75,12,12"});
    TempDir::Write(dir / "e.bmp", Bmp24(test::Solid(20, 20, Rgb(1, 2, 3))));
    TempDir::Write(dir / "f0.bmp", Bmp24(test::Solid(12, 12, Rgb(4, 5, 6))));
    TempDir::Write(dir / "f1.bmp", Bmp24(test::Solid(12, 12, Rgb(7, 8, 9))));
    return TSkin::Create(dir.path(), "skin_test.ini",
                         {std::make_shared<test::FakeHost>(), &text, &pump, "Sans", 1}, {});
  }
};

TEST_F(SkinOutOfSightTest, LetsPicturesGoAndDrawsExactlyAsASkinThatStayedInSight) {
  std::unique_ptr<TSkin> twin = BuildWithTwin();
  ASSERT_TRUE(skin && twin);

  for (int round = 0; round < 3; ++round) {
    DrawEverything(*twin, dir.path(), round);
    skin->SetSight(TSkin::Sight::kOutOfSight);
    DrawEverything(*skin, dir.path(), round);  // drawn out of sight: pictures come back
    pump.Advance(TSkin::kReleaseDelayMs);
    twin->SetSight(TSkin::Sight::kCovered);
    pump.Advance(TSkin::kCoveredDelayMs);
    EXPECT_EQ(TSkin::HeldPictures(), 1) << "round " << round << ": the covered one's composite";
    twin->SetSight(TSkin::Sight::kOutOfSight);
    pump.Advance(TSkin::kReleaseDelayMs);
    EXPECT_EQ(TSkin::HeldPictures(), 0) << "round " << round;
    EXPECT_FALSE((*skin->FindButton("F")->overlays)[0].Held()) << "overlays go too";
    skin->SetSight(TSkin::Sight::kInSight);
    twin->SetSight(TSkin::Sight::kInSight);
    EXPECT_EQ(skin->Composite(), twin->Composite()) << "round " << round;
    EXPECT_TRUE(host->shown && *host->shown == skin->Composite())
        << "the host shows the composite taken back";
  }
  // In sight, each keeps its composite and "Normal".
  pump.Advance(10 * TSkin::kReleaseDelayMs);
  EXPECT_EQ(TSkin::HeldPictures(), 4);
}

// In sight, the state and overlay pictures go once no drawing read a picture for a while, and
// come back for the next drawing, which is the same as a skin's that kept them; drawing within
// the while keeps them.
TEST_F(SkinOutOfSightTest, InSightLetsStatePicturesGoOnceIdleAndDrawsTheSameAfter) {
  ASSERT_TRUE(BuildWithTwin());  // the twin goes; one without a pump is made for each look
  DrawEverything(*skin, dir.path(), 0);
  const long drawn = TSkin::HeldPictures();
  ASSERT_GT(drawn, 2) << "states and overlays besides the composite and Normal";

  for (int step = 0; step < 3; ++step) {  // hovering back and forth, never idle for long
    pump.Advance(TSkin::kIdleStatesDelayMs - 10);
    skin->MousePass(step % 2 ? 15 : 55, 15, false, true);
  }
  EXPECT_GE(TSkin::HeldPictures(), drawn) << "let go while in use";
  pump.Advance(TSkin::kIdleStatesDelayMs);
  EXPECT_EQ(TSkin::HeldPictures(), 2) << "only the composite and Normal stay";
  EXPECT_FALSE((*skin->FindButton("F")->overlays)[1].Held()) << "overlays go too";

  for (int round = 1; round < 3; ++round) {
    DrawEverything(*skin, dir.path(), round);
    {
      // A twin without a pump never lets anything go; it draws the same steps.
      std::unique_ptr<TSkin> twin = TSkin::Create(
          dir.path(), "skin_test.ini", {std::make_shared<test::FakeHost>(), &text, nullptr, "Sans", 1},
          {});
      ASSERT_TRUE(twin);
      for (int r = 0; r <= round; ++r) {
        DrawEverything(*twin, dir.path(), r);
        if (r == 0) twin->MousePass(15, 15, false, true);
      }
      EXPECT_EQ(skin->Composite(), twin->Composite()) << "round " << round;
    }
    pump.Advance(TSkin::kIdleStatesDelayMs);
    EXPECT_EQ(TSkin::HeldPictures(), 2) << "round " << round;
  }
}

// Out of sight, pictures go a delay after they were last used, not after the first use: a burst
// of drawing spread over a while (start-up setting up the hidden main window) decodes them once.
TEST_F(SkinOutOfSightTest, LetsPicturesGoADelayAfterTheirLastUse) {
  std::unique_ptr<TSkin> twin = BuildWithTwin();
  ASSERT_TRUE(skin);
  twin.reset();
  skin->SetSight(TSkin::Sight::kOutOfSight);
  pump.Advance(TSkin::kReleaseDelayMs);
  ASSERT_EQ(TSkin::HeldPictures(), 0);
  constexpr int kStep = TSkin::kReleaseDelayMs * 3 / 5;
  for (int use = 0; use < 4; ++use) {
    skin->Normal();
    EXPECT_EQ(TSkin::HeldPictures(), 1) << "use " << use;
    pump.Advance(kStep);
    EXPECT_EQ(TSkin::HeldPictures(), 1) << "still in use " << use;
  }
  pump.Advance(TSkin::kReleaseDelayMs - kStep);
  EXPECT_EQ(TSkin::HeldPictures(), 0) << "a delay after the last use";
}

// A skin made out of sight (a page not shown yet) draws nothing until it comes in sight, then
// shows exactly what a twin drawn in sight all along shows, at either ratio. A control hidden
// after it was drawn keeps its last drawing, in sight as out of sight.
TEST_F(SkinOutOfSightTest, DrawsOnlyWhenShownAndTheSameAsASkinDrawnAllAlong) {
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    std::unique_ptr<TSkin> twin = BuildWithTwin();
    ASSERT_TRUE(skin && twin);
    twin->SetScale(scale);
    skin->SetScale(scale);
    skin->SetSight(TSkin::Sight::kOutOfSight);

    for (int round = 0; round < 2; ++round) {
      const int shows = host->shows;
      DrawEverything(*twin, dir.path(), round);
      DrawEverything(*skin, dir.path(), round);
      EXPECT_EQ(host->shows, shows) << "round " << round << ": nothing drawn out of sight";
      pump.Advance(TSkin::kReleaseDelayMs);
      skin->SetSight(TSkin::Sight::kInSight);
      EXPECT_EQ(host->shows, shows + 1) << "drawn once, when it came in sight";
      EXPECT_EQ(skin->ScreenComposite(), twin->ScreenComposite()) << "round " << round;
      EXPECT_EQ(skin->Composite(), twin->Composite()) << "round " << round;
      EXPECT_EQ(host->shown, &skin->ScreenComposite());
      skin->SetSight(TSkin::Sight::kOutOfSight);
    }
    // "A" was drawn checked in round 0 and left unchecked in round 1; hidden now, it keeps
    // that drawing.
    twin->SetVisible("A", false);
    skin->SetVisible("A", false);
    DrawEverything(*twin, dir.path(), 2);
    DrawEverything(*skin, dir.path(), 2);
    for (int cycle = 0; cycle < 2; ++cycle) {  // and again after a while out of sight
      pump.Advance(TSkin::kReleaseDelayMs);
      skin->SetSight(TSkin::Sight::kInSight);
      EXPECT_EQ(skin->ScreenComposite(), twin->ScreenComposite())
          << "cycle " << cycle << ": a hidden control's drawing";
      EXPECT_EQ(skin->Composite(), twin->Composite()) << "cycle " << cycle;
      skin->SetSight(TSkin::Sight::kOutOfSight);
    }
  }
}

TEST_F(SkinOutOfSightTest, MadeOutOfSightDecodesNothingUntilShownAndThenDrawsAsOneMadeInSight) {
  std::unique_ptr<TSkin> twin = BuildWithTwin();
  ASSERT_TRUE(skin && twin);
  const long heldBefore = TSkin::HeldPictures();
  auto lateHost = std::make_shared<test::FakeHost>();
  std::unique_ptr<TSkin> late = TSkin::Create(
      dir.path(), "skin_test.ini", {lateHost, &text, &pump, "Sans", 1, /*outOfSight=*/true}, {});
  ASSERT_TRUE(late);
  EXPECT_EQ(TSkin::HeldPictures(), heldBefore) << "made without decoding a picture";
  EXPECT_EQ(lateHost->shows, 0);
  EXPECT_EQ(lateHost->image, host->image) << "placed at the size of its picture";
  late->SetOverlayImages("F", dir.path(), "f0.bmp", "f1.bmp", "f1.bmp", {10, 75, 22, 87});
  EXPECT_EQ(TSkin::HeldPictures(), heldBefore) << "overlays are decoded when first drawn";

  for (int round = 0; round < 2; ++round) {
    DrawEverything(*twin, dir.path(), round);
    DrawEverything(*late, dir.path(), round);
    late->SetSight(TSkin::Sight::kInSight);
    EXPECT_EQ(late->Composite(), twin->Composite()) << "round " << round;
    EXPECT_EQ(lateHost->shown, &late->ScreenComposite());
    late->SetSight(TSkin::Sight::kOutOfSight);
  }
}

}  // namespace
}  // namespace skin
