// The program as a user meets it, under a private X server: the time from starting
// "zentak Simulate" to the main window's first paint, and, started with "Hide" so that it sits in
// the tray with no page refreshing, how often it wakes up (voluntary context switches of all its
// threads over 10 s) and how much memory it holds (VmRSS).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/private_x_server.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr char kWindowName[] = "Zentak Game device integration Semaphore";

std::filesystem::path BinDir() {
  if (const char* bin = std::getenv("ZENTAK_BIN_DIR")) return bin;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

pid_t Start(const std::string& display, const std::filesystem::path& data,
            std::vector<std::string> words) {
  std::filesystem::create_directories(data / "run");
  std::filesystem::permissions(data / "run", std::filesystem::perms::owner_all);
  std::vector<std::string> env = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "LANG=en_US.UTF-8",
                                  "ZENTAK_DATA_ROOT=" + (data / "data").string(),
                                  "XDG_RUNTIME_DIR=" + (data / "run").string(),
                                  "HOME=" + data.string(), "PATH=/usr/bin:/bin",
                                  // no update offers, which would show the hidden window
                                  "ZENTAK_SIMULATE_UPDATES=off"};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = (BinDir() / "zentak").string();
  std::vector<char*> argv = {exe.data()};
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return 0;
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// The main window once it is mapped and shows more than one colour.
bool WindowPainted(xcb_connection_t* c, xcb_window_t root) {
  auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return false;
  bool painted = false;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree) && !painted; ++i) {
    auto* name = xcb_get_property_reply(
        c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr);
    const bool ours = name && std::string(static_cast<const char*>(xcb_get_property_value(name)),
                                          std::size_t(xcb_get_property_value_length(name))) ==
                                  kWindowName;
    free(name);
    if (!ours) continue;
    auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, children[i]), nullptr);
    auto* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]),
                                              nullptr);
    if (g && a && a->map_state == XCB_MAP_STATE_VIEWABLE) {
      auto* image = xcb_get_image_reply(
          c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, children[i], 0, 0, g->width, g->height,
                           ~0u),
          nullptr);
      if (image) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image));
        const int count = xcb_get_image_data_length(image) / 4;
        for (int p = 1; p < count && !painted; ++p) painted = (pixels[p] & 0xFFFFFF) != (pixels[0] & 0xFFFFFF);
        free(image);
      }
    }
    free(g);
    free(a);
  }
  free(tree);
  return painted;
}

void BM_FirstPaint(benchmark::State& state) {
  PrivateXServer server;
  if (server.Display().empty()) {
    state.SkipWithError("no X server");
    return;
  }
  xcb_connection_t* c = xcb_connect(server.Display().c_str(), nullptr);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  for (auto _ : state) {
    TempDir data;
    const auto start = Clock::now();
    const pid_t pid = Start(server.Display(), data.path(), {"Simulate"});
    bool painted = false;
    while (!painted && Clock::now() - start < std::chrono::seconds(20)) {
      painted = WindowPainted(c, root);
      if (!painted) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double ms =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    Stop(pid);
    if (!painted) {
      state.SkipWithError("the window never painted");
      break;
    }
    state.SetIterationTime(ms / 1000);
    state.counters["first_paint_ms"] = ms;
  }
  xcb_disconnect(c);
}
BENCHMARK(BM_FirstPaint)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

long Field(const std::filesystem::path& status, const std::string& key) {
  std::ifstream in(status);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return 0;
}

// Voluntary context switches of every thread of the process.
long Wakeups(pid_t pid) {
  long total = 0;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator(tasks, ec))
    total += Field(task.path() / "status", "voluntary_ctxt_switches");
  return total;
}

void BM_IdleInTray(benchmark::State& state) {
  PrivateXServer server;
  if (server.Display().empty()) {
    state.SkipWithError("no X server");
    return;
  }
  for (auto _ : state) {
    TempDir data;
    const pid_t pid = Start(server.Display(), data.path(), {"Simulate", "Hide"});
    // Start-up, the first device pass and the update check settle first.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const long before = Wakeups(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long after = Wakeups(pid);
    const long rssKb = Field("/proc/" + std::to_string(pid) + "/status", "VmRSS");
    Stop(pid);
    state.SetIterationTime(seconds);
    state.counters["wakeups_per_s"] = double(after - before) / seconds;
    state.counters["rss_mb"] = double(rssKb) / 1024;
  }
}
BENCHMARK(BM_IdleInTray)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
