// The lighting bytes of the mouse's settings block and the headset's light block, against
// hand-computed bytes.
#include "device/light_mode.h"

#include <gtest/gtest.h>

namespace device {
namespace {

TEST(LightMode, EachPartChangesOnlyItsBits) {
  struct Case {
    std::uint8_t before;
    int effect;  // -1: left as it is
    int random;  // -1: left as it is
    std::uint8_t after;
  };
  const Case cases[] = {
      {0x00, 2, -1, 0x02},   // breathing
      {0x80, 3, -1, 0x83},   // blink, random colours kept
      {0x84, -1, 0, 0x04},   // random off, fluid kept
      {0x03, -1, 1, 0x83},   // random on, blink kept
      {0x81, 0x85, -1, 0x85},  // an effect over seven bits is cut to them
      {0xFF, 0, 0, 0x00},
  };
  for (const Case& c : cases) {
    LightMode mode(c.before);
    if (c.effect >= 0) mode = mode.WithEffect(c.effect);
    if (c.random >= 0) mode = mode.WithRandom(c.random != 0);
    EXPECT_EQ(mode.Byte(), c.after) << int(c.before);
  }
  EXPECT_EQ(LightMode(4, true).Byte(), 0x84);
  EXPECT_EQ(LightMode(0x83).Effect(), 3);
  EXPECT_TRUE(LightMode(0x83).Random());
  EXPECT_FALSE(LightMode(0x7F).Random());
}

TEST(LightLevels, SpeedInTheLowNibbleBrightnessInTheHighOne) {
  struct Case {
    std::uint8_t before;
    int speed;       // -1: left as it is
    int brightness;  // -1: left as it is
    std::uint8_t after;
  };
  const Case cases[] = {
      {0x00, 3, -1, 0x03}, {0x31, -1, 2, 0x21}, {0x21, 1, -1, 0x21},
      {0x2F, 2, 3, 0x32},  {0x00, 0x12, -1, 0x02},  // cut to four bits, the other kept
  };
  for (const Case& c : cases) {
    LightLevels levels(c.before);
    if (c.speed >= 0) levels = levels.WithSpeed(c.speed);
    if (c.brightness >= 0) levels = levels.WithBrightness(c.brightness);
    EXPECT_EQ(levels.Byte(), c.after) << int(c.before);
  }
  EXPECT_EQ(LightLevels(0x32).Speed(), 2);
  EXPECT_EQ(LightLevels(0x32).Brightness(), 3);
}

}  // namespace
}  // namespace device
