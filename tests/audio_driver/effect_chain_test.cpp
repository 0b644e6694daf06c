// Which filter sinks the headset's effect settings call for.
#include "audio_driver/effect_chain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace audio_driver;

namespace {

TEST(EffectChain, EachSettingAddsItsLinkAndNothingElse) {
  EffectState flat;
  EXPECT_TRUE(PlanEffects(flat).Empty());

  EffectState presetWithoutEqualiser;  // the preset alone does nothing until request 48 says on
  presetWithoutEqualiser.preset = 1;
  EXPECT_TRUE(PlanEffects(presetWithoutEqualiser).Empty());

  EffectState defaultButOn;  // "DEFAULT" is flat even when switched on
  defaultButOn.equaliserOn = true;
  EXPECT_TRUE(PlanEffects(defaultButOn).Empty());

  EffectState theater;
  theater.equaliserOn = true;
  theater.preset = 1;
  EffectChain chain = PlanEffects(theater);
  ASSERT_TRUE(chain.equaliser);
  EXPECT_EQ(*chain.equaliser, PresetGains(1));
  EXPECT_FALSE(chain.surroundWidth);
  EXPECT_FALSE(chain.virtual71);

  EffectState surround;  // surround on keeps a link even at "DEFAULT"
  surround.surround = true;
  chain = PlanEffects(surround);
  EXPECT_EQ(chain.surroundWidth, kSurroundWidth);
  EXPECT_FALSE(chain.equaliser);
}

TEST(EffectChain, VirtualChannelVolumesFollowTheGainsInSinkOrderAndStayInRange) {
  EffectState effects;
  effects.gains = {1.0f, 0.5f, 1.7f, 0.0f, 0.1f, 0.2f, 9.0f, NAN};
  EXPECT_FALSE(PlanEffects(effects).virtual71);  // off: no 7.1 sink
  effects.virtual71 = 1;
  auto volumes = PlanEffects(effects).virtual71;
  ASSERT_TRUE(volumes);
  EXPECT_EQ(*volumes, (ChannelVolumes{1.0f, 0.5f, 1.7f, 0.0f, 0.1f, 0.2f, kMaxChannelVolume, 0.0f}));
}

TEST(EffectChain, PresetsDifferAndOnlyDefaultIsFlat) {
  std::set<EqualiserGains> distinct;
  for (int p = 0; p < kPresetCount; ++p) distinct.insert(PresetGains(p));
  EXPECT_EQ(distinct.size(), std::size_t(kPresetCount));
  EXPECT_EQ(PresetGains(0), EqualiserGains{});
  for (int p = 0; p < kPresetCount; ++p)
    for (float gain : PresetGains(p)) EXPECT_LE(std::abs(gain), 12.0f) << p;  // no clipping curve
}

}  // namespace
