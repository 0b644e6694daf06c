#pragma once
// Starting a verified installer: "/bin/sh <installer>" with its arguments (no command line is
// interpreted, and a cache folder mounted noexec does not matter), its input from /dev/null so
// that it never waits for an answer. When the user cannot write the prefix, pkexec runs the
// privileged helper instead, which checks the installer again with the key built into it before
// it runs it as root. The wait runs in 100 ms steps through the pump.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/pump.h"

namespace update {

// The command of an unattended installation over `prefix`.
std::vector<std::string> InstallerArguments(const std::filesystem::path& installer,
                                            const std::filesystem::path& prefix);
// The full command: the installer itself when the user can write `prefix`, otherwise pkexec
// with the privileged helper `helper` given the installer and its signed manifest.
std::vector<std::string> InstallerCommand(const std::filesystem::path& installer,
                                          const std::filesystem::path& manifest,
                                          const std::filesystem::path& prefix,
                                          const std::filesystem::path& helper);

// Starts `command` with standard input on /dev/null; PATH is searched only when asked (the
// privileged helper names every program by its full path). The child's pid, or -1.
pid_t SpawnWithoutInput(const std::vector<std::string>& command, bool searchPath);

class InstallerLaunch {
 public:
  static constexpr platform::Tick kWaitStepMs = 100;
  // Results of Run.
  static constexpr int kEnded = 1;     // the installer ran and ended successfully
  static constexpr int kAppEnding = 0; // the program ends while it runs
  static constexpr int kFailed = -1;   // it did not start, or it failed

  explicit InstallerLaunch(platform::Pump& pump) : pump_(pump) {}
  int Run(const std::vector<std::string>& command);

 private:
  platform::Pump& pump_;
};

}  // namespace update
