#pragma once
// The audio driver's request catalogue: what each request code does to the headset's audio
// endpoints, its sound effects and its light controller, and which replies it sends back.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "audio_driver/audio_endpoint.h"
#include "sim/light_controller/light_controller.h"

namespace audio_driver {

// Request status: 0 success, anything else failure.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;

inline constexpr std::uint8_t kLightAddress = 0x32;

struct DriverReply {
  std::uint32_t code = 0;
  std::vector<std::uint8_t> data;
};

// Sound effects the driver keeps for the headset.
struct EffectState {
  bool equaliserOn = false;
  int preset = 0;
  std::int32_t request64 = 0;
  bool surround = false;
  std::int32_t virtual71 = 0;
  std::uint32_t virtualHeader = 0;  // the first field of request 97, not set by the program
  std::array<float, 8> gains{};
  std::array<float, 8> angles{};
};

class DriverCore {
 public:
  DriverCore(AudioEndpoint& audio, light::LightController& light, std::uint16_t vendorId,
             std::uint16_t productId);

  // Carries out one request; replies go to `replies` in the order they are to be sent.
  int Handle(std::uint32_t code, std::span<const std::uint8_t> payload,
             std::vector<DriverReply>& replies);

  const EffectState& Effects() const { return effects_; }
  // Called after a request changed the sound effects (equaliser, surround, virtual 7.1).
  std::function<void()> onEffectsChanged;

 private:
  int Carry(std::uint32_t code, std::span<const std::uint8_t> payload,
            std::vector<DriverReply>& replies);
  int LightWrite(std::span<const std::uint8_t> payload);
  int LightRead(std::span<const std::uint8_t> payload, std::vector<DriverReply>& replies);

  AudioEndpoint& audio_;
  light::LightController& light_;
  std::uint16_t vendorId_;
  std::uint16_t productId_;
  EffectState effects_;
};

}  // namespace audio_driver
