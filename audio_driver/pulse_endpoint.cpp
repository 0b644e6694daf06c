/*
 * Drives the headset's sink and source through libpulse with a private main loop that runs only
 * while a call waits, so every query and change returns synchronously within the timeout given to
 * Open. Open connects without autospawning a server and resolves the sink and source, either by
 * the given names or by the USB vendor and product properties, then checks that the sink exists.
 * Setters read the endpoint's current volume and channel map through Impl, change them and write
 * them back; getters turn the loudest channel into a level. Finish is the one place that waits on
 * a request, and WaitUntil adds server events as wake-ups for conditions that a request's answer
 * alone does not settle.
 */
#include "audio_driver/pulse_endpoint.h"

#include <pulse/pulseaudio.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace audio_driver {

namespace {

// Linear map from the driver's level range onto libpulse volumes after clamping: kMaxLevel gives
// PA_VOLUME_NORM (65536), and half of kMaxLevel gives 32768.
pa_volume_t LevelToVolume(int level) {
  return pa_volume_t(std::lround(double(ClampLevel(level)) * PA_VOLUME_NORM / kMaxLevel));
}

// Inverse of LevelToVolume, clamped so that volumes above PA_VOLUME_NORM still give a valid level.
int VolumeToLevel(pa_volume_t volume) {
  return ClampLevel(int(std::lround(double(volume) * kMaxLevel / PA_VOLUME_NORM)));
}

// A device's USB identifier property ("046d"), as a number; -1 when absent.
int UsbId(pa_proplist* props, const char* key) {
  // Empty text counts as absent as well.
  const char* text = pa_proplist_gets(props, key);
  if (!text || !*text) return -1;
  char* end = nullptr;
  // Base 16, so "046d" gives 0x46d, which is 1133; any trailing character makes the whole value
  // -1.
  long value = std::strtol(text, &end, 16);
  return (end && *end == 0) ? int(value) : -1;
}

// What the info callbacks copy out of one sink or source answer; found stays false when the server
// lists no such endpoint.
struct EndpointInfo {
  bool found = false;
  std::string name;
  pa_cvolume volume{};
  pa_channel_map map{};
  bool mute = false;
};

// Carries the wanted identifiers into a list callback, and the first matching name out of it.
struct Search {
  int vendorId;
  int productId;
  std::string found;
};

// Callers build a Search only when both identifiers are non-negative, so an absent property (-1)
// never matches.
bool Matches(pa_proplist* props, const Search& search) {
  return UsbId(props, "device.vendor.id") == search.vendorId &&
         UsbId(props, "device.product.id") == search.productId;
}

// Only an answered operation runs this, so callers start ok at false and a cancelled or failed
// request stays false.
void OnSuccess(pa_context*, int success, void* userdata) {
  *static_cast<bool*>(userdata) = success != 0;
}

}  // namespace

PulseEndpoint::PulseEndpoint(int timeoutMs) : timeoutMs_(timeoutMs) {}

// Also runs for an endpoint whose Connect failed partway, so each handle is checked before it is
// freed.
PulseEndpoint::~PulseEndpoint() {
  if (context_) {
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  if (loop_) pa_mainloop_free(loop_);
}

std::unique_ptr<PulseEndpoint> PulseEndpoint::Open(const PulseTarget& target, int timeoutMs) {
  std::unique_ptr<PulseEndpoint> endpoint(new PulseEndpoint(timeoutMs));
  // A failed step drops the half-built endpoint, and the destructor disconnects whatever was set
  // up.
  if (!endpoint->Connect() || !endpoint->FindEndpoints(target)) return nullptr;
  return endpoint;
}

bool PulseEndpoint::Connect() {
  loop_ = pa_mainloop_new();
  if (!loop_) return false;
  context_ = pa_context_new(pa_mainloop_get_api(loop_), "ProjectAudioDriver");
  if (!context_) return false;
  // Never start a server of our own: no server means the driver keeps its own state.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return false;
  // The whole handshake shares one deadline; each loop round blocks at most for the time left, in
  // microseconds as pa_mainloop_prepare expects.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
  for (;;) {
    pa_context_state_t state = pa_context_get_state(context_);
    if (state == PA_CONTEXT_READY) return true;
    // FAILED or TERMINATED means the server refused or went away, and no later state can become
    // READY.
    if (!PA_CONTEXT_IS_GOOD(state)) return false;
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (pa_mainloop_prepare(loop_, int(left.count())) < 0 || pa_mainloop_poll(loop_) < 0 ||
        pa_mainloop_dispatch(loop_) < 0)
      return false;
  }
}

// A null operation means the request could not even be sent, so it counts as a failure.
bool PulseEndpoint::Finish(pa_operation* op) {
  if (!op) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
  bool ok = true;
  while (pa_operation_get_state(op) == PA_OPERATION_RUNNING) {
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || pa_mainloop_prepare(loop_, int(left.count())) < 0 ||
        pa_mainloop_poll(loop_) < 0 || pa_mainloop_dispatch(loop_) < 0) {
      // On timeout or a loop error the operation is cancelled, so its callback cannot later write
      // into a caller's stack variable.
      pa_operation_cancel(op);
      ok = false;
      break;
    }
  }
  // True only when the server answered; the callback's own result is still for the caller to
  // check.
  ok = ok && pa_operation_get_state(op) == PA_OPERATION_DONE;
  pa_operation_unref(op);
  return ok;
}

