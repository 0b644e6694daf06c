#pragma once
// What a listener would measure: a mix of sine tones to play, where the sound starts in a
// recording, and the level of one tone in it (a Hann-windowed Goertzel filter), so that what an
// equaliser does to each band can be read off in decibels.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>
#include <vector>

namespace tone_levels {

// Interleaved stereo samples, both channels the same: the sum of equal sines at `frequencies`.
inline std::vector<float> StereoToneMix(const std::vector<double>& frequencies, double amplitude,
                                        int rate, double seconds) {
  const std::size_t frames = std::size_t(rate * seconds);
  std::vector<float> out(2 * frames);
  for (std::size_t n = 0; n < frames; ++n) {
    double sample = 0;
    for (double f : frequencies) sample += amplitude * std::sin(2 * std::numbers::pi * f * n / rate);
    out[2 * n] = out[2 * n + 1] = float(sample);
  }
  return out;
}

// The first frame of the first 10 ms stretch of the left channel louder than `rms`.
inline std::optional<std::size_t> SoundStart(const std::vector<float>& stereo, int rate,
                                             double rms) {
  const std::size_t chunk = std::size_t(rate / 100);
  for (std::size_t start = 0; 2 * (start + chunk) <= stereo.size(); start += chunk) {
    double sum = 0;
    for (std::size_t n = start; n < start + chunk; ++n) sum += double(stereo[2 * n]) * stereo[2 * n];
    if (std::sqrt(sum / chunk) > rms) return start;
  }
  return std::nullopt;
}

// Whether the left channel's frames [first, first + count) sound without a gap: every 10 ms
// stretch within `toleranceDb` of the loudest one (a stream that ran dry drops out for a while).
inline bool Steady(const std::vector<float>& stereo, int rate, std::size_t first,
                   std::size_t count, double toleranceDb) {
  const std::size_t chunk = std::size_t(rate / 100);
  double lowest = 1e300, highest = 0;
  for (std::size_t start = first; start + chunk <= first + count; start += chunk) {
    double sum = 0;
    for (std::size_t n = start; n < start + chunk; ++n) sum += double(stereo[2 * n]) * stereo[2 * n];
    lowest = std::min(lowest, sum);
    highest = std::max(highest, sum);
  }
  return highest > 0 && 10 * std::log10(highest / std::max(lowest, 1e-30)) <= toleranceDb;
}

// The level (dB, relative to an arbitrary but fixed reference) of the tone at `frequency` in the
// left channel's frames [first, first + count).
inline double ToneLevelDb(const std::vector<float>& stereo, int rate, double frequency,
                          std::size_t first, std::size_t count) {
  const double w = 2 * std::numbers::pi * frequency / rate;
  const double coefficient = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (count - 1));
    const double s0 = hann * stereo[2 * (first + i)] + coefficient * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
  return 10 * std::log10(power + 1e-30);
}

}  // namespace tone_levels
