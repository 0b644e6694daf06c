#pragma once
// What a test's program starts detached (its audio driver, a "Destroy" run it left going) is not
// the test's child: the program's processes are found by the runtime folder the test gave them,
// and the test waits for them to go, with a deadline and then SIGKILL, before it removes their
// folders. Otherwise a late driver re-creates its runtime folder after the test removed it, or
// outlives the test. Other processes of the test (its X server) are not the program's and are
// left alone.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver_link/link_protocol.h"
#include "tests/support/wait_until.h"

namespace testing_support {

// The text of a /proc file (empty when the process went or is not ours). Read with the system's
// calls: a process that ends while its file is read fails the read (ESRCH), which a file stream
// reports by throwing, and the scan below meets short-lived processes ("Destroy" runs).
inline std::string ProcText(const std::string& pid, const char* file) {
  const int fd = ::open(("/proc/" + pid + "/" + file).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(got));
  ::close(fd);
  return got < 0 ? std::string() : text;
}

// True while `pid` runs; an ended process that lingers as a zombie (until its new parent reaps
// it) counts as gone.
inline bool Running(pid_t pid) {
  if (pid <= 0 || ::kill(pid, 0) != 0) return false;
  const std::string stat = ProcText(std::to_string(pid), "stat");
  const auto close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'Z';
}

// Whether the process runs one of the program's executables.
inline bool RunsProgram(const std::string& pid) {
  std::error_code ec;
  const std::string name = std::filesystem::read_symlink("/proc/" + pid + "/exe", ec).filename();
  return name == "zentak" || name == "ProjectAudioDriver";
}

// The program's running processes whose surroundings name `runtimeDir` as XDG_RUNTIME_DIR.
inline std::vector<pid_t> ProcessesWithRuntimeDir(const std::filesystem::path& runtimeDir) {
  const std::string wanted = "XDG_RUNTIME_DIR=" + runtimeDir.string();
  std::vector<pid_t> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = pid_t(std::stol(name));
    if (pid == ::getpid() || !RunsProgram(name)) continue;
    const std::string environment = ProcText(name, "environ");
    for (std::size_t at = 0; at < environment.size();) {
      const std::size_t end = environment.find('\0', at);
      if (environment.compare(at, (end == std::string::npos ? environment.size() : end) - at,
                              wanted) == 0) {
        if (Running(pid)) found.push_back(pid);
        break;
      }
      if (end == std::string::npos) break;
      at = end + 1;
    }
  }
  return found;
}

// Waits until no process runs with `runtimeDir` and the audio driver's socket in it is gone; at
// the deadline what is left gets SIGKILL. True when everything went by itself.
inline bool WaitForDetachedProcesses(const std::filesystem::path& runtimeDir,
                                     std::chrono::milliseconds deadline = test_wait::kDeadline) {
  const std::filesystem::path socket = runtimeDir / "zentak" / driver_link::kDriverSocketName;
  const bool gone = WaitUntil([&] {
    return ProcessesWithRuntimeDir(runtimeDir).empty() && !std::filesystem::exists(socket);
  }, deadline);
  if (!gone) {
    for (pid_t pid : ProcessesWithRuntimeDir(runtimeDir)) ::kill(pid, SIGKILL);
    WaitUntil([&] { return ProcessesWithRuntimeDir(runtimeDir).empty(); }, deadline);
  }
  return gone;
}

}  // namespace testing_support