bool PulseEndpoint::WaitUntil(const std::function<bool()>& holds, int mask) {
  // The cheap case: no subscription when the condition already holds.
  if (holds()) return true;
  // The events wake the loop; each one is a reason to look again.
  pa_context_set_subscribe_callback(
      context_, [](pa_context*, pa_subscription_event_type_t, std::uint32_t, void*) {}, nullptr);
  Finish(pa_context_subscribe(context_, pa_subscription_mask_t(mask), nullptr, nullptr));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
  // Checked again after subscribing, since an event that came before the subscription would never
  // wake the loop.
  bool held = holds();
  while (!held) {
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || pa_mainloop_prepare(loop_, int(left.count())) < 0 ||
        pa_mainloop_poll(loop_) < 0 || pa_mainloop_dispatch(loop_) < 0)
      break;
    // holds() itself runs Finish, which dispatches further events, so each look also drains what
    // arrived meanwhile.
    held = holds();
  }
  // Unsubscribes and clears the callback, so later Finish calls are not woken by events nobody
  // waits for.
  Finish(pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_NULL, nullptr, nullptr));
  pa_context_set_subscribe_callback(context_, nullptr, nullptr);
  return held;
}

bool PulseEndpoint::WaitForSink(const std::string& name) {
  return WaitUntil(
      [&] {
        bool found = false;
        auto onSink = [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
          if (eol == 0 && info) *static_cast<bool*>(userdata) = true;
        };
        Finish(pa_context_get_sink_info_by_name(context_, name.c_str(), onSink, &found));
        return found;
      },
      PA_SUBSCRIPTION_MASK_SINK);
}

// An explicit name wins over the USB search; with neither a name nor both identifiers, the name
// stays empty.
bool PulseEndpoint::FindEndpoints(const PulseTarget& target) {
  Search search{target.vendorId, target.productId, {}};
  if (!target.sinkName.empty()) {
    sink_ = target.sinkName;
  } else if (target.vendorId >= 0 && target.productId >= 0) {
    auto onSink = [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
      auto* s = static_cast<Search*>(userdata);
      // The first match wins, so a second device with the same identifiers is ignored.
      if (eol == 0 && info && s->found.empty() && Matches(info->proplist, *s)) s->found = info->name;
    };
    // A failed sink listing fails Open, while a failed source listing below only leaves the source
    // empty, and the mic calls then return false.
    if (!Finish(pa_context_get_sink_info_list(context_, onSink, &search))) return false;
    sink_ = search.found;
  }
  if (!target.sourceName.empty()) {
    source_ = target.sourceName;
  } else if (target.vendorId >= 0 && target.productId >= 0) {
    search.found.clear();
    auto onSource = [](pa_context*, const pa_source_info* info, int eol, void* userdata) {
      auto* s = static_cast<Search*>(userdata);
      // A sink's monitor carries the sink's properties but is no microphone.
      if (eol == 0 && info && s->found.empty() && info->monitor_of_sink == PA_INVALID_INDEX &&
          Matches(info->proplist, *s))
        s->found = info->name;
    };
    Finish(pa_context_get_source_info_list(context_, onSource, &search));
    source_ = search.found;
  }
  // Without a sink there is nothing to drive, whereas a missing source is allowed.
  if (sink_.empty()) return false;
  // The sink must exist now.
  EndpointInfo info;
  auto onInfo = [](pa_context*, const pa_sink_info* i, int eol, void* userdata) {
    if (eol == 0 && i) static_cast<EndpointInfo*>(userdata)->found = true;
  };
  // Even a sink named by the caller must be listed by the server now.
  return Finish(pa_context_get_sink_info_by_name(context_, sink_.c_str(), onInfo, &info)) &&
         info.found;
}

namespace {

// The answer for the sink (pa_sink_info) or the source (pa_source_info): both carry the same
// volume, channel map and mute fields.
template <typename PaInfo>
void OnEndpointInfo(pa_context*, const PaInfo* i, int eol, void* userdata) {
  // A nonzero eol marks the end of the list or an error, and neither carries an info.
  if (eol != 0 || !i) return;
  auto* info = static_cast<EndpointInfo*>(userdata);
  info->found = true;
  info->volume = i->volume;
  info->map = i->channel_map;
  info->mute = i->mute != 0;
}

}  // namespace

