#pragma once
// The equaliser presets as gains of the multiband equaliser's bands: what the driver loads and
// what the equaliser page's pictures draw, so that each picture shows the curve the user hears.
#include <array>

namespace audio_driver {

// Band centres of the multiband equaliser (Hz): 50 (low shelf), 100, 156, 220, 311, 440, 622,
// 880, 1250, 1750, 2500, 3500, 5000, 10000, 20000.
inline constexpr int kEqualiserBands = 15;
using EqualiserGains = std::array<float, kEqualiserBands>;  // dB

inline constexpr int kPresetCount = 6;
// DEFAULT, THEATER, BATHROOM, LIVINGROOM, CORRIDOR, SURROUND. Curves that sound like their names
// on a headset: flat; a cinema's deep low end and clear speech; a small tiled room's boomy low
// mids and bright reflections; a soft and warm living room; the hollow, mid-heavy sound of a
// narrow corridor; and a wide V for the surround preset.
inline constexpr std::array<EqualiserGains, kPresetCount> kPresetGains = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {6, 5, 4, 2, 0, -1, 0, 1, 2, 3, 3, 3, 3, 4, 3},
    {-2, 0, 2, 4, 5, 4, 2, 0, 1, 2, 4, 5, 4, 2, 0},
    {3, 3, 3, 2, 1, 0, 0, 0, -1, -1, -1, -2, -2, -3, -3},
    {-6, -5, -3, -1, 1, 3, 4, 4, 3, 1, -1, -2, -4, -6, -8},
    {5, 4, 3, 1, 0, -1, -2, -2, -1, 0, 2, 3, 4, 5, 4},
}};
// The largest boost or cut of any preset (dB).
inline constexpr float kPresetRange = 8;

}  // namespace audio_driver
