#pragma once
// A real PulseAudio server that a test starts for itself, in its own folders, with a null sink
// "zt_sink" and a null source "zt_source". It is never the user's server: PULSE_SERVER points
// this process (and every process it starts) at it, so pactl and the driver talk to it.
#include <stdlib.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class PulseServer {
 public:
  PulseServer() = default;
  ~PulseServer() {
    if (server_.state() != QProcess::NotRunning) {
      server_.kill();
      server_.waitForFinished(5000);
    }
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  PulseServer(const PulseServer&) = delete;
  PulseServer& operator=(const PulseServer&) = delete;

  // Starts the server and waits until it answers; why not, when it cannot be had here.
  std::optional<std::string> Start() {
    char pattern[] = "/tmp/zpXXXXXX";
    root_ = ::mkdtemp(pattern);
    std::filesystem::create_directories(root_ / "home");
    std::filesystem::create_directories(root_ / "run");
    std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
    socket_ = root_ / "run" / "pulse.sock";
    // It must not leave when idle.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString((root_ / "home").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((root_ / "run").string()));
    env.remove("PULSE_SERVER");
    server_.setProcessEnvironment(env);
    server_.setProgram("pulseaudio");
    server_.setArguments({"--daemonize=no", "-n", "--system=false", "--exit-idle-time=-1",
                          "--disable-shm=yes", "--use-pid-file=no", "--log-target=stderr",
                          QString::fromStdString("--load=module-native-protocol-unix socket=" +
                                                 socket_.string() + " auth-anonymous=1"),
                          "--load=module-null-sink sink_name=zt_sink",
                          "--load=module-null-source source_name=zt_source"});
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start();
    if (!server_.waitForStarted(5000)) return "pulseaudio cannot be started here";
    ::setenv("PULSE_SERVER", Address().c_str(), 1);
    for (int i = 0; i < 100 && !Pactl({"info"}).has_value(); ++i) server_.waitForFinished(50);
    if (!Pactl({"info"})) return "pulseaudio did not come up: " + server_.readAll().toStdString();
    return std::nullopt;
  }

  // What PULSE_SERVER holds for it.
  std::string Address() const { return "unix:" + socket_.string(); }

  // Runs pactl against the server; its output, or nothing when it fails.
  static std::optional<std::string> Pactl(const QStringList& args) {
    QProcess pactl;
    pactl.start("pactl", args);
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0) return std::nullopt;
    return pactl.readAllStandardOutput().toStdString();
  }
  // The percentages pactl shows for a volume, channel by channel.
  static std::vector<int> Percentages(const std::string& text) {
    std::vector<int> out;
    QRegularExpression re("(\\d+)%");
    auto it = re.globalMatch(QString::fromStdString(text));
    while (it.hasNext()) out.push_back(it.next().captured(1).toInt());
    return out;
  }

 private:
  std::filesystem::path root_;
  std::filesystem::path socket_;
  QProcess server_;
};
