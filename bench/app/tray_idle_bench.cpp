// The program with the emulated mouse and headset ("Hide Simulate"), measured from outside: how
// often the program and its audio driver wake up per second while the program sits hidden in the
// tray, and again once its window shows the headset's audio page. A driver request wakes the
// driver, so the driver's wake-ups bound the requests from above. Wake-ups are voluntary context
// switches summed over every thread of a process. The program runs on a private session bus, so
// that its D-Bus service is registered while it idles.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/driver_process.h"
#include "tests/support/private_bus.h"

namespace fs = std::filesystem;

namespace {

fs::path BinDir() {
  if (const char* dir = std::getenv("ZENTAK_BIN_DIR")) return dir;
  return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
}

// Voluntary context switches of every thread of `pid`.
long WakeUps(qint64 pid) {
  long sum = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) sum += std::stol(line.substr(24));
  }
  return sum;
}

// The driver the program started: the process running the driver binary on our data folder.
qint64 FindDriver(const fs::path& dataRoot) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    if (fs::read_symlink(entry.path() / "exe", ec).filename() != "ProjectAudioDriver") continue;
    std::ifstream environ(entry.path() / "environ", std::ios::binary);
    const std::string env((std::istreambuf_iterator<char>(environ)), {});
    if (env.find("ZENTAK_DATA_ROOT=" + dataRoot.string() + '\0') != std::string::npos)
      return std::stoll(name);
  }
  return 0;
}

bool Eventually(const std::function<bool()>& condition, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 20) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

void RunProgram(QProcess& process, const QStringList& words) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.remove("ZENTAK_RESOURCE_ROOT");  // bin/ is a portable installation
  env.insert("ZENTAK_SIMULATE_UPDATES", "off");  // its offers would show the hidden window
  process.setProcessEnvironment(env);
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(QString::fromStdString((BinDir() / "zentak").string()), words);
  process.waitForStarted(5000);
}

// Wake-ups per second of both processes over `seconds`.
std::pair<double, double> Rates(qint64 program, qint64 driver, double seconds) {
  const long p0 = WakeUps(program), d0 = WakeUps(driver);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  return {(WakeUps(program) - p0) / seconds, (WakeUps(driver) - d0) / seconds};
}

void BM_ProgramInTheTray(benchmark::State& state) {
  LinkSandbox sandbox;  // private runtime and data folders, no sound server
  PrivateBus bus;
  if (auto why = bus.Start()) {
    state.SkipWithError(why->c_str());
    return;
  }
  bus.MakeCurrent();
  QProcess program;
  RunProgram(program, {"Hide", "Simulate"});
  const fs::path headsetProfile = sandbox.Root() / "data" / "config" / "Default1.HSET";
  qint64 driver = 0;
  // The headset's pages write its profile files before the driver runs: wait for both.
  if (!Eventually([&] {
        return fs::exists(headsetProfile) && (driver = FindDriver(sandbox.Root() / "data")) != 0;
      }, 20000)) {
    state.SkipWithError("the program did not attach the emulated headset");
    return;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));  // start-up settles
  const bool onBus = QDBusConnection::sessionBus()
                         .interface()
                         ->isServiceRegistered("io.zentak.GamingIntegration")
                         .value();
  for (auto _ : state) {
    const auto hidden = Rates(program.processId(), driver, 5.0);
    // A second start asks the running one to show its window (the headset's audio page first).
    QProcess show;
    RunProgram(show, {});
    show.waitForFinished(5000);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto shown = Rates(program.processId(), driver, 2.0);
    state.counters["hidden_program_wakeups_per_s"] = hidden.first;
    state.counters["hidden_driver_wakeups_per_s"] = hidden.second;
    state.counters["shown_program_wakeups_per_s"] = shown.first;
    state.counters["shown_driver_wakeups_per_s"] = shown.second;
    state.counters["service_on_bus"] = onBus ? 1 : 0;
  }
  QProcess destroy;
  RunProgram(destroy, {"Destroy"});
  destroy.waitForFinished(10000);
  if (!program.waitForFinished(5000)) program.kill();
  if (driver > 0 && ProcessAlive(int(driver))) ::kill(pid_t(driver), SIGKILL);
}
BENCHMARK(BM_ProgramInTheTray)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
