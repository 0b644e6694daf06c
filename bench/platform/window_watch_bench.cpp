// The program watcher's cost on an X server (a private Xvfb): wake-ups of this process while the
// watcher is active and no window opens (it should block on the X connection and never wake),
// and the time from a window's mapping to its owner's program being known.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <chrono>

#include "platform/qt_pump.h"
#include "platform/window_watch/process_program.h"
#include "platform/window_watch/x11_window_watcher.h"
#include "tests/support/private_x_server.h"

namespace {

// Counts the voluntary context switches of the whole process so far; each one ends a block, so the
// rise across a sleep is the number of times the process woke up.
long VoluntarySwitches() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_nvcsw;
}

void BM_IdleActiveWatcher(benchmark::State& state) {
  PrivateXServer server;
  // An empty display means no private X server could be started, and the benchmark is skipped.
  if (server.Display().empty()) return state.SkipWithError("Xvfb not available");
  server.MakeCurrent();
  platform::QtPump pump;
  auto watcher = platform::X11WindowWatcher::Open();
  int reports = 0;
  watcher->SetHandler([&](int, platform::WindowId) { ++reports; });
  watcher->Activate();
  const auto waitMs = platform::Tick(state.range(0));
  long wakeups = 0;
  for (auto _ : state) {
    const long before = VoluntarySwitches();
    pump.Sleep(waitMs);
    wakeups += VoluntarySwitches() - before;
  }
  // With the argument of 10000 and one iteration this is 10 s, so 20 switches would read as 2
  // wake-ups per second.
  const double seconds = double(waitMs) / 1000.0 * double(state.iterations());
  state.counters["wakeups_per_s"] = double(wakeups) / seconds;
  // The handler count for a wait in which no window is made.
  state.counters["reports"] = reports;
}
BENCHMARK(BM_IdleActiveWatcher)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowToProgram(benchmark::State& state) {
  PrivateXServer server;
  if (server.Display().empty()) return state.SkipWithError("Xvfb not available");
  server.MakeCurrent();
  platform::QtPump pump;
  auto watcher = platform::X11WindowWatcher::Open();
  bool known = false;
  // Only window creation is acted on; known turns true only when the owner's process is found and
  // its program resolves, otherwise the wait below runs out its 5000 ms.
  watcher->SetHandler([&](int code, platform::WindowId window) {
    if (code != platform::kShellWindowCreated) return;
    if (auto pid = watcher->OwnerProcess(window)) known = platform::ProgramOfProcess(*pid).has_value();
  });
  watcher->Activate();
  // A second connection of its own, so the test window comes from a client other than the watcher;
  // a null name takes the display from DISPLAY.
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  for (auto _ : state) {
    // Reset before the window is made, so a report left from the previous iteration cannot end
    // this wait.
    known = false;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 40, 40, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(c, window);
    xcb_flush(c);
    pump.WaitFor([&] { return known; }, 5000);
    // Destroying the window stays out of the timing; the flush sends it to the server now.
    state.PauseTiming();
    xcb_destroy_window(c, window);
    xcb_flush(c);
    state.ResumeTiming();
  }
  xcb_disconnect(c);
}
BENCHMARK(BM_WindowToProgram)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
