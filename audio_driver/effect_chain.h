#pragma once
// What the headset's sound effects become on a sound server: a chain of filter sinks in front of
// the headset's sink. From the stream's side: virtual 7.1 (eight channels remixed onto the
// headset), then the surround widener, then the equaliser, then the headset itself. A link is
// present only while its effect does something, so "DEFAULT" without surround and virtual 7.1
// off leave the headset's sound untouched.
#include <array>
#include <optional>

#include "audio_driver/driver_core.h"
#include "audio_driver/equaliser_presets.h"

namespace audio_driver {

// A preset's gains; presets outside the table count as the nearest one.
const EqualiserGains& PresetGains(int preset);

// Stereo width of the widener while surround is on (the plugin's scale: 0 keeps the image).
inline constexpr int kSurroundWidth = 160;

// Linear channel volumes of the virtual 7.1 sink, in the order of its channel map: front left,
// front right, centre, LFE, side left, side right, rear left, rear right.
using ChannelVolumes = std::array<float, 8>;
// The largest channel volume (a level of 17 asks for 1.7; more would only clip).
inline constexpr float kMaxChannelVolume = 2.0f;

struct EffectChain {
  std::optional<ChannelVolumes> virtual71;
  std::optional<int> surroundWidth;
  std::optional<EqualiserGains> equaliser;

  bool Empty() const { return !virtual71 && !surroundWidth && !equaliser; }
  bool operator==(const EffectChain&) const = default;
};

EffectChain PlanEffects(const EffectState& effects);

}  // namespace audio_driver
