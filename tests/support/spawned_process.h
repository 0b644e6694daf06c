#pragma once
// A process started through posix_spawn with exactly the given surroundings, ended by SIGTERM
// and waited for with the object.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

class SpawnedProcess {
 public:
  // `argv` starts with the program's path; `env` holds "NAME=value" lines.
  SpawnedProcess(std::vector<std::string> argv, std::vector<std::string> env) {
    std::vector<char*> args, envp;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) pid_ = 0;
  }
  ~SpawnedProcess() { Kill(SIGTERM); }
  SpawnedProcess(const SpawnedProcess&) = delete;
  SpawnedProcess& operator=(const SpawnedProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // Ends the process with `signal` (SIGKILL: as a crash) and waits for it.
  void Kill(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
};
