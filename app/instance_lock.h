#pragma once
// The mark of the running instance: an exclusive flock on a file in the private runtime folder.
// The kernel drops the lock with the process, however it ends, so a killed instance never blocks
// the next start.
#include <filesystem>

namespace app {

class InstanceLock {
 public:
  enum class Result { Acquired, HeldElsewhere, Failed };

  InstanceLock() = default;
  ~InstanceLock() { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock on `dir`/"instance.lock" without waiting.
  Result Acquire(const std::filesystem::path& dir);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace app
