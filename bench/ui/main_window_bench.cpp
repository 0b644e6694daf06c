// The program as a user meets it, under a private X server: the time from starting
// "zentak Simulate" to the main window's first paint (median of five starts, with the CPU time
// of the program's main thread until then); started with "Hide" so that it sits in
// the tray with no page refreshing, how often it wakes up (voluntary context switches of all its
// threads over 10 s) and how much memory it holds (VmRSS settled, VmHWM the peak); and shown, the
// memory with the first page on the screen, the time from a click on a function-page tab to the
// new page on the screen (first visit and later ones), the time from choosing a language to the
// last caption it changes, the memory after visiting every page of both devices, and the memory
// after hiding to the tray (the bench owns the tray selection, so that the program hides there),
// and shown again by a second start: the time to its paint and to showing what it showed.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "skin/control_names.h"
#include "skin/skin_file.h"
#include "tests/support/private_x_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_session.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr char kWindowName[] = "Zentak Game device integration Semaphore";

std::filesystem::path BinDir() {
  if (const char* bin = std::getenv("ZENTAK_BIN_DIR")) return bin;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

pid_t Start(const std::string& display, const std::filesystem::path& data,
            std::vector<std::string> words, std::vector<std::string> extraEnv = {}) {
  std::filesystem::create_directories(data / "run");
  std::filesystem::permissions(data / "run", std::filesystem::perms::owner_all);
  std::vector<std::string> env = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb", "LANG=en_US.UTF-8",
                                  "ZENTAK_DATA_ROOT=" + (data / "data").string(),
                                  "XDG_RUNTIME_DIR=" + (data / "run").string(),
                                  "HOME=" + data.string(), "PATH=/usr/bin:/bin",
                                  // no update offers, which would show the hidden window
                                  "ZENTAK_SIMULATE_UPDATES=off"};
  // A run for a high-density screen: the bench's own QT_SCALE_FACTOR goes to the program.
  if (const char* factor = std::getenv("QT_SCALE_FACTOR"))
    env.push_back(std::string("QT_SCALE_FACTOR=") + factor);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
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

// Milliseconds from `start` until the main window is painted; negative when it is not within
// 20 s.
double UntilPainted(xcb_connection_t* c, xcb_window_t root, Clock::time_point start) {
  while (Clock::now() - start < std::chrono::seconds(20)) {
    if (WindowPainted(c, root))
      return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return -1;
}

// CPU time of the program's main thread (where the windows draw), in milliseconds: the wall
// times stretch with the machine's load, this does not.
double MainThreadCpuMs(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  double ns = 0;
  in >> ns;
  return ns / 1e6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_FirstPaint(benchmark::State& state) {
  PrivateXServer server;
  if (server.Display().empty()) {
    state.SkipWithError("no X server");
    return;
  }
  xcb_connection_t* c = xcb_connect(server.Display().c_str(), nullptr);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  std::vector<double> starts, cpu;
  for (auto _ : state) {
    TempDir data;
    const auto start = Clock::now();
    const pid_t pid = Start(server.Display(), data.path(), {"Simulate"});
    const double ms = UntilPainted(c, root, start);
    cpu.push_back(MainThreadCpuMs(pid));
    Stop(pid);
    if (ms < 0) {
      state.SkipWithError("the window never painted");
      break;
    }
    state.SetIterationTime(ms / 1000);
    starts.push_back(ms);
  }
  // The median of the starts: one start slowed by the machine does not move it.
  state.counters["first_paint_ms"] = Median(starts);
  state.counters["first_paint_cpu_ms"] = Median(cpu);
  xcb_disconnect(c);
}
BENCHMARK(BM_FirstPaint)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

long Field(const std::filesystem::path& status, const std::string& key) {
  std::ifstream in(status);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return 0;
}

double StatusMb(pid_t pid, const std::string& key) {
  return double(Field("/proc/" + std::to_string(pid) + "/status", key)) / 1024;
}

// With ZENTAK_BENCH_SMAPS set to a folder, the program's memory map at a measuring point is kept
// there as <label>.smaps, for finding out where the resident memory lies.
void KeepMemoryMap(pid_t pid, const std::string& label) {
  const char* folder = std::getenv("ZENTAK_BENCH_SMAPS");
  if (!folder) return;
  // Read as a stream: /proc files tell a size of 0, so a file copy would copy nothing.
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::ofstream(std::filesystem::path(folder) / (label + ".smaps")) << in.rdbuf();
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
    // What the hidden start cost the main thread, the page skins made out of sight included.
    state.counters["start_cpu_ms"] = MainThreadCpuMs(pid);
    const long before = Wakeups(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const long after = Wakeups(pid);
    state.counters["rss_mb"] = StatusMb(pid, "VmRSS");
    KeepMemoryMap(pid, "hidden");
    state.counters["anon_mb"] = StatusMb(pid, "RssAnon");
    state.counters["peak_mb"] = StatusMb(pid, "VmHWM");
    Stop(pid);
    state.SetIterationTime(seconds);
    state.counters["wakeups_per_s"] = double(after - before) / seconds;
  }
}
BENCHMARK(BM_IdleInTray)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Owns the tray selection of screen 0 for as long as it lives, so that the program finds a tray
// and hides there instead of minimising.
class TrayOwner {
 public:
  explicit TrayOwner(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    const xcb_window_t window = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const char name[] = "_NET_SYSTEM_TRAY_S0";
    auto* atom =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof name - 1, name), nullptr);
    if (atom) xcb_set_selection_owner(c_, window, atom->atom, XCB_CURRENT_TIME);
    free(atom);
    xcb_flush(c_);
  }
  ~TrayOwner() { xcb_disconnect(c_); }

 private:
  xcb_connection_t* c_;
};

using Rects = std::map<std::string, skin::Rect>;

Rects SkinRects(const std::string& file) {
  Rects out;
  if (auto skin = skin::LoadSkinData(BinDir() / "skins", file))
    for (const skin::ButtonDefinition& b : skin->buttons) out[b.name] = b.rect;
  return out;
}

// A click at a screen point without the pauses of a hand: the time runs from here.
void FastClick(xcb_connection_t* c, xcb_window_t root, int x, int y) {
  xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, std::int16_t(x),
                      std::int16_t(y), 0);
  xcb_flush(c);
  std::this_thread::sleep_for(std::chrono::milliseconds(80));  // hover first, as a hand does
  xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
  xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
  xcb_flush(c);
}

