// ProjectAudioDriver: the reference audio driver process. It owns the headset's audio endpoints
// (on the sound server when one has the headset, otherwise as its own state) and fronts its light
// controller, answering the program's requests over the link. Started with the word "Destroy"
// it ends the running driver instead.
#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "audio_driver/driver_core.h"
#include "audio_driver/driver_server.h"
#include "audio_driver/driver_settings.h"
#include "audio_driver/effect_chain.h"
#include "audio_driver/pulse_effects.h"
#include "audio_driver/pulse_endpoint.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "platform/runtime_dir.h"
#include "platform/termination_signals.h"
#include "sim/light_controller/emulated_light_controller.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  auto runtimeDir = platform::PrivateRuntimeDir();
  if (!runtimeDir) {
    std::fprintf(stderr, "ProjectAudioDriver: no private runtime folder\n");
    return 1;
  }
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "Destroy") == 0)
      return audio_driver::DestroyRunningDriver(*runtimeDir, 5000) ? 0 : 1;

  paths::InitFromEnvironment();
  audio_driver::DriverSettings settings;
  try {
    settings = audio_driver::ReadDriverSettings();
  } catch (const ini::ConversionError& e) {
    std::fprintf(stderr, "ProjectAudioDriver: %s\n", e.what());
    return 1;
  }

  audio_driver::PulseTarget target{settings.sinkName, settings.sourceName, settings.vendorId,
                                   settings.productId};
  std::unique_ptr<audio_driver::PulseEndpoint> pulse = audio_driver::PulseEndpoint::Open(target);
  std::unique_ptr<audio_driver::AudioEndpoint> ownState;
  if (!pulse) ownState = std::make_unique<audio_driver::OwnAudioState>();
  audio_driver::AudioEndpoint& audio = pulse ? *pulse : *ownState;
  std::unique_ptr<audio_driver::PulseEffects> effects;
  if (pulse) {
    effects = std::make_unique<audio_driver::PulseEffects>(*pulse);
    effects->RemoveStale();
  }

  light::EmulatedLightSettings lightSettings;
  lightSettings.identification = settings.lightId;
  lightSettings.version = settings.lightVersion;
  light::EmulatedLightController lightController(lightSettings);

  audio_driver::DriverCore core(audio, lightController, settings.vendorId, settings.productId);

  // The program sends its effect requests in bursts (a whole profile at once): the chain is
  // rebuilt once the burst is over, not once per request.
  QTimer effectsDue;
  effectsDue.setSingleShot(true);
  effectsDue.setInterval(30);
  std::string reported;  // what we could not do, said once on stderr
  QObject::connect(&effectsDue, &QTimer::timeout, [&] {
    std::string problem;
    if (!effects)
      problem = "no sound server has the headset; equaliser, surround and virtual 7.1 are kept "
                "but not heard";
    else if (!effects->Apply(audio_driver::PlanEffects(core.Effects())))
      problem = effects->Problem();
    if (!problem.empty() && problem != reported)
      std::fprintf(stderr, "ProjectAudioDriver: %s\n", problem.c_str());
    reported = problem;
  });
  core.onEffectsChanged = [&] { effectsDue.start(); };
  audio_driver::DriverServer server(core, *runtimeDir);
  if (!server.Start()) return 0;  // another driver serves already
  server.onQuit = [&] {
    server.Stop();
    app.quit();
  };
  platform::WatchTerminationSignals([&] { app.quit(); });
  server.Announce();
  // Nobody can reach a driver whose socket is gone: end then instead of lingering. The folder is
  // watched through inotify, so an idle driver never wakes up to look.
  QFileSystemWatcher watch({QString::fromStdString(runtimeDir->string())});
  const auto endWhenUnreachable = [&] {
    if (!server.StillReachable()) app.quit();
  };
  QObject::connect(&watch, &QFileSystemWatcher::directoryChanged, endWhenUnreachable);
  QTimer::singleShot(0, &app, endWhenUnreachable);  // gone before the watch began
  int result = app.exec();
  // Our filter sinks go with us: the user's sound is back on the headset's own sink.
  effects.reset();
  server.Stop();
  return result;
}
