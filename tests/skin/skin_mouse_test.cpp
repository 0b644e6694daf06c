// The mouse pass, driven by synthetic mouse samples.
#include <gtest/gtest.h>

#include "tests/skin/skin_test_support.h"

namespace skin::test {
namespace {

class SkinMouseTest : public SkinFixture {};

const Rect kA{10, 10, 40, 30};

TEST_F(SkinMouseTest, ReleaseOutsideGivesNoClickReleaseBackInsideGivesOne) {
  Build({"A, 10,10,30,20"});
  Move(20, 20);
  Press(20, 20);
  EXPECT_TRUE(AreaFrom(kDown, kA));
  Drag(100, 70);
  EXPECT_TRUE(AreaFrom(kNormal, kA));
  Release(100, 70);
  EXPECT_TRUE(clicks.empty());

  Move(20, 20);
  Press(20, 20);
  Drag(100, 70);
  Drag(20, 20);  // back in before the release: pressed again
  EXPECT_TRUE(AreaFrom(kDown, kA));
  Release(20, 20);
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  EXPECT_TRUE(AreaFrom(kOver, kA));
}

TEST_F(SkinMouseTest, GroupedTogglesKeepExactlyOneChecked) {
  Build({"T1, 10,10,30,20", "T2, 50,10,30,20", "T3, 10,40,30,20", "Solo, 50,40,30,20"});
  skin->MakeToggle({"T1", "T2", "T3"}, 7);
  skin->MakeToggle("Solo", -1);
  skin->SetChecked("T1", true);

  Click(20, 20);  // the checked member
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(skin->IsChecked("T1"));

  Click(60, 20);
  EXPECT_EQ(clicks, std::vector<std::string>{"T2"});
  EXPECT_FALSE(skin->IsChecked("T1"));
  EXPECT_TRUE(skin->IsChecked("T2"));
  EXPECT_FALSE(skin->IsChecked("T3"));
  EXPECT_TRUE(AreaFrom(kNormal, kA));
  EXPECT_TRUE(AreaFrom(kDown, {50, 10, 80, 30}));

  // An independent toggle flips and reports every click.
  Click(60, 50);
  Click(60, 50);
  EXPECT_EQ(clicks, (std::vector<std::string>{"T2", "Solo", "Solo"}));
  EXPECT_FALSE(skin->IsChecked("Solo"));
}

TEST_F(SkinMouseTest, OneShotControlIgnoresClicksWhileItsHandlerWaits) {
  Build({"Apply,ONCE, 10,10,30,20", "Other, 50,10,30,20"});
  bool drawnBlocked = false;
  int nested = 0;
  whileClicking = [&](TSkinButton& b) {
    if (b.name != "Apply") return;
    EXPECT_TRUE(TSkin::IsClickRunning());
    drawnBlocked = AreaFrom(kDisable, kA);
    // The user clicks again (and clicks another control) while the handler waits.
    pump.PostAfter(5, [&] { Click(20, 20); });
    pump.PostAfter(6, [&] { Click(60, 20); });
    pump.Sleep(50);
    ++nested;
  };
  Click(20, 20);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Apply", "Other"}));
  EXPECT_TRUE(drawnBlocked);
  EXPECT_FALSE(TSkin::IsClickRunning());
  EXPECT_TRUE(skin->FindButton("Apply")->EffectivelyEnabled());
}

TEST_F(SkinMouseTest, InactiveWindowShowsNoHoverAndIgnoresClicks) {
  Build({"A, 10,10,30,20"});
  Move(20, 20, false);
  EXPECT_TRUE(AreaFrom(kNormal, kA));
  EXPECT_FALSE(host->hand);
  Press(20, 20, false);
  Release(20, 20, false);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(skin->IsAnyActive());
}

TEST_F(SkinMouseTest, BalloonForHoveredControlsOnly) {
  Build({"A, 10,10,30,20", "B, 50,10,30,20"});
  skin->SetHint("A", u"Tip", true, false);
  skin->SetCaption("B", u"Bee");
  skin->SetHint("B", u"", true, true);

  Move(20, 20);
  ASSERT_TRUE(host->balloon);
  EXPECT_EQ(*host->balloon, u"Tip");
  EXPECT_EQ(host->balloonAt, (Point{25, 10}));  // owner far from the top: opens upward
  EXPECT_FALSE(host->balloonDown);

  Press(20, 20);
  EXPECT_FALSE(host->balloon);
  Release(20, 20);
  EXPECT_FALSE(host->balloon);  // a clicked control shows none either

  Move(60, 20);  // the hint uses the caption
  ASSERT_TRUE(host->balloon);
  EXPECT_EQ(*host->balloon, u"Bee");
  Move(100, 70);
  EXPECT_FALSE(host->balloon);

  host->owner = {100, 0, 220, 80};  // near the top of the screen: opens downward
  Move(20, 20);
  EXPECT_TRUE(host->balloonDown);
  EXPECT_EQ(host->balloonAt, (Point{25, 30}));
}

TEST_F(SkinMouseTest, OnlyChangedControlsAreRedrawnAndShownOncePerPass) {
  Build({"A, 10,10,30,20", "B, 50,10,30,20", "C, 10,40,30,20", "D, 50,40,30,20"});
  auto redraws = skin->RedrawCount();
  int shows = host->shows;
  Move(20, 20);
  EXPECT_EQ(skin->RedrawCount() - redraws, 1u);
  EXPECT_EQ(host->shows - shows, 1);
  Move(22, 21);  // nothing changes
  EXPECT_EQ(skin->RedrawCount() - redraws, 1u);
  EXPECT_EQ(host->shows - shows, 1);
  Move(60, 20);  // A left, B entered
  EXPECT_EQ(skin->RedrawCount() - redraws, 3u);
  EXPECT_EQ(host->shows - shows, 2);
  EXPECT_TRUE(AreaFrom(kNormal, kA));
  EXPECT_TRUE(AreaFrom(kOver, {50, 10, 80, 30}));
}

TEST_F(SkinMouseTest, HandCursorOnlyOverEnabledControls) {
  Build({"A, 10,10,30,20", "B, 50,10,30,20"});
  skin->SetEnabled("B", false);
  Move(20, 20);
  EXPECT_TRUE(host->hand);
  Move(60, 20);
  EXPECT_FALSE(host->hand);
  EXPECT_TRUE(AreaFrom(kDisable, {50, 10, 80, 30}));
  Press(60, 20);
  Release(60, 20);
  EXPECT_TRUE(clicks.empty());
  int sets = host->cursorSets;
  Move(61, 21);
  EXPECT_EQ(host->cursorSets, sets);  // set only when it differs
}

TEST_F(SkinMouseTest, DraggingTheBackgroundMovesTheOwner) {
  Build({"A, 10,10,30,20"});
  host->cursor = {500, 500};
  Press(100, 70);
  EXPECT_TRUE(skin->Dragging());
  host->cursor = {510, 495};
  Drag(110, 65);
  EXPECT_EQ(host->owner, (Rect{110, 395, 230, 475}));
  EXPECT_EQ(host->movedNotes, 1);
  Drag(110, 65);  // the cursor did not move
  EXPECT_EQ(host->movedNotes, 1);
  Release(110, 65);
  EXPECT_FALSE(skin->Dragging());

  // Pressing a control never drags; neither does a skin that is not draggable.
  Press(20, 20);
  EXPECT_FALSE(skin->Dragging());
  Release(20, 20);
  skin->SetDraggable(false);
  Press(100, 70);
  EXPECT_FALSE(skin->Dragging());
}

TEST_F(SkinMouseTest, HoverLeaveTimerClearsHoverWhenThePointerLeaves) {
  Build({"A, 10,10,30,20"});
  Move(20, 20);
  pump.Advance(250);  // still over the image: nothing happens
  EXPECT_TRUE(AreaFrom(kOver, kA));
  host->pointerOver = false;
  host->buttonDown = true;
  pump.Advance(150);  // a held button keeps the state
  EXPECT_TRUE(AreaFrom(kOver, kA));
  host->buttonDown = false;
  pump.Advance(150);
  EXPECT_TRUE(AreaFrom(kNormal, kA));
  EXPECT_FALSE(skin->IsAnyActive());
  // The timer stopped; what is left is the one-off letting go of the idle state pictures.
  pump.Advance(TSkin::kIdleStatesDelayMs);
  EXPECT_TRUE(pump.Idle());
}

TEST_F(SkinMouseTest, ReleaseClickSuppressesAHeldButtonUntilReleased) {
  Build({"A, 10,10,30,20"});
  Click(20, 20);
  Press(20, 20);  // e.g. a press that went to a dialog the handler opened
  EXPECT_FALSE(skin->FindButton("A")->main.pressed);
  Release(20, 20);
  Press(20, 20);
  EXPECT_TRUE(skin->FindButton("A")->main.pressed);
}

TEST_F(SkinMouseTest, ParallelogramHitAreaAndDrawing) {
  // Slanted by 8: the top row spans x 18..57, the bottom row 10..49.
  Build({"P, 10,10,40,20,8,0"});
  struct Probe { int x, y; bool inside; };
  for (Probe p : {Probe{12, 29, true}, Probe{12, 11, false}, Probe{55, 11, true},
                  Probe{55, 29, false}, Probe{30, 20, true}}) {
    Move(p.x, p.y);
    EXPECT_EQ(skin->FindButton("P")->main.hover, p.inside) << p.x << "," << p.y;
  }
  Move(30, 20);
  EXPECT_TRUE(AreaFrom(kOver, {18, 10, 58, 11}));
  EXPECT_TRUE(AreaFrom(kNormal, {10, 10, 18, 11}));
  EXPECT_TRUE(AreaFrom(kOver, {10, 29, 50, 30}));
  EXPECT_TRUE(AreaFrom(kNormal, {50, 29, 58, 30}));
}

TEST_F(SkinMouseTest, HandlerMayDestroyTheSkin) {
  Build({"Close, 10,10,30,20"});
  whileClicking = [&](TSkinButton&) { skin.reset(); };
  Move(20, 20);
  Press(20, 20);
  Release(20, 20);
  EXPECT_FALSE(skin);
  EXPECT_FALSE(TSkin::IsClickRunning());
}

TEST_F(SkinMouseTest, OperationsOnUnknownNamesDoNothing) {
  Build({"A, 10,10,30,20"});
  auto redraws = skin->RedrawCount();
  skin->SetCaption("Nope", u"x");
  skin->SetEnabled({"Nope", "Nada"}, false);
  skin->SetChecked("Nope", true);
  skin->MakeSlider("Nope", 0, 5, 1, false, true, false, {});
  skin->FireClick("Nope");
  EXPECT_FALSE(skin->IsChecked("Nope"));
  EXPECT_FALSE(skin->IsActive("Nope"));
  EXPECT_EQ(skin->RedrawCount(), redraws);
  EXPECT_TRUE(clicks.empty());
  skin->FireClick("A");
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace skin::test
