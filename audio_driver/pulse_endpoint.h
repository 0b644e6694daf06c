#pragma once
// The headset's sink and source on a PulseAudio or PipeWire (pipewire-pulse) sound server,
// reached through libpulse. Every call asks the server afresh, so a change made by another
// program (a desktop volume control) is what the next read returns.
#include <functional>
#include <memory>
#include <string>

#include "audio_driver/audio_endpoint.h"

struct pa_context;
struct pa_mainloop;
struct pa_operation;

namespace audio_driver {

struct PulseTarget {
  // Names of the sink and source; when empty they are found by the headset's USB identifiers
  // (the "device.vendor.id" and "device.product.id" properties).
  std::string sinkName;
  std::string sourceName;
  int vendorId = -1;
  int productId = -1;
};

class PulseEndpoint : public AudioEndpoint {
 public:
  // Connects to the server named by the environment (PULSE_SERVER or the user's default) and
  // finds the headset's sink. Null when no server answers within `timeoutMs` or the sink is not
  // there.
  static std::unique_ptr<PulseEndpoint> Open(const PulseTarget& target, int timeoutMs = 2000);
  ~PulseEndpoint() override;

  bool SetVolume(int master) override;
  bool SetLeftRight(int left, int right) override;
  bool SetMute(bool mute) override;
  bool SetMicVolume(int level) override;
  bool SetMicMute(bool mute) override;
  std::optional<int> Volume() override;
  std::optional<std::pair<int, int>> LeftRight() override;
  std::optional<bool> Mute() override;
  std::optional<int> MicVolume() override;

  const std::string& SinkName() const { return sink_; }
  const std::string& SourceName() const { return source_; }

  // The connection, for the sound effects that share it.
  pa_context* Context() const { return context_; }
  // Runs the main loop until the operation is done or the time is up.
  bool Finish(pa_operation* op);
  // Waits until `holds` is true, looking again on each server event of the kinds in `mask`
  // (pa_subscription_mask_t); false when it did not hold within the time. pipewire-pulse answers
  // a module load, a stream move and a new default before its graph follows.
  bool WaitUntil(const std::function<bool()>& holds, int mask);
  // Until the server lists a sink of that name: one that is not there yet can be neither the
  // default nor given volumes.
  bool WaitForSink(const std::string& name);

  struct Impl;

 private:
  explicit PulseEndpoint(int timeoutMs);
  bool Connect();
  bool FindEndpoints(const PulseTarget& target);

  pa_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  int timeoutMs_;
  std::string sink_;
  std::string source_;
};

}  // namespace audio_driver
