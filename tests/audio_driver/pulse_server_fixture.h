#pragma once
// A real PulseAudio server that a test starts for itself, in its own folders, with a null sink
// "zt_sink" and a null source "zt_source"; pactl runs against it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "audio_driver/driver_core.h"
#include "common/bytes.h"

namespace audio_driver {

class PulseServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "pulse_endpoint_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  void SetUp() override {
    char pattern[] = "/tmp/zpXXXXXX";
    root_ = ::mkdtemp(pattern);
    std::filesystem::create_directories(root_ / "home");
    std::filesystem::create_directories(root_ / "run");
    std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
    socket_ = root_ / "run" / "pulse.sock";
    // A server of our own, in its own folders, never the user's; it must not leave when idle.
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
    if (!server_.waitForStarted(5000)) GTEST_SKIP() << "pulseaudio cannot be started here";
    ::setenv("PULSE_SERVER", ("unix:" + socket_.string()).c_str(), 1);
    for (int i = 0; i < 100 && !Pactl({"info"}).has_value(); ++i) server_.waitForFinished(50);
    if (!Pactl({"info"}))
      GTEST_SKIP() << "pulseaudio did not come up: " << server_.readAll().toStdString();
  }

  void TearDown() override {
    if (server_.state() != QProcess::NotRunning) {
      server_.kill();
      server_.waitForFinished(5000);
    }
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Runs pactl against our server; its output, or nothing when it fails.
  std::optional<std::string> Pactl(const QStringList& args) {
    QProcess pactl;
    pactl.start("pactl", args);
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0) return std::nullopt;
    return pactl.readAllStandardOutput().toStdString();
  }
  // The percentages pactl shows for a volume, channel by channel.
  std::vector<int> Percentages(const std::string& text) {
    std::vector<int> out;
    QRegularExpression re("(\\d+)%");
    auto it = re.globalMatch(QString::fromStdString(text));
    while (it.hasNext()) out.push_back(it.next().captured(1).toInt());
    return out;
  }

  int Request(DriverCore& core, std::uint32_t code, std::vector<std::uint32_t> values = {}) {
    std::vector<std::uint8_t> payload(4 * values.size());
    for (std::size_t i = 0; i < values.size(); ++i) bytes::PutU32(&payload[4 * i], values[i]);
    replies.clear();
    return core.Handle(code, payload, replies);
  }
  std::int32_t Reply(int index) { return bytes::GetI32(&replies.at(0).data.at(4 * index)); }

  std::filesystem::path root_;
  std::filesystem::path socket_;
  QProcess server_;
  std::vector<DriverReply> replies;
};

}  // namespace audio_driver
