#pragma once
// A real PipeWire server with its PulseAudio front (pipewire, wireplumber, pipewire-pulse) that a
// test starts for itself, in its own runtime folder and on its own session bus (WirePlumber
// needs one), with the same null sink "zt_sink" and null source "zt_source" as PulseServer. It
// is never the user's server: PULSE_SERVER points this process (and every process it starts) at
// it, so pactl and the driver talk to it.
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/private_bus.h"
#include "tests/support/pulse_server.h"

class PipeWireServer {
 public:
  PipeWireServer() = default;
  ~PipeWireServer() {
    // The PulseAudio front and the session manager first: they are clients of the server.
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
      QProcess& p = **it;
      if (p.state() == QProcess::NotRunning) continue;
      p.terminate();
      if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished(3000);
      }
    }
    processes_.clear();
    bus_.Stop();
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  PipeWireServer(const PipeWireServer&) = delete;
  PipeWireServer& operator=(const PipeWireServer&) = delete;

  // Starts the three programs and waits until the PulseAudio front answers and both null
  // devices are there; why not, when it cannot be had here.
  std::optional<std::string> Start() {
    char pattern[] = "/tmp/zpwXXXXXX";
    if (!::mkdtemp(pattern)) return "no temporary folder";
    root_ = pattern;
    for (const char* dir : {"home", "run"}) std::filesystem::create_directories(root_ / dir);
    std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
    if (auto why = bus_.Start()) return "no session bus for WirePlumber: " + *why;

    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("HOME", Path("home"));
    env_.insert("XDG_RUNTIME_DIR", Path("run"));
    env_.insert("XDG_CONFIG_HOME", Path("home/.config"));
    env_.insert("XDG_STATE_HOME", Path("home/.local/state"));
    env_.insert("XDG_DATA_HOME", Path("home/.local/share"));
    env_.insert(bus_.VariableName(), QString::fromStdString(bus_.Address()));
    env_.insert("DISABLE_RTKIT", "1");
    env_.insert("PIPEWIRE_LOG_LEVEL", "1");
    env_.insert("WIREPLUMBER_DEBUG", "1");
    env_.remove("PULSE_SERVER");
    env_.remove("DISPLAY");
    env_.remove("WAYLAND_DISPLAY");

    if (!Launch("pipewire")) return "pipewire cannot be started here (is it installed?)";
    if (!WaitFor([&] { return std::filesystem::exists(root_ / "run" / "pipewire-0"); }))
      return "pipewire did not come up: " + Output();
    if (!Launch("wireplumber")) return "wireplumber cannot be started here";
    if (!Launch("pipewire-pulse")) return "pipewire-pulse cannot be started here";
    ::setenv("PULSE_SERVER", Address().c_str(), 1);
    if (!WaitFor([] { return PulseServer::Pactl({"info"}).has_value(); }))
      return "pipewire-pulse did not answer: " + Output();
    if (!PulseServer::Pactl({"load-module", "module-null-sink", "sink_name=zt_sink"}) ||
        !PulseServer::Pactl({"load-module", "module-null-sink", "media.class=Audio/Source/Virtual",
                             "sink_name=zt_source", "channel_map=front-left,front-right"}))
      return "pipewire-pulse refused the null devices: " + Output();
    if (!WaitFor([] { return Has("sinks", "zt_sink") && Has("sources", "zt_source"); }))
      return "the null devices did not appear: " + Output();
    // WirePlumber chooses a default on its own; the tests start from the headset's sink.
    if (!WaitFor([] { return PulseServer::Pactl({"set-default-sink", "zt_sink"}).has_value(); }))
      return "no default sink could be set";
    return std::nullopt;
  }

  // What PULSE_SERVER holds for it.
  std::string Address() const { return "unix:" + (root_ / "run" / "pulse" / "native").string(); }

 private:
  QString Path(const char* relative) const {
    return QString::fromStdString((root_ / relative).string());
  }
  bool Launch(const QString& program) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env_);
    process->setProcessChannelMode(QProcess::MergedChannels);
    // They end with the test even when the test dies.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process->start(program, {});
    if (!process->waitForStarted(5000)) return false;
    processes_.push_back(std::move(process));
    return true;
  }
  // Checks `ready` every 50 ms for up to ten seconds, waiting on the processes meanwhile.
  template <typename Ready>
  bool WaitFor(Ready ready) {
    for (int i = 0; i < 200; ++i) {
      if (ready()) return true;
      if (processes_.empty() || processes_.back()->waitForFinished(50)) {
        for (auto& p : processes_)
          if (p->state() == QProcess::NotRunning) return false;
      }
    }
    return ready();
  }
  static bool Has(const char* what, const std::string& name) {
    auto text = PulseServer::Pactl({"list", "short", what});
    return text && text->find("\t" + name + "\t") != std::string::npos;
  }
  std::string Output() {
    std::string out;
    for (auto& p : processes_) out += p->readAll().toStdString();
    return out.substr(0, 2000);
  }

  std::filesystem::path root_;
  PrivateBus bus_;
  QProcessEnvironment env_;
  std::vector<std::unique_ptr<QProcess>> processes_;
};
