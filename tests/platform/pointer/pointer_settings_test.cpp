/*
 * Checks the pointer-settings sources. ApplyIfDifferent is tested against an in-memory source that
 * records its writes, and the layered source routes each setting to the first layer offering it.
 * GnomePointerSettings is checked through its pure mapping helpers and through the GNOME source
 * itself on GSettings' memory backend. That last test is skipped, or failed under CI, when the
 * schemas cannot be opened.
 */
#include "platform/pointer/pointer_settings.h"

#include <gtest/gtest.h>
#include "tests/support/required_part.h"

#include <cstdlib>

#include "platform/pointer/gnome_pointer_settings.h"
#include "platform/pointer/layered_pointer_settings.h"
#include "platform/pointer/memory_pointer_settings.h"

using namespace platform;

// ApplyIfDifferent returns false both when the value already matches and when the source does not
// offer the setting. Only the wheel-lines change is written, and Writes records exactly that one.
TEST(PointerSettings, AppliesOnlyWhatIsOfferedAndDiffers) {
  MemoryPointerSettings desktop({{PointerSetting::kPointerSpeed, 10},
                                 {PointerSetting::kWheelLines, 3}});
  EXPECT_FALSE(ApplyIfDifferent(desktop, PointerSetting::kPointerSpeed, 10));
  EXPECT_FALSE(ApplyIfDifferent(desktop, PointerSetting::kDoubleClickTime, 550));
  EXPECT_TRUE(ApplyIfDifferent(desktop, PointerSetting::kWheelLines, kWheelOnePage));
  ASSERT_EQ(desktop.Writes().size(), 1u);
  EXPECT_EQ(desktop.Writes()[0].first, PointerSetting::kWheelLines);
  EXPECT_EQ(desktop.Read(PointerSetting::kWheelLines), kWheelOnePage);
  EXPECT_EQ(desktop.Read(PointerSetting::kDoubleClickTime), std::nullopt);
}

// Speed is read from and written to the first layer only, so the second keeps 12. Acceleration
// falls through to the second, and wheel lines, offered by neither, fail. The null layer is
// accepted without breaking reads or writes.
TEST(PointerSettings, LayersGiveEachSettingToTheFirstSourceThatOffersIt) {
  auto first = std::make_unique<MemoryPointerSettings>(
      std::map<PointerSetting, int>{{PointerSetting::kPointerSpeed, 7}});
  auto second = std::make_unique<MemoryPointerSettings>(std::map<PointerSetting, int>{
      {PointerSetting::kPointerSpeed, 12}, {PointerSetting::kAcceleration, 1}});
  auto* a = first.get();
  auto* b = second.get();
  LayeredPointerSettings layered;
  layered.Add(std::move(first));
  layered.Add(std::move(second));
  layered.Add(nullptr);  // a desktop source that is not there

  EXPECT_EQ(layered.Read(PointerSetting::kPointerSpeed), 7);
  EXPECT_TRUE(layered.Write(PointerSetting::kPointerSpeed, 15));
  EXPECT_TRUE(layered.Write(PointerSetting::kAcceleration, 0));
  EXPECT_FALSE(layered.Write(PointerSetting::kWheelLines, 3));
  EXPECT_EQ(a->Read(PointerSetting::kPointerSpeed), 15);
  EXPECT_EQ(b->Read(PointerSetting::kPointerSpeed), 12);
  EXPECT_EQ(b->Read(PointerSetting::kAcceleration), 0);
}

TEST(GnomePointerSettings, SpeedMapsTheTwentyStepsOntoGnomesRange) {
  struct Case {
    int speed;
    double gnome;
  };
  // The cases fit a linear map of 0.1 per step centred on step 10: 15 gives 0.5 and 1 gives -0.9.
  for (Case c : {Case{1, -0.9}, Case{10, 0.0}, Case{15, 0.5}, Case{20, 1.0}}) {
    EXPECT_DOUBLE_EQ(GnomePointerSettings::ToGnomeSpeed(c.speed), c.gnome) << c.speed;
    EXPECT_EQ(GnomePointerSettings::FromGnomeSpeed(c.gnome), c.speed) << c.gnome;
  }
  // Back-conversion clamps and rounds. -1.0 lies below step 1's -0.9 yet gives 1, and 0.04, which
  // is step 10.4, comes back as 10.
  EXPECT_EQ(GnomePointerSettings::FromGnomeSpeed(-1.0), 1);
  EXPECT_EQ(GnomePointerSettings::FromGnomeSpeed(0.04), 10);
}

// The cases show GNOME counts only as a whole colon-separated entry. A name that merely starts
// with GNOME does not count, and neither does an empty string.
TEST(GnomePointerSettings, KnowsWhichDesktopsHonourTheSchema) {
  EXPECT_TRUE(GnomePointerSettings::DesktopUsesSchema("GNOME"));
  EXPECT_TRUE(GnomePointerSettings::DesktopUsesSchema("ubuntu:GNOME"));
  EXPECT_TRUE(GnomePointerSettings::DesktopUsesSchema("Budgie:GNOME"));
  EXPECT_FALSE(GnomePointerSettings::DesktopUsesSchema("KDE"));
  EXPECT_FALSE(GnomePointerSettings::DesktopUsesSchema("XFCE"));
  EXPECT_FALSE(GnomePointerSettings::DesktopUsesSchema("GNOME-Flashback-Like"));
  EXPECT_FALSE(GnomePointerSettings::DesktopUsesSchema(""));
}

// Runs against GSettings' in-memory store, so the user's real settings stay untouched.
TEST(GnomePointerSettings, ReadsAndWritesTheMouseSchema) {
  // Set before Open so that the source created there uses the memory store.
  setenv("GSETTINGS_BACKEND", "memory", 1);
  auto gnome = GnomePointerSettings::Open();
  if (!gnome) SKIP_OR_FAIL_UNDER_CI("the GNOME desktop schemas are not installed");

  // This source does not offer wheel lines, so reads give nullopt and writes fail.
  EXPECT_EQ(gnome->Read(PointerSetting::kWheelLines), std::nullopt);
  EXPECT_FALSE(gnome->Write(PointerSetting::kWheelLines, 3));

  EXPECT_TRUE(gnome->Write(PointerSetting::kAcceleration, 0));
  EXPECT_EQ(gnome->Read(PointerSetting::kAcceleration), 0);
  EXPECT_TRUE(gnome->Write(PointerSetting::kAcceleration, 1));
  EXPECT_EQ(gnome->Read(PointerSetting::kAcceleration), 1);
  // Speed 17 passes through the twenty-step mapping to GNOME's range and back unchanged.
  EXPECT_TRUE(gnome->Write(PointerSetting::kPointerSpeed, 17));
  EXPECT_EQ(gnome->Read(PointerSetting::kPointerSpeed), 17);
  EXPECT_TRUE(gnome->Write(PointerSetting::kDoubleClickTime, 620));
  EXPECT_EQ(gnome->Read(PointerSetting::kDoubleClickTime), 620);
}
