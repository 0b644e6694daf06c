// A profile switch asked for from outside against the window's Apply, on the same program with
// the same emulated mouse ("Hide Simulate" in this process, on a private session bus): the time
// from the request until the mouse's memory holds the new profile.
//   Apply:      the profile menu's choice and Apply, as the window runs them;
//   bus call:   Device.SelectProfile from another connection;
//   zentakctl:  `zentakctl profile N` run as a process (its start-up included).
// The medians are reported; the goal is a bus call within 1.05 of Apply.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/program_parts.h"
#include "common/bytes.h"
#include "common/paths.h"
#include "dbus/bus_names.h"
#include "device/mouse/vyk_mouse_device.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse_bootloader/bootable_mouse.h"
#include "tests/support/driver_process.h"
#include "tests/support/private_bus.h"

namespace fs = std::filesystem;

namespace {

fs::path BinDir() {
  if (const char* dir = std::getenv("ZENTAK_BIN_DIR")) return dir;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

struct Program {
  LinkSandbox sandbox;
  PrivateBus bus;
  std::unique_ptr<app::ProgramParts> parts;
  sim::BootableEmulatedMouse* emulated = nullptr;
  mouse::TClassDeviceVykMouse* mouse = nullptr;

  bool Start() {
    if (bus.Start()) return false;
    bus.MakeCurrent();
    setenv("ZENTAK_RESOURCE_ROOT", BinDir().c_str(), 1);
    setenv("ZENTAK_SIMULATE_UPDATES", "off", 1);
    paths::InitFromEnvironment();
    app::CommandLine words;
    words.simulate = words.hide = true;
    parts = std::make_unique<app::ProgramParts>(words);
    if (!parts->Start()) return false;
    emulated = static_cast<sim::SimHidBus*>(parts->hid.get())
                   ->FindAdopted<sim::BootableEmulatedMouse>();
    mouse = dynamic_cast<mouse::TClassDeviceVykMouse*>(parts->program.Devices().DeviceAt(0));
    return emulated && mouse &&
           parts->pump.WaitFor(
               [&] { return parts->program.Devices().IsDevicePresent(mouse, true); }, 20000);
  }
  ~Program() {
    if (!parts) return;
    parts->program.ExitClick();
    parts->service.reset();
    parts->program.FormDestroy();
  }
  bool MouseHolds(int profile) const {
    const auto memory = emulated->Memory().Settings();
    const auto wanted = bytes::Of(mouse->Profiles().Profile(profile).settings);
    return std::equal(memory.begin(), memory.end(), wanted.begin(), wanted.end()) &&
           mouse->currentProfile == profile && !mouse->commandBusy;
  }
  bool WaitHolds(int profile) {
    return parts->pump.WaitFor([&] { return MouseHolds(profile); }, 20000);
  }
};

// Started by the first benchmark, ended by main() so that its bus and folders go with it.
std::unique_ptr<Program> theProgram;

Program& TheProgram() {
  if (!theProgram) {
    theProgram = std::make_unique<Program>();
    if (!theProgram->Start()) {
      std::fprintf(stderr, "the program did not start\n");
    } else {
      // Profiles 1 and 2 differ in the mouse's memory.
      theProgram->mouse->Profiles().Profile(1).settings.reportRate = mouse::kRate125Hz;
      theProgram->mouse->Profiles().Profile(2).settings.reportRate = mouse::kRate500Hz;
    }
  }
  return *theProgram;
}

using Switch = std::function<bool(Program&, int profile)>;

void Measure(benchmark::State& state, const Switch& run) {
  Program& p = TheProgram();
  if (!p.parts || !p.mouse) return state.SkipWithError("no program");
  int profile = 1;
  for (auto _ : state) {
    profile = profile == 1 ? 2 : 1;
    const auto start = std::chrono::steady_clock::now();
    if (!run(p, profile) || !p.WaitHolds(profile)) return state.SkipWithError("no switch");
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void BM_ApplyInTheWindow(benchmark::State& state) {
  Measure(state, [](Program& p, int profile) {
    p.mouse->SelectProfile(profile);
    p.parts->window.RefreshProfileMenu();
    p.parts->window.ApplyClick();
    return true;
  });
}

void BM_SelectProfileOverTheBus(benchmark::State& state) {
  static QDBusConnection client = QDBusConnection::connectToBus(
      QString::fromStdString(TheProgram().bus.Address()), "bench-client");
  Measure(state, [](Program& p, int profile) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        zentak_dbus::kServiceName, zentak_dbus::DevicePath(0), zentak_dbus::kDeviceInterface,
        "SelectProfile");
    call << profile;
    // The watcher's signal is what wakes this thread's loop for the reply.
    QDBusPendingCallWatcher pending(client.asyncCall(call));
    bool finished = false;
    QObject::connect(&pending, &QDBusPendingCallWatcher::finished, [&] { finished = true; });
    p.parts->pump.WaitFor([&] { return finished; }, 20000);
    return finished && !pending.isError();
  });
}

void BM_ZentakctlProfile(benchmark::State& state) {
  Measure(state, [](Program& p, int profile) {
    QProcess ctl;
    ctl.start(QString::fromStdString((BinDir() / "zentakctl").string()),
              {"profile", QString::number(profile)});
    p.parts->pump.WaitFor([&] { return ctl.state() == QProcess::NotRunning; }, 20000);
    return ctl.exitStatus() == QProcess::NormalExit && ctl.exitCode() == 0;
  });
}

BENCHMARK(BM_ApplyInTheWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40)
    ->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_SelectProfileOverTheBus)->UseManualTime()->Unit(benchmark::kMillisecond)
    ->Iterations(40)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ZentakctlProfile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20)
    ->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  theProgram.reset();
  return 0;
}