// Static helpers with access to the endpoint's private members; each call queries the server again
// and keeps no cache.
struct PulseEndpoint::Impl {
  static std::optional<EndpointInfo> Sink(PulseEndpoint& e) {
    EndpointInfo info;
    if (!e.Finish(pa_context_get_sink_info_by_name(e.context_, e.sink_.c_str(), 
                                                   OnEndpointInfo<pa_sink_info>, &info)) ||
        !info.found)
      return std::nullopt;
    return info;
  }
  static std::optional<EndpointInfo> Source(PulseEndpoint& e) {
    // No source was found, so the server is not asked.
    if (e.source_.empty()) return std::nullopt;
    EndpointInfo info;
    if (!e.Finish(pa_context_get_source_info_by_name(e.context_, e.source_.c_str(), 
                                                     OnEndpointInfo<pa_source_info>, &info)) ||
        !info.found)
      return std::nullopt;
    return info;
  }
  static bool SetSinkVolume(PulseEndpoint& e, const pa_cvolume& volume) {
    bool ok = false;
    return e.Finish(pa_context_set_sink_volume_by_name(e.context_, e.sink_.c_str(), &volume,
                                                       OnSuccess, &ok)) &&
           ok;
  }
};

bool PulseEndpoint::SetVolume(int master) {
  auto info = Impl::Sink(*this);
  if (!info) return false;
  pa_cvolume volume = info->volume;
  // Scales so that the loudest channel takes the new master volume while the ratios between
  // channels stay: channels at 0.5 and 1.0 of NORM set to half become 0.25 and 0.5.
  pa_cvolume_scale(&volume, LevelToVolume(master));
  return Impl::SetSinkVolume(*this, volume);
}

bool PulseEndpoint::SetLeftRight(int left, int right) {
  auto info = Impl::Sink(*this);
  if (!info) return false;
  pa_cvolume volume = info->volume;
  // Fails when the map lacks either position; channels other than front left and right keep their
  // volume.
  if (!pa_cvolume_set_position(&volume, &info->map, PA_CHANNEL_POSITION_FRONT_LEFT,
                               LevelToVolume(left)) ||
      !pa_cvolume_set_position(&volume, &info->map, PA_CHANNEL_POSITION_FRONT_RIGHT,
                               LevelToVolume(right))) {
    // No left and right channels (a mono sink): the louder side sets the one volume.
    pa_cvolume_set(&volume, volume.channels, LevelToVolume(std::max(left, right)));
  }
  return Impl::SetSinkVolume(*this, volume);
}

bool PulseEndpoint::SetMute(bool mute) {
  bool ok = false;
  return Finish(pa_context_set_sink_mute_by_name(context_, sink_.c_str(), mute, OnSuccess, &ok)) &&
         ok;
}

bool PulseEndpoint::SetMicVolume(int level) {
  auto info = Impl::Source(*this);
  if (!info) return false;
  pa_cvolume volume = info->volume;
  // Every channel gets the same level, so any balance between mic channels is lost.
  pa_cvolume_set(&volume, volume.channels, LevelToVolume(level));
  bool ok = false;
  return Finish(pa_context_set_source_volume_by_name(context_, source_.c_str(), &volume,
                                                     OnSuccess, &ok)) &&
         ok;
}

bool PulseEndpoint::SetMicMute(bool mute) {
  if (source_.empty()) return false;
  bool ok = false;
  return Finish(pa_context_set_source_mute_by_name(context_, source_.c_str(), mute, OnSuccess,
                                                   &ok)) &&
         ok;
}

std::optional<int> PulseEndpoint::Volume() {
  auto info = Impl::Sink(*this);
  if (!info) return std::nullopt;
  // The loudest channel stands for the whole sink, matching how SetVolume scales.
  return VolumeToLevel(pa_cvolume_max(&info->volume));
}

std::optional<std::pair<int, int>> PulseEndpoint::LeftRight() {
  auto info = Impl::Sink(*this);
  if (!info) return std::nullopt;
  if (!pa_channel_map_has_position(&info->map, PA_CHANNEL_POSITION_FRONT_LEFT) ||
      !pa_channel_map_has_position(&info->map, PA_CHANNEL_POSITION_FRONT_RIGHT)) {
    // Without both front positions, the sides both report the loudest channel, which mirrors the
    // mono fallback in SetLeftRight.
    int level = VolumeToLevel(pa_cvolume_max(&info->volume));
    return std::pair{level, level};
  }
  return std::pair{
      VolumeToLevel(pa_cvolume_get_position(&info->volume, &info->map,
                                            PA_CHANNEL_POSITION_FRONT_LEFT)),
      VolumeToLevel(pa_cvolume_get_position(&info->volume, &info->map,
                                            PA_CHANNEL_POSITION_FRONT_RIGHT))};
}

std::optional<bool> PulseEndpoint::Mute() {
  auto info = Impl::Sink(*this);
  if (!info) return std::nullopt;
  return info->mute;
}

std::optional<int> PulseEndpoint::MicVolume() {
  auto info = Impl::Source(*this);
  if (!info) return std::nullopt;
  return VolumeToLevel(pa_cvolume_max(&info->volume));
}

}  // namespace audio_driver
