#pragma once
// Test surroundings for the audio driver link: a short private runtime folder (socket paths must
// stay short), the program's folders, and the reference driver run as a child process that the
// test ends by its process id.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/detached_processes.h"

class LinkSandbox {
 public:
  LinkSandbox() {
    char pattern[] = "/tmp/zlXXXXXX";
    root_ = ::mkdtemp(pattern);
    runtime_ = root_ / "zentak";
    std::filesystem::create_directory(runtime_);
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);
    std::filesystem::create_directories(root_ / "data");
    std::filesystem::create_directories(root_ / "res");
    // The driver and everything it starts see these folders, and never the user's sound server.
    ::setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
    ::setenv("ZENTAK_DATA_ROOT", (root_ / "data").c_str(), 1);
    ::setenv("ZENTAK_RESOURCE_ROOT", (root_ / "res").c_str(), 1);
    ::setenv("PULSE_SERVER", (root_ / "no-sound-server").c_str(), 1);
    WriteDriverSettings("");
  }
  ~LinkSandbox() {
    StopDriver();
    // A driver started detached (by a link, by a program) goes before its folders do.
    testing_support::WaitForDetachedProcesses(root_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  const std::filesystem::path& Root() const { return root_; }
  const std::filesystem::path& RuntimeDir() const { return runtime_; }
  static std::filesystem::path BinDir() {
    const char* dir = std::getenv("ZENTAK_BIN_DIR");
    return dir ? dir : "";
  }
  static std::filesystem::path DriverProgram() { return BinDir() / "ProjectAudioDriver"; }

  static void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  // The driver's settings; `extra` lines are appended to the section.
  void WriteDriverSettings(const std::string& extra) {
    std::ofstream(root_ / "data" / "audio_driver.ini")
        << "[Setting]\nVID=1209\nPID=5A50\nLightCtrlId=5A50\nLightCtrlVersion=0123\n"
        << extra;
  }

  // Starts the driver as our child; false when it does not start.
  bool StartDriver() {
    driver_.setProgram(QString::fromStdString(DriverProgram().string()));
    driver_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    driver_.start();
    if (!driver_.waitForStarted(5000)) return false;
    driverPid_ = driver_.processId();
    return true;
  }
  // Waits until the driver listens.
  bool WaitDriverListening() const {
    return WaitUntil([&] { return std::filesystem::exists(runtime_ / driver_link::kDriverSocketName); });
  }
  void KillDriver() {
    if (driverPid_ > 0) ::kill(pid_t(driverPid_), SIGKILL);
    driver_.waitForFinished(5000);
    // A killed driver leaves its socket file behind, which would keep the end of the test
    // waiting for a driver that is gone.
    if (driverPid_ > 0) std::filesystem::remove(runtime_ / driver_link::kDriverSocketName);
    driverPid_ = 0;
  }
  void StopDriver() {
    if (driverPid_ > 0 && driver_.state() != QProcess::NotRunning) KillDriver();
  }
  QProcess& Driver() { return driver_; }
  qint64 DriverPid() const { return driverPid_; }

 private:
  std::filesystem::path root_;
  std::filesystem::path runtime_;
  QProcess driver_;
  qint64 driverPid_ = 0;
};

// True while a process of this id runs (a detached driver is not our child; once ended it may
// linger as a zombie until its new parent reaps it).
inline bool ProcessAlive(int pid) { return testing_support::Running(pid_t(pid)); }
