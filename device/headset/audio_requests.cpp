/*
 * Builds byte payloads for driver requests: single values as four bytes through bytes::PutU32, and
 * the virtual 7.1 payload as floats copied in the machine's own byte layout.
 */
#include "device/headset/audio_requests.h"

#include <cstring>
#include <numbers>

#include "common/bytes.h"

namespace headset {

std::array<std::uint8_t, 4> Value32(std::uint32_t value) {
  std::array<std::uint8_t, 4> out;
  bytes::PutU32(out.data(), value);
  return out;
}

std::vector<std::uint8_t> VirtualSurroundPayload(const std::uint8_t (&levels)[kChannelCount]) {
  constexpr double pi = std::numbers::pi;
  struct Placement {
    Channel channel;
    double angle;
  };
  static constexpr Placement kOrder[kChannelCount] = {
      {kL, 3 * pi / 4}, {kR, pi / 4},      {kC, pi / 2},       {kSub, pi / 2},
      {kLs, pi},        {kRs, 0},          {kLb, 5 * pi / 4},  {kRb, 7 * pi / 4}};
  // 4 zero bytes, then gains at offset 4, then angles at offset 4 + 4 * kChannelCount; with eight
  // channels that is 68 bytes.
  std::vector<std::uint8_t> out(4 + 2 * 4 * kChannelCount, 0);
  for (int i = 0; i < kChannelCount; ++i) {
    // Levels are indexed by channel but written in kOrder's order; level 10 gives gain 1.0.
    const float gain = float(levels[kOrder[i].channel] * 0.1);
    const float angle = float(kOrder[i].angle);
    std::memcpy(&out[4 + 4 * i], &gain, 4);
    std::memcpy(&out[4 + 4 * kChannelCount + 4 * i], &angle, 4);
  }
  return out;
}

}  // namespace headset
