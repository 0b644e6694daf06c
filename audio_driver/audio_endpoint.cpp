/*
 * Implements level clamping, scaling that keeps the balance between channels, and the driver's
 * in-memory endpoint. That endpoint's setters always succeed and its getters always return a
 * value.
 */
#include "audio_driver/audio_endpoint.h"

#include <algorithm>
#include <tuple>

namespace audio_driver {

int ClampLevel(int level) { return std::clamp(level, 0, kMaxLevel); }

std::pair<int, int> ScaleToMaster(int left, int right, int master) {
  master = ClampLevel(master);
  int loudest = std::max(left, right);
  // With both channels at 0 or below there is no ratio to keep, so both channels take the master
  // level.
  if (loudest <= 0) return {master, master};
  // Uses rounded division, widened to long for the product. For example, left 40, right 80, master
  // 50: loudest is 80, left = (2000+40)/80 = 25, right = (4000+40)/80 = 50.
  auto scale = [&](int v) { return int((long(v) * master + loudest / 2) / loudest); };
  return {scale(left), scale(right)};
}

bool OwnAudioState::SetVolume(int master) {
  // The stored channels are always clamped, so the scaled result stays within 0..master.
  std::tie(left_, right_) = ScaleToMaster(left_, right_, master);
  return true;
}

bool OwnAudioState::SetLeftRight(int left, int right) {
  left_ = ClampLevel(left);
  right_ = ClampLevel(right);
  return true;
}

bool OwnAudioState::SetMute(bool mute) {
  mute_ = mute;
  return true;
}

bool OwnAudioState::SetMicVolume(int level) {
  mic_ = ClampLevel(level);
  return true;
}

bool OwnAudioState::SetMicMute(bool mute) {
  micMute_ = mute;
  return true;
}

// Not stored: it is derived each time as the louder channel.
std::optional<int> OwnAudioState::Volume() { return std::max(left_, right_); }
std::optional<std::pair<int, int>> OwnAudioState::LeftRight() {
  return std::pair{left_, right_};
}
std::optional<bool> OwnAudioState::Mute() { return mute_; }
std::optional<int> OwnAudioState::MicVolume() { return mic_; }

}  // namespace audio_driver