QImage Part(XSession& x, const XSession::Window& w, const skin::Rect& r) {
  return x.Grab({w.id, w.x + r.left, w.y + r.top, r.Width(), r.Height()});
}

// Milliseconds from `start` until the area shows something else than `before`; negative when it
// never does within the deadline.
double UntilChanged(XSession& x, const XSession::Window& w, const skin::Rect& area,
                    const QImage& before, Clock::time_point start, int deadlineMs) {
  while (Clock::now() - start < std::chrono::milliseconds(deadlineMs)) {
    const auto seen = Clock::now();
    if (Part(x, w, area) != before)
      return std::chrono::duration<double, std::milli>(seen - start).count();
  }
  return -1;
}

// Milliseconds from `start` to the last change of the area, once it has stayed the same for
// `quietMs`.
double UntilSettled(XSession& x, const XSession::Window& w, const skin::Rect& area,
                    QImage last, Clock::time_point start, int quietMs) {
  auto lastChange = start;
  bool changed = false;
  while (Clock::now() - lastChange < std::chrono::milliseconds(quietMs)) {
    const auto seen = Clock::now();
    QImage now = Part(x, w, area);
    if (now != last) {
      // The change happened between the previous look and this one; count this look.
      lastChange = seen;
      changed = true;
      last = std::move(now);
    }
  }
  return changed ? std::chrono::duration<double, std::milli>(lastChange - start).count() : -1;
}

