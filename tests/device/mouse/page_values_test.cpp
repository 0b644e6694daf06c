/*
 * Checks how each mouse page turns slider positions and typed text into stored values and back,
 * including clamping at both ends and rounding for values that fall between two positions. Each
 * pair table is written as input then expected output, and the streamed input names the failing
 * case.
 */
#include "device/mouse/page_values.h"

#include <gtest/gtest.h>

namespace {

using namespace mouse;

TEST(MousePageValues, DoubleClickSlider) {
  // Positions clamp to 0-10, and each step adds 70 ms to 200 ms, so position 5 stores 200 + 5 × 70
  // = 550.
  const std::pair<int, int> stores[] = {{-1, 200}, {0, 200}, {1, 270}, {5, 550},
                                        {9, 830}, {10, 900}, {11, 900}};
  for (auto [position, ms] : stores) EXPECT_EQ(DoubleClickTimeForPosition(position), ms) << position;
  // Times between steps round down: 555 is 355 ms above 200, which is 5.07 steps, so it shows
  // position 5.
  const std::pair<int, int> shows[] = {{150, 0}, {200, 0}, {269, 0}, {270, 1},
                                       {555, 5}, {899, 9}, {900, 10}, {5000, 10}};
  for (auto [ms, position] : shows) EXPECT_EQ(DoubleClickPosition(ms), position) << ms;
}

TEST(MousePageValues, PointerSpeedSlider) {
  // Position 0 stores 10 and each step adds or takes 2, but the bottom position stores 1 rather
  // than 0.
  const std::pair<int, int> stores[] = {{-6, 1}, {-5, 1}, {-4, 2}, {-1, 8},
                                        {0, 10}, {4, 18}, {5, 20}};
  for (auto [position, speed] : stores) EXPECT_EQ(PointerSpeedForPosition(position), speed) << position;
  // Odd speeds show at the position of the even neighbour nearer 10, so 7 shows -1 and 13 shows 1;
  // out-of-range speeds clamp to -5 or 5.
  const std::pair<int, int> shows[] = {{-3, -5}, {1, -5}, {2, -4}, {7, -1}, {9, 0},
                                       {10, 0}, {11, 0}, {13, 1}, {19, 4}, {20, 5}, {25, 5}};
  for (auto [speed, position] : shows) EXPECT_EQ(PointerSpeedPosition(speed), position) << speed;
}

TEST(MousePageValues, DpiSliderShowsStepPlusOne) {
  EXPECT_EQ(DpiStepForPosition(1), 0);
  EXPECT_EQ(DpiStepForPosition(9), 8);
  EXPECT_EQ(DpiStepForPosition(0), 0);
  EXPECT_EQ(DpiSliderPosition(0), 1);
  EXPECT_EQ(DpiSliderPosition(8), 9);
  EXPECT_EQ(DpiSliderPosition(200), 9);  // a step from a damaged profile stays on the slider
}

TEST(MousePageValues, UnknownReportRateIs1000Hz) {
  for (std::uint8_t code : {8, 4, 2, 1}) EXPECT_EQ(KnownReportRate(code), code);
  // Any code other than 8, 4, 2 or 1 is read as 1.
  for (std::uint8_t code : {0, 3, 16, 255}) EXPECT_EQ(KnownReportRate(code), 1);
}

TEST(MousePageValues, TypedNumbers) {
  // Text that is not a plain number, including a negative or zero value, gives 1. Larger values
  // clamp to 255, even ones too long for an integer.
  const std::pair<std::u16string, int> delays[] = {
      {u"0", 1}, {u"", 1}, {u"abc", 1}, {u"1", 1}, {u"20", 20}, {u"255", 255},
      {u"256", 255}, {u"300", 255}, {u"12a", 1}, {u"-5", 1}, {u"99999999999999999999", 255}};
  for (const auto& [text, delay] : delays) EXPECT_EQ(SmartKeyDelayFromText(text), delay);
}

}  // namespace
