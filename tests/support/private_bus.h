#pragma once
// A private D-Bus message bus for a test: dbus-daemon in a folder of its own, listening on a
// socket inside that folder, ended (and the folder removed) with the object. It stands in for
// the session bus or for the system bus: MakeCurrent() points this process, and everything it
// starts, at it through DBUS_SESSION_BUS_ADDRESS or DBUS_SYSTEM_BUS_ADDRESS.
//
// QtDBus connects to the session and system buses once per process, on first use, so a test
// calls MakeCurrent() before anything touches QDBusConnection::sessionBus()/systemBus().
//
//   PrivateBus bus;
//   START_PRIVATE_BUS_OR_SKIP(bus);   // under CI=true a bus that cannot start fails the test
//   bus.MakeCurrent();
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/required_part.h"

class PrivateBus {
 public:
  enum class Role { Session, System };

  struct Options {
    Role role = Role::Session;
    // Folders with D-Bus activation ".service" files; the bus starts what they name on demand.
    std::vector<std::filesystem::path> serviceDirs;
    // A complete bus configuration to use instead of the one written here. It decides where the
    // bus listens; the address is still read from the daemon.
    std::filesystem::path configFile;
  };

  PrivateBus() = default;
  explicit PrivateBus(Options options) : options_(std::move(options)) {}
  ~PrivateBus() { Stop(); }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // True when a server the test needs must start: CI=true turns "cannot start" into a failure.
  static bool Required() { return testing_support::UnderCi(); }

  // Starts the daemon and waits (up to `deadline`) until it prints its address, which it does
  // once it accepts connections. Returns why not when it cannot be had.
  std::optional<std::string> Start(std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
    if (pid_ > 0) return std::nullopt;
    char pattern[] = "/tmp/ztbusXXXXXX";
    if (!::mkdtemp(pattern)) return std::string("no temporary folder: ") + std::strerror(errno);
    root_ = pattern;
    std::filesystem::path config = options_.configFile;
    if (config.empty()) {
      config = root_ / "bus.conf";
      std::ofstream(config) << ConfigText();
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::string("no pipe: ") + std::strerror(errno);
    const std::string configArg = "--config-file=" + config.string();
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ == 0) {
      // The bus ends with the test even when the test dies, and its output goes nowhere so that
      // it never holds the test's output pipe open.
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (::getppid() != parent) _exit(1);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDERR_FILENO);
      ::dup2(fds[1], STDOUT_FILENO);  // dup2 clears close-on-exec on the copy
      ::execlp("dbus-daemon", "dbus-daemon", "--nofork", "--nopidfile", "--print-address=1",
               configArg.c_str(), nullptr);
      _exit(127);
    }
    ::close(fds[1]);
    if (pid_ < 0) {
      pid_ = 0;
      ::close(fds[0]);
      return std::string("fork failed: ") + std::strerror(errno);
    }
    std::string line = ReadLine(fds[0], deadline);
    ::close(fds[0]);
    if (line.empty()) {
      Stop();
      return "dbus-daemon did not start (is the dbus-daemon package installed?)";
    }
    address_ = line;
    return std::nullopt;
  }

  // The address a client connects to, e.g. "unix:path=/tmp/ztbus.../bus,guid=...".
  const std::string& Address() const { return address_; }
  // The variable the bus stands for, and "NAME=value" for a spawned process's environment.
  const char* VariableName() const {
    return options_.role == Role::Session ? "DBUS_SESSION_BUS_ADDRESS" : "DBUS_SYSTEM_BUS_ADDRESS";
  }
  std::string EnvironmentEntry() const { return std::string(VariableName()) + "=" + address_; }
  // Points this process, and what it starts from now on, at the bus.
  void MakeCurrent() const { ::setenv(VariableName(), address_.c_str(), 1); }
  pid_t Pid() const { return pid_; }

  // Ends the daemon: SIGTERM, then SIGKILL when it has not gone within `deadline`; removes the
  // folder with its socket.
  void Stop(std::chrono::milliseconds deadline = std::chrono::seconds(5)) {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      if (!WaitForExit(pid_, deadline)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
      }
      pid_ = 0;
    }
    address_.clear();
    if (!root_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(root_, ec);
      root_.clear();
    }
  }

 private:
  std::string ConfigText() const {
    std::string text =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:path=" + (root_ / "bus").string() + "</listen>\n"
        "  <auth>EXTERNAL</auth>\n";
    for (const auto& dir : options_.serviceDirs)
      text += "  <servicedir>" + dir.string() + "</servicedir>\n";
    // Anyone on this bus may own any name and talk to anyone: it plays logind as well as the
    // desktop's session bus.
    text +=
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n";
    return text;
  }

  // One line from `fd`, without its newline; empty when none came before the deadline.
  static std::string ReadLine(int fd, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    std::string line;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return {};
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
      char c;
      if (::read(fd, &c, 1) != 1) return {};
      if (c == '\n') return line;
      line += c;
    }
  }

  // Blocks until `pid` exits or the deadline passes; reaps it when it exited.
  static bool WaitForExit(pid_t pid, std::chrono::milliseconds deadline) {
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) return false;  // no pidfd here: the caller kills outright
    pollfd p{pidfd, POLLIN, 0};
    const bool gone = ::poll(&p, 1, static_cast<int>(deadline.count())) > 0;
    ::close(pidfd);
    if (gone) ::waitpid(pid, nullptr, 0);
    return gone;
  }

  Options options_;
  std::filesystem::path root_;
  std::string address_;
  pid_t pid_ = 0;
};

// Starts `bus` in a test body or SetUp(): a bus that cannot start skips the test, or fails it
// under CI=true.
#define START_PRIVATE_BUS_OR_SKIP(bus)                                   \
  do {                                                                   \
    if (auto why_ = (bus).Start()) SKIP_OR_FAIL_UNDER_CI(*why_);        \
  } while (false)
