#pragma once
// Starting a verified installer: the program itself with its arguments (no shell), its input
// from /dev/null so that it never waits for an answer, through pkexec only when the prefix it
// installs into is not writable by the user. The wait runs in 100 ms steps through the pump.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/pump.h"

namespace update {

// The installer's arguments for an unattended installation over `prefix`.
std::vector<std::string> InstallerArguments(const std::filesystem::path& installer,
                                            const std::filesystem::path& prefix);
// The full command: pkexec in front when the user cannot write `prefix`.
std::vector<std::string> InstallerCommand(const std::filesystem::path& installer,
                                          const std::filesystem::path& prefix);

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
