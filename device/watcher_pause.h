#pragma once
// The program watcher rests while a window that edits profiles or replaces the program runs: a
// program window opening meanwhile must not switch the profile under the user. The watcher's
// wanted state stays as it was, so it comes back only where it was wanted.
namespace device {

// `Port` is whatever forwards to the watcher: it has SetWatcherActive(bool active, bool remember).
template <class Port>
class WatcherPause {
 public:
  explicit WatcherPause(Port& port) : port_(port) { port_.SetWatcherActive(false, false); }
  ~WatcherPause() { port_.SetWatcherActive(true, false); }
  WatcherPause(const WatcherPause&) = delete;
  WatcherPause& operator=(const WatcherPause&) = delete;

 private:
  Port& port_;
};

}  // namespace device
