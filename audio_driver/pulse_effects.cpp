#include "audio_driver/pulse_effects.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdio>

#include "audio_driver/pulse_endpoint.h"

namespace audio_driver {

namespace {

// Every sink we make starts with this, so that a later driver recognises leftovers.
constexpr char kSinkPrefix[] = "zentak_";

constexpr char kVirtual71Map[] =
    "front-left,front-right,front-center,lfe,side-left,side-right,rear-left,rear-right";

void OnSuccess(pa_context*, int success, void* userdata) {
  *static_cast<bool*>(userdata) = success != 0;
}

void OnIndex(pa_context*, std::uint32_t index, void* userdata) {
  *static_cast<std::uint32_t*>(userdata) = index;
}

// The multiband equaliser plays every band this much louder than its control asks (a property of
// its overlap-add, the same at every band, measured with tones at the band centres). It is taken
// off each band, so that what is heard is the preset's curve and a flat preset stays at the
// stream's own level.
constexpr double kEqualiserOwnGainDb = 2.8;

std::string Controls(const EqualiserGains& gains) {
  std::string text;
  char number[16];
  for (float gain : gains) {
    std::snprintf(number, sizeof number, "%s%.1f", text.empty() ? "" : ",",
                  double(gain) - kEqualiserOwnGainDb);
    text += number;
  }
  return text;
}

bool Contains(const std::vector<std::uint32_t>& list, std::uint32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

PulseEffects::PulseEffects(PulseEndpoint& server) : server_(server) {}

PulseEffects::~PulseEffects() { Remove(); }

std::string PulseEffects::Head() const {
  return links_.empty() ? server_.SinkName() : links_.front().sink;
}

void PulseEffects::RemoveStale() {
  std::vector<std::uint32_t> stale;
  auto onModule = [](pa_context*, const pa_module_info* info, int eol, void* userdata) {
    if (eol != 0 || !info || !info->argument) return;
    std::string argument = info->argument;
    if (argument.find(std::string("sink_name=") + kSinkPrefix) != std::string::npos)
      static_cast<std::vector<std::uint32_t>*>(userdata)->push_back(info->index);
  };
  server_.Finish(pa_context_get_module_info_list(server_.Context(), onModule, &stale));
  for (std::uint32_t module : stale) {
    bool ok = false;
    server_.Finish(pa_context_unload_module(server_.Context(), module, OnSuccess, &ok));
  }
}

bool PulseEffects::Load(const std::string& module, const std::string& arguments,
                        const std::string& sink, std::vector<Link>& into) {
  std::uint32_t index = PA_INVALID_INDEX;
  if (!server_.Finish(pa_context_load_module(server_.Context(), module.c_str(), arguments.c_str(),
                                             OnIndex, &index)) ||
      index == PA_INVALID_INDEX)
    return false;
  into.insert(into.begin(), Link{index, sink});
  // Streams, volumes and the default go to the sink only once the server lists it.
  return server_.WaitForSink(sink);
}

bool PulseEffects::SetChannelVolumes(const std::string& sink, const ChannelVolumes& volumes) {
  pa_cvolume volume;
  pa_cvolume_init(&volume);
  volume.channels = std::uint8_t(volumes.size());
  for (std::size_t c = 0; c < volumes.size(); ++c)
    volume.values[c] = pa_sw_volume_from_linear(double(volumes[c]));
  bool ok = false;
  return server_.Finish(pa_context_set_sink_volume_by_name(server_.Context(), sink.c_str(),
                                                           &volume, OnSuccess, &ok)) &&
         ok;
}

bool PulseEffects::Apply(const EffectChain& chain) {
  // Moving a channel slider only changes the virtual 7.1 sink's volumes: no reload, no gap.
  if (chain.virtual71 && current_.virtual71 && chain.surroundWidth == current_.surroundWidth &&
      chain.equaliser == current_.equaliser && !links_.empty()) {
    if (*chain.virtual71 == *current_.virtual71) return problem_.empty();
    if (!SetChannelVolumes(links_.front().sink, *chain.virtual71)) {
      problem_ = "the virtual 7.1 channel levels could not be set";
      return false;
    }
    current_ = chain;
    return problem_.empty();
  }
  if (chain == current_ && problem_.empty()) return true;

  // The new chain is built before the old one goes, so the streams never fall onto a sink that
  // is not the headset's.
  problem_.clear();
  const std::string suffix = "_" + std::to_string(++generation_);
  std::vector<Link> fresh;
  std::string master = server_.SinkName();
  if (chain.equaliser) {
    const std::string sink = kSinkPrefix + std::string("equaliser") + suffix;
    if (Load("module-ladspa-sink",
             "sink_name=" + sink + " sink_master=" + master +
                 " sink_properties=device.description=Headset_Equaliser"
                 " plugin=mbeq_1197 label=mbeq control=" +
                 Controls(*chain.equaliser),
             sink, fresh))
      master = sink;
    else
      problem_ = "the equaliser needs the LADSPA plugin mbeq_1197 (swh-plugins)";
  }
  if (chain.surroundWidth) {
    const std::string sink = kSinkPrefix + std::string("surround") + suffix;
    if (Load("module-ladspa-sink",
             "sink_name=" + sink + " sink_master=" + master +
                 " sink_properties=device.description=Headset_Surround"
                 " channels=2 channel_map=front-left,front-right"
                 " plugin=matrix_spatialiser_1422 label=matrixSpatialiser control=" +
                 std::to_string(*chain.surroundWidth),
             sink, fresh))
      master = sink;
    else if (problem_.empty())
      problem_ = "surround needs the LADSPA plugin matrix_spatialiser_1422 (swh-plugins)";
  }
  if (chain.virtual71) {
    const std::string sink = kSinkPrefix + std::string("virtual71") + suffix;
    if (Load("module-remap-sink",
             "sink_name=" + sink + " master=" + master +
                 " sink_properties=device.description=Headset_Virtual_7.1"
                 " channels=8 channel_map=" +
                 kVirtual71Map + " remix=yes",
             sink, fresh) &&
        SetChannelVolumes(sink, *chain.virtual71))
      master = sink;
    else if (problem_.empty())
      problem_ = "virtual 7.1 could not be set up (module-remap-sink)";
  }

  std::vector<Link> old = std::move(links_);
  links_ = std::move(fresh);
  current_ = chain;
  std::vector<Link> ours = old;
  ours.insert(ours.end(), links_.begin(), links_.end());
  MoveStreams(old, ours, Head());
  FollowDefault(old, Head());
  Unload(old);
  return problem_.empty();
}

void PulseEffects::Remove() { Apply(EffectChain{}); }

void PulseEffects::MoveStreams(const std::vector<Link>& from, const std::vector<Link>& ours,
                               const std::string& to) {
  // Indices of the sinks whose streams move: the headset's and those of the old chain.
  std::vector<std::string> names{server_.SinkName()};
  for (const Link& link : from) names.push_back(link.sink);
  struct Sinks {
    const std::vector<std::string>* names;
    std::vector<std::uint32_t> indices;
  } sinks{&names, {}};
  auto onSink = [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
    auto* s = static_cast<Sinks*>(userdata);
    if (eol == 0 && info &&
        std::find(s->names->begin(), s->names->end(), info->name) != s->names->end())
      s->indices.push_back(info->index);
  };
  server_.Finish(pa_context_get_sink_info_list(server_.Context(), onSink, &sinks));

  // The filters' own streams into their masters belong to our modules and stay where they are.
  struct Streams {
    std::vector<std::uint32_t> sinks;
    std::vector<std::uint32_t> modules;
    std::vector<std::uint32_t> moving;
  } streams{sinks.indices, {}, {}};
  for (const Link& link : ours) streams.modules.push_back(link.module);
  auto onInput = [](pa_context*, const pa_sink_input_info* info, int eol, void* userdata) {
    auto* s = static_cast<Streams*>(userdata);
    if (eol == 0 && info && Contains(s->sinks, info->sink) &&
        !Contains(s->modules, info->owner_module))
      s->moving.push_back(info->index);
  };
  server_.Finish(pa_context_get_sink_input_info_list(server_.Context(), onInput, &streams));
  for (std::uint32_t input : streams.moving) {
    bool ok = false;
    server_.Finish(pa_context_move_sink_input_by_name(server_.Context(), input, to.c_str(),
                                                      OnSuccess, &ok));
  }
  if (streams.moving.empty()) return;
  // The old chain goes next: a stream still on it then would fall to whatever is the default.
  server_.WaitUntil(
      [&] {
        struct Arrival {
          std::string to;
          std::uint32_t toIndex = PA_INVALID_INDEX;
          const std::vector<std::uint32_t>* moving;
          bool all = true;
        } arrival{to, PA_INVALID_INDEX, &streams.moving, true};
        auto onTarget = [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
          if (eol == 0 && info) static_cast<Arrival*>(userdata)->toIndex = info->index;
        };
        server_.Finish(pa_context_get_sink_info_by_name(server_.Context(), to.c_str(), onTarget,
                                                        &arrival));
        auto onInput = [](pa_context*, const pa_sink_input_info* info, int eol, void* userdata) {
          auto* a = static_cast<Arrival*>(userdata);
          if (eol == 0 && info && Contains(*a->moving, info->index) && info->sink != a->toIndex)
            a->all = false;
        };
        server_.Finish(
            pa_context_get_sink_input_info_list(server_.Context(), onInput, &arrival));
        return arrival.toIndex != PA_INVALID_INDEX && arrival.all;
      },
      PA_SUBSCRIPTION_MASK_SINK_INPUT);
}

void PulseEffects::FollowDefault(const std::vector<Link>& old, const std::string& head) {
  std::string current;
  auto onServer = [](pa_context*, const pa_server_info* info, void* userdata) {
    if (info && info->default_sink_name)
      *static_cast<std::string*>(userdata) = info->default_sink_name;
  };
  if (!server_.Finish(pa_context_get_server_info(server_.Context(), onServer, &current))) return;
  const bool ourDefault = std::any_of(old.begin(), old.end(),
                                      [&](const Link& l) { return l.sink == current; });
  std::string target;
  if (current_.virtual71 && !links_.empty()) {
    // Virtual 7.1 takes the default in any case (games choose their channel count from it);
    // a default of the user's other than the headset comes back when it ends.
    if (current != server_.SinkName() && !ourDefault) restoreDefault_ = current;
    target = head;
  } else if (ourDefault || current == server_.SinkName()) {
    target = restoreDefault_.empty() ? head : restoreDefault_;
    restoreDefault_.clear();
  }
  if (target.empty() || target == current) return;
  bool ok = false;
  server_.Finish(pa_context_set_default_sink(server_.Context(), target.c_str(), OnSuccess, &ok));
  // Before the old chain goes, the server is to have taken the new default.
  server_.WaitUntil(
      [&] {
        std::string now;
        server_.Finish(pa_context_get_server_info(server_.Context(), onServer, &now));
        return now == target;
      },
      PA_SUBSCRIPTION_MASK_SERVER);
}

void PulseEffects::Unload(const std::vector<Link>& links) {
  // Head first: a filter whose master went would be unloaded by the server anyway.
  for (const Link& link : links) {
    bool ok = false;
    server_.Finish(pa_context_unload_module(server_.Context(), link.module, OnSuccess, &ok));
  }
}

}  // namespace audio_driver
