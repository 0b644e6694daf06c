#pragma once
// The built program run as a user runs it, on a private X server ("Simulate" plugs the emulated
// devices), with its own data, runtime and home folders; ended by SIGTERM with the object, which
// takes the audio driver it started down with it. The object waits until that driver has gone
// too, so that the folders can go after it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/detached_processes.h"
#include "tests/support/spawned_process.h"
#include "tests/support/temp_dir.h"

class ScreenProgram : public SpawnedProcess {
 public:
  // `extraEnvironment` adds to the program's surroundings ("NAME=value").
  ScreenProgram(const std::filesystem::path& exe, const std::string& display,
                const TempDir& folders, std::vector<std::string> extraEnvironment = {})
      : SpawnedProcess({exe.string(), "Simulate"},
                       Surroundings(display, folders, std::move(extraEnvironment))),
        runtimeDir_(folders / "run") {}
  ~ScreenProgram() {
    End();
    testing_support::WaitForDetachedProcesses(runtimeDir_);
  }

 private:
  // Made before the base class starts the program.
  static std::vector<std::string> Surroundings(const std::string& display, const TempDir& folders,
                                               std::vector<std::string> extraEnvironment) {
    std::filesystem::create_directories(folders / "run");
    std::filesystem::permissions(folders / "run", std::filesystem::perms::owner_all);
    std::vector<std::string> env = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "LANG=en_US.UTF-8",
                                    "ZENTAK_DATA_ROOT=" + (folders / "data").string(),
                                    "XDG_RUNTIME_DIR=" + (folders / "run").string(),
                                    "HOME=" + folders.path().string(), "PATH=/usr/bin:/bin"};
    // A sanitizer build's program reads the same sanitizer settings (suppressions) as the test.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
      if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
    env.insert(env.end(), extraEnvironment.begin(), extraEnvironment.end());
    return env;
  }

  std::filesystem::path runtimeDir_;
};
