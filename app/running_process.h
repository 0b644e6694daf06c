#pragma once
// Another process of this user that a "Destroy" start waits for and, if need be, ends. Held as a
// pidfd where the kernel offers one, so the wait wakes the moment the process ends and the
// signal can never reach a later process that reused the number.
#include <sys/types.h>

#include <memory>

#include "platform/pump.h"

namespace app {

class RunningProcess {
 public:
  // Nothing when the process is gone or belongs to another user.
  static std::unique_ptr<RunningProcess> Open(pid_t pid);
  ~RunningProcess();
  RunningProcess(const RunningProcess&) = delete;
  RunningProcess& operator=(const RunningProcess&) = delete;

  pid_t Pid() const { return pid_; }
  bool HasEnded() const;
  // Ends the process at once (SIGKILL). False when the signal could not be sent.
  bool Terminate();
  // Readable once the process has ended; -1 without pidfd support.
  int EndFd() const { return pidfd_; }

 private:
  RunningProcess(pid_t pid, int pidfd) : pid_(pid), pidfd_(pidfd) {}
  pid_t pid_;
  int pidfd_;
};

// Waits through the pump up to `timeoutMs` for `process` to end. True only when it still runs
// afterwards; a missing process gives false at once. Writes one line on the outcome to the
// diagnostic output.
bool KivWindow_IsProcessExist(platform::Pump& pump, RunningProcess* process,
                              platform::Tick timeoutMs);

}  // namespace app
