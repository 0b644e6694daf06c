#pragma once
// The headset's sound effects made audible on a PulseAudio or PipeWire (pipewire-pulse) server:
// the equaliser and the surround widener as LADSPA filter sinks (the swh-plugins multiband EQ
// and matrix spatialiser), virtual 7.1 as an eight-channel sink remixed onto the headset. The
// headset's streams follow the chain's head, and so does the default sink while the headset (or
// our chain) is the default. Every module we load is ours to unload: on every change, on
// Remove() and when this object goes; a driver that was killed leaves modules that the next one
// removes at start (RemoveStale). When the headset's sink goes, the server unloads the filters
// that hang on it by itself.
#include <cstdint>
#include <string>
#include <vector>

#include "audio_driver/effect_chain.h"

namespace audio_driver {

class PulseEndpoint;

class PulseEffects {
 public:
  explicit PulseEffects(PulseEndpoint& server);
  ~PulseEffects();
  PulseEffects(const PulseEffects&) = delete;
  PulseEffects& operator=(const PulseEffects&) = delete;

  // Unloads the filter sinks of an earlier driver that could not clean up after itself.
  void RemoveStale();
  // Makes the chain real. False when some link could not be made (no such plugin, server
  // gone); the links that could be made are in place, and Problem() says what failed.
  bool Apply(const EffectChain& chain);
  // Everything back on the headset's sink; our modules unloaded.
  void Remove();

  const std::string& Problem() const { return problem_; }
  // The sink the headset's streams play into now (the headset's own sink without effects).
  std::string Head() const;

 private:
  struct Link {
    std::uint32_t module;
    std::string sink;
  };
  bool Load(const std::string& module, const std::string& arguments, const std::string& sink,
            std::vector<Link>& into);
  bool SetChannelVolumes(const std::string& sink, const ChannelVolumes& volumes);
  void MoveStreams(const std::vector<Link>& from, const std::vector<Link>& ours,
                   const std::string& to);
  void FollowDefault(const std::vector<Link>& old, const std::string& head);
  void Unload(const std::vector<Link>& links);

  PulseEndpoint& server_;
  std::vector<Link> links_;  // head first
  EffectChain current_;
  int generation_ = 0;
  std::string problem_;
  std::string restoreDefault_;  // the user's default sink that virtual 7.1 took over
};

}  // namespace audio_driver
