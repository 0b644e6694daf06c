#pragma once
// Waiting for what a test expects: the check runs again (a fresh screenshot, file read or window
// list) until it holds or one generous deadline passes, instead of a fixed pause and a single
// look. A working program passes at once; the deadline only runs out on a fault, and it is long
// enough for the sanitizer build on a loaded machine.
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <thread>
#include <type_traits>

namespace test_wait {

// The one deadline of every wait in the suite.
inline constexpr int kDeadlineMs = 30000;
inline constexpr std::chrono::milliseconds kDeadline{kDeadlineMs};
// How long a wait rests between two looks.
inline constexpr std::chrono::milliseconds kRetry{50};

// Lets `time` pass: in this thread's event loop when the test runs one (queued signals and
// timers keep going), otherwise asleep.
inline void Rest(std::chrono::milliseconds time) {
  if (QCoreApplication::instance() && QCoreApplication::instance()->thread() == QThread::currentThread()) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
  } else {
    std::this_thread::sleep_for(time);
  }
}

// Runs `check` until its answer counts as true (a true bool, a filled optional, a non-null
// pointer) or `deadline` has passed, and returns the last answer, so that the assertion on it
// sees what was there at the end.
template <typename Check>
auto WaitUntil(Check&& check, std::chrono::milliseconds deadline = kDeadline) -> decltype(check()) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  for (;;) {
    auto answer = check();
    if (answer || std::chrono::steady_clock::now() >= end) return answer;
    Rest(kRetry);
  }
}

// Takes `look` (a screenshot, a file's bytes...) again until `wanted` holds for it or the
// deadline passes; returns the last one taken, for the assertion and for saving.
template <typename Look, typename Wanted>
auto LookUntil(Look&& look, Wanted&& wanted, std::chrono::milliseconds deadline = kDeadline)
    -> std::decay_t<decltype(look())> {
  std::decay_t<decltype(look())> last;
  WaitUntil([&] {
    last = look();
    return bool(wanted(last));
  }, deadline);
  return last;
}

}  // namespace test_wait

using test_wait::LookUntil;
using test_wait::WaitUntil;
