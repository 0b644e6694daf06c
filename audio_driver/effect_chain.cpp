#include "audio_driver/effect_chain.h"

#include <algorithm>
#include <cmath>

namespace audio_driver {

namespace {

// Curves that sound like their names on a headset: a cinema's deep low end and clear speech, a
// small tiled room's boomy low mids and bright reflections, a soft and warm living room, the
// hollow, mid-heavy sound of a narrow corridor, and a wide V for the surround preset.
constexpr std::array<EqualiserGains, kPresetCount> kPresets = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {6, 5, 4, 2, 0, -1, 0, 1, 2, 3, 3, 3, 3, 4, 3},
    {-2, 0, 2, 4, 5, 4, 2, 0, 1, 2, 4, 5, 4, 2, 0},
    {3, 3, 3, 2, 1, 0, 0, 0, -1, -1, -1, -2, -2, -3, -3},
    {-6, -5, -3, -1, 1, 3, 4, 4, 3, 1, -1, -2, -4, -6, -8},
    {5, 4, 3, 1, 0, -1, -2, -2, -1, 0, 2, 3, 4, 5, 4},
}};

}  // namespace

const EqualiserGains& PresetGains(int preset) {
  return kPresets[std::clamp(preset, 0, kPresetCount - 1)];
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
