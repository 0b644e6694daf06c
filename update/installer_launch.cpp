/*
 * Builds the installer command and runs it: InstallerCommand chooses between the plain shell call
 * and pkexec with the helper, SpawnWithoutInput starts it with input from /dev/null, and
 * InstallerLaunch::Run polls the child without blocking so the pump goes on until the child exits
 * or the program ends.
 */
#include "update/installer_launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace update {

std::vector<std::string> InstallerArguments(const std::filesystem::path& installer,
                                            const std::filesystem::path& prefix) {
  return {"/bin/sh", installer.string(), "--prefix=" + prefix.string(), "--skip-license",
          "--exclude-subdir"};
}

std::vector<std::string> InstallerCommand(const std::filesystem::path& installer,
                                          const std::filesystem::path& manifest,
                                          const std::filesystem::path& prefix,
                                          const std::filesystem::path& helper) {
  // access tests the real user's right to write the prefix itself; a prefix that does not exist
  // fails too and goes through the helper.
  if (::access(prefix.c_str(), W_OK) == 0) return InstallerArguments(installer, prefix);
  // The helper installs over the copy it belongs to, found from its own place, not from us.
  return {"pkexec", helper.string(), "install", installer.string(), manifest.string()};
}

pid_t SpawnWithoutInput(const std::vector<std::string>& command, bool searchPath) {
  if (command.empty()) return -1;
  std::vector<char*> argv;
  // `command` outlives the spawn, so these pointers stay valid; the null entry ends the list.
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int error = searchPath
                        ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                        : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

int InstallerLaunch::Run(const std::vector<std::string>& command) {
  // "/bin/sh" is absolute; "pkexec" is looked up on PATH.
  const pid_t pid = SpawnWithoutInput(command, true);
  if (pid < 0) return kFailed;

  int status = 0;
  for (;;) {
    // With WNOHANG the call returns 0 while the child runs, so each step checks the pump's end
    // before sleeping.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return kFailed;
    if (pump_.Terminating()) return kAppEnding;  // the installer goes on without us
    pump_.Sleep(kWaitStepMs);
  }
  // Only a normal exit with status 0 counts; a child ended by a signal gives kFailed.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kEnded : kFailed;
}

}  // namespace update
