#include "audio_driver/effect_chain.h"

#include <algorithm>
#include <cmath>

namespace audio_driver {

const EqualiserGains& PresetGains(int preset) {
  return kPresetGains[std::clamp(preset, 0, kPresetCount - 1)];
}

EffectChain PlanEffects(const EffectState& effects) {
  EffectChain chain;
  if (effects.virtual71 != 0) {
    ChannelVolumes volumes;
    for (int c = 0; c < 8; ++c) {
      // The request's gains arrive in the order L, R, C, Sub, Ls, Rs, Lb, Rb: the sink's order.
      float gain = effects.gains[c];
      volumes[c] = std::isfinite(gain) ? std::clamp(gain, 0.0f, kMaxChannelVolume) : 0.0f;
    }
    chain.virtual71 = volumes;
  }
  if (effects.surround) chain.surroundWidth = kSurroundWidth;
  if (effects.equaliserOn && effects.preset > 0 && effects.preset < kPresetCount)
    chain.equaliser = PresetGains(effects.preset);
  return chain;
}

}  // namespace audio_driver
