#pragma once
// The headset's audio endpoints as the driver controls them: output volume (master, left,
// right) and mute, microphone volume and mute. Levels run from 0 to 100; the master volume is
// the louder of the two channels, and setting it keeps the balance between them.
#include <optional>
#include <utility>

namespace audio_driver {

inline constexpr int kMaxLevel = 100;

class AudioEndpoint {
 public:
  virtual ~AudioEndpoint() = default;
  // False when the endpoint cannot be reached.
  virtual bool SetVolume(int master) = 0;
  virtual bool SetLeftRight(int left, int right) = 0;
  virtual bool SetMute(bool mute) = 0;
  virtual bool SetMicVolume(int level) = 0;
  virtual bool SetMicMute(bool mute) = 0;
  virtual std::optional<int> Volume() = 0;
  virtual std::optional<std::pair<int, int>> LeftRight() = 0;
  virtual std::optional<bool> Mute() = 0;
  virtual std::optional<int> MicVolume() = 0;
};

int ClampLevel(int level);
// Both channels scaled so that the louder one becomes `master`; equal channels when both are 0.
std::pair<int, int> ScaleToMaster(int left, int right, int master);

// The driver's own state, used when no sound server has the headset.
class OwnAudioState : public AudioEndpoint {
 public:
  bool SetVolume(int master) override;
  bool SetLeftRight(int left, int right) override;
  bool SetMute(bool mute) override;
  bool SetMicVolume(int level) override;
  bool SetMicMute(bool mute) override;
  std::optional<int> Volume() override;
  std::optional<std::pair<int, int>> LeftRight() override;
  std::optional<bool> Mute() override;
  std::optional<int> MicVolume() override;

  bool MicMute() const { return micMute_; }

 private:
  int left_ = 50;
  int right_ = 50;
  bool mute_ = false;
  int mic_ = 50;
  bool micMute_ = false;
};

}  // namespace audio_driver
