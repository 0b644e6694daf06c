#pragma once
// Hears logind say that the system goes to sleep and wakes up again (PrepareForSleep on the
// system bus). Devices that stay plugged in through a sleep can lose power without leaving the
// bus; the program checks them after the wake-up.
#include <QObject>
#include <functional>

namespace platform {

class LogindSleepWatch : public QObject {
  Q_OBJECT

 public:
  // `resumed` runs on the UI thread after each wake-up. Without a system bus (or without logind
  // on it) it never runs.
  explicit LogindSleepWatch(std::function<void()> resumed);
  ~LogindSleepWatch() override;

  // Whether the watch is in place on a system bus.
  bool Listening() const { return listening_; }
  // Whether the system said it is going to sleep and has not woken yet.
  bool Sleeping() const { return sleeping_; }

 private slots:
  void PrepareForSleep(bool sleeping);

 private:
  std::function<void()> resumed_;
  bool listening_ = false;
  bool sleeping_ = false;
};

}  // namespace platform
