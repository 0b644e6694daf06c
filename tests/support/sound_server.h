#pragma once
// The sound server a headset test runs against, chosen by a test parameter: PulseAudio, or
// PipeWire with its PulseAudio front. Both start privately with the null sink "zt_sink" and the
// null source "zt_source", and point PULSE_SERVER at themselves.
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "tests/support/pipewire_server.h"
#include "tests/support/pulse_server.h"

enum class SoundServerKind { PulseAudio, PipeWire };

inline std::string SoundServerName(SoundServerKind kind) {
  return kind == SoundServerKind::PulseAudio ? "PulseAudio" : "PipeWire";
}
inline std::ostream& operator<<(std::ostream& out, SoundServerKind kind) {
  return out << SoundServerName(kind);
}

class SoundServer {
 public:
  explicit SoundServer(SoundServerKind kind) : kind_(kind) {}

  std::optional<std::string> Start() {
    if (kind_ == SoundServerKind::PulseAudio) {
      pulse_ = std::make_unique<PulseServer>();
      return pulse_->Start();
    }
    pipewire_ = std::make_unique<PipeWireServer>();
    return pipewire_->Start();
  }
  std::string Address() const { return pulse_ ? pulse_->Address() : pipewire_->Address(); }
  SoundServerKind Kind() const { return kind_; }

 private:
  SoundServerKind kind_;
  std::unique_ptr<PulseServer> pulse_;
  std::unique_ptr<PipeWireServer> pipewire_;
};
