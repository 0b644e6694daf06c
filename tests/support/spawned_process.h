#pragma once
// A process started with exactly the given surroundings that never outlives its test: it gets
// SIGTERM when the test process dies (a crash, a sanitizer abort), as the private X server does,
// and the object ends it with SIGTERM and a deadline, then SIGKILL when it did not go.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/wait_until.h"

class SpawnedProcess {
 public:
  // `argv` starts with the program's path; `env` holds "NAME=value" lines.
  SpawnedProcess(std::vector<std::string> argv, std::vector<std::string> env) {
    std::vector<char*> args, envp;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls between fork and exec.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (getppid() != parent) _exit(1);  // the test died before the signal was armed
      execve(args[0], args.data(), envp.data());
      _exit(127);
    }
    if (pid_ < 0) pid_ = 0;
  }
  ~SpawnedProcess() { End(); }
  SpawnedProcess(const SpawnedProcess&) = delete;
  SpawnedProcess& operator=(const SpawnedProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }

  // Ends the process with `signal` (SIGKILL: as a crash) and waits for it; when it is still
  // there at the deadline, SIGKILL ends it.
  void Kill(int signal, std::chrono::milliseconds deadline = test_wait::kDeadline) {
    if (pid_ <= 0) return;
    if (!reaped_) kill(pid_, signal);
    if (!WaitUntil([&] { return Reaped(); }, deadline)) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = 0;
  }
  // What a user's "close" is: SIGTERM, and SIGKILL for a process that ignores it.
  void End() { Kill(SIGTERM); }

  // True once the process has ended and been reaped (or was never started).
  bool Ended() { return pid_ <= 0 || Reaped(); }

 private:
  bool Reaped() {
    if (reaped_) return true;
    reaped_ = waitpid(pid_, nullptr, WNOHANG) == pid_;
    return reaped_;
  }

  pid_t pid_ = 0;
  bool reaped_ = false;
};
