#include "app/running_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstdio>
#include <string>

namespace app {
namespace {

int PidfdOpen(pid_t pid) {
#ifdef SYS_pidfd_open
  return int(::syscall(SYS_pidfd_open, pid, 0));
#else
  errno = ENOSYS;
  return -1;
#endif
}

bool OwnedByUs(pid_t pid) {
  struct stat st {};
  const std::string proc = "/proc/" + std::to_string(pid);
  return ::stat(proc.c_str(), &st) == 0 && st.st_uid == ::geteuid();
}

void DebugLine(const char* outcome) {
  std::fprintf(stderr, "KivWindow_IsProcessExist---return %s\n", outcome);
}

}  // namespace

std::unique_ptr<RunningProcess> RunningProcess::Open(pid_t pid) {
  if (pid <= 0) return nullptr;
  int pidfd = PidfdOpen(pid);
  if (pidfd < 0 && errno != ENOSYS) return nullptr;  // gone already
  // Checked after the pidfd is held, so the number cannot have moved to another process since.
  if (!OwnedByUs(pid)) {
    if (pidfd >= 0) ::close(pidfd);
    return nullptr;
  }
  return std::unique_ptr<RunningProcess>(new RunningProcess(pid, pidfd));
}

RunningProcess::~RunningProcess() {
  if (pidfd_ >= 0) ::close(pidfd_);
}

bool RunningProcess::HasEnded() const {
  if (pidfd_ >= 0) {
    pollfd p{pidfd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
  }
  return ::kill(pid_, 0) != 0;  // gone, or the number now belongs to another user
}

bool RunningProcess::Terminate() {
#ifdef SYS_pidfd_send_signal
  if (pidfd_ >= 0) return ::syscall(SYS_pidfd_send_signal, pidfd_, SIGKILL, nullptr, 0) == 0;
#endif
  return ::kill(pid_, SIGKILL) == 0;
}

bool KivWindow_IsProcessExist(platform::Pump& pump, RunningProcess* process,
                              platform::Tick timeoutMs) {
  if (!process) return false;
  // What wakes the wait: the process's end, or without pidfd a coarse timer that re-checks.
  std::unique_ptr<QSocketNotifier> endNotifier;
  platform::Pump::TimerId recheck = 0;
  if (process->EndFd() >= 0)
    endNotifier = std::make_unique<QSocketNotifier>(process->EndFd(), QSocketNotifier::Read);
  else
    recheck = pump.StartTimer(50, [] {});
  const bool ended =
      pump.WaitFor([process] { return process->HasEnded(); }, timeoutMs) || process->HasEnded();
  pump.StopTimer(recheck);
  if (ended) {
    DebugLine("WAIT_OBJECT_0");
    return false;
  }
  DebugLine("WAIT_TIMEOUT");
  return true;
}

}  // namespace app