// Shown: memory with the first page, page switches, a language change, memory after every page
// of both devices, and after hiding to the tray.
void BM_OnScreen(benchmark::State& state) {
  namespace ms = skin_names::main;
  PrivateXServer server;
  const Rects rects = SkinRects(ms::kFile);
  if (server.Display().empty() || rects.empty()) {
    state.SkipWithError("no X server or no skins");
    return;
  }
  TrayOwner tray(server.Display());
  XSession x(server.Display());
  xcb_connection_t* c = xcb_connect(server.Display().c_str(), nullptr);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const skin::Rect page = rects.at(ms::kPagePos);
  const skin::Rect whole = {0, 0, 1000, 660};
  auto centre = [&](const XSession::Window& w, const std::string& control) {
    const skin::Rect& r = rects.at(control);
    return std::pair{w.x + r.left + r.Width() / 2, w.y + r.top + r.Height() / 2};
  };
  for (auto _ : state) {
    TempDir data;
    const pid_t pid = Start(server.Display(), data.path(), {"Simulate"});
    const auto window = x.WaitForWindow(kWindowName, 20000);
    if (!window) {
      Stop(pid);
      state.SkipWithError("the window never appeared");
      break;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    state.counters["shown_rss_mb"] = StatusMb(pid, "VmRSS");
    KeepMemoryMap(pid, "shown");

    // Every tab of the mouse, then of the headset: the first visit of each page, then a second
    // round.
    std::vector<double> first, again, firstCpu, againCpu;
    auto visitTabs = [&](std::vector<double>& into) {
      for (int n = 1; n <= 5; ++n) {
        const auto [tx, ty] = centre(*window, ms::kPage.Name(n));
        const QImage before = Part(x, *window, page);
        const auto start = Clock::now();
        const double cpuBefore = MainThreadCpuMs(pid);
        FastClick(c, root, tx, ty);
        // The 80 ms hover before the press is not part of the switch.
        const double ms = UntilChanged(x, *window, page, before, start, 1500);
        if (ms >= 0) into.push_back(std::max(0.0, ms - 80));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        (&into == &first ? firstCpu : againCpu).push_back(MainThreadCpuMs(pid) - cpuBefore);
      }
    };
    for (const char* device : {"mouse", "headset"}) {
      visitTabs(first);
      visitTabs(again);
      if (std::string(device) == "mouse") {
        const auto [nx, ny] = centre(*window, ms::kNextDevicePage);
        FastClick(c, root, nx, ny);
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
      }
    }
    state.counters["page_first_ms"] = Median(first);
    state.counters["page_first_max_ms"] =
        first.empty() ? -1 : *std::max_element(first.begin(), first.end());
    state.counters["page_switch_ms"] = Median(again);
    state.counters["page_first_cpu_ms"] = Median(firstCpu);
    state.counters["page_switch_cpu_ms"] = Median(againCpu);

    // German from the language menu (its sixth item), timed from the click on the item. The
    // menu closing changes the window's area at once; only a changed "Apply" caption shows
    // that the language changed, otherwise the figure is -1 rather than the menu's closing.
    const auto before = x.TopLevels();
    const auto [lx, ly] = centre(*window, ms::kLanguage);
    const QImage applyBefore = Part(x, *window, rects.at(ms::kApply));
    x.Click(lx, ly);
    if (const auto menu = x.WaitForNewWindow(before, 5000)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      const QImage shown = Part(x, *window, whole);
      const auto start = Clock::now();
      const double cpuBefore = MainThreadCpuMs(pid);
      FastClick(c, root, menu->x + menu->width / 2, menu->y + 3 + 5 * 19 + 9);
      const double elapsed = UntilSettled(x, *window, whole, shown, start, 600);
      const bool changed = Part(x, *window, rects.at(ms::kApply)) != applyBefore;
      state.counters["language_ms"] = elapsed >= 0 && changed ? std::max(0.0, elapsed - 80) : -1;
      // The hover over the item and the menu's closing are in this figure too.
      state.counters["language_cpu_ms"] = MainThreadCpuMs(pid) - cpuBefore;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    state.counters["visited_rss_mb"] = StatusMb(pid, "VmRSS");
    state.counters["peak_mb"] = StatusMb(pid, "VmHWM");

    // Hidden to the tray by the window's close button, the pointer then away from the window.
    x.MoveTo(0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const QImage lastSeen = Part(x, *window, whole);
    const auto [ex, ey] = centre(*window, ms::kExit);
    x.Click(ex, ey);
    x.MoveTo(0, 0);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    state.counters["hidden_2s_rss_mb"] = StatusMb(pid, "VmRSS");
    KeepMemoryMap(pid, "hidden_again");
    std::this_thread::sleep_for(std::chrono::seconds(3));
    state.counters["hidden_5s_rss_mb"] = StatusMb(pid, "VmRSS");

    // Shown again by a second start, as from the menu: the time to its first paint, and to
    // showing exactly what it showed before hiding (-1: not within 5 s).
    const auto showStart = Clock::now();
    const pid_t second = Start(server.Display(), data.path(), {"Simulate"});
    state.counters["show_again_ms"] = UntilPainted(c, root, showStart);
    double restored = -1;
    while (restored < 0 && Clock::now() - showStart < std::chrono::seconds(5)) {
      const auto seen = Clock::now();
      if (const auto shown = x.WaitForWindow(kWindowName, 1000))
        if (Part(x, *shown, whole) == lastSeen)
          restored = std::chrono::duration<double, std::milli>(seen - showStart).count();
    }
    state.counters["restored_ms"] = restored;
    waitpid(second, nullptr, 0);
    Stop(pid);
    state.SetIterationTime(1);
  }
  xcb_disconnect(c);
}
BENCHMARK(BM_OnScreen)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
