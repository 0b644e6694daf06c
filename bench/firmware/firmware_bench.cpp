// A full firmware update of the emulated mouse through its boot loader, on the real Qt pump with
// 1 ms USB frames. Prints the wall time as a ratio to the floor (one frame per answered request
// plus the two switches of the device between firmware and boot loader) and the CPU time as a
// share of the wall time: the waits must block, not spin.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>

#include "app/firmware_hookup.h"
#include "bench/support/cpu_time.h"
#include "device/device_manager.h"
#include "device/firmware/firmware_updater.h"
#include "platform/qt_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse_bootloader/bootable_mouse.h"
#include "sim/mouse_bootloader/firmware_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/updatable_mouse.h"

namespace {

constexpr platform::Tick kSwitchGapMs = 20;

// Confirms every question and picks the prepared file.
class BenchWindow : public device::NullMainWindowPort {
 public:
  std::string file;
  int MessageBox(const std::u16string&, const std::u16string&, const std::u16string&) override {
    return 1;
  }
  std::string ChooseFirmwareFile(const std::string&, const std::string&) override { return file; }
};

void BM_MouseFirmwareUpdate(benchmark::State& state) {
  platform::QtPump pump;
  sim::SimHidBus bus(pump);
  BenchWindow window;
  device::DeviceManager devices(bus, pump, window);
  device::firmware::FirmwareUpdater updater(bus, pump, window);
  app::ConnectFirmwareUpdater(devices, updater);
  devices.CreateDevices({[](const device::DeviceEnvironment& environment) {
    return std::make_unique<testing_support::UpdatableMouse>(environment, 0x1209, 0x0001);
  }});
  devices.ConnectHidEvents();
  devices.EnableDeviceHandling();
  sim::EmulatedMouseOptions options;
  options.firmwareVersion = 0x0090;
  sim::BootableEmulatedMouse mouse(bus, options, kSwitchGapMs);
  mouse.Plug();
  device::TClassDevice& device = *devices.DeviceAt(0);
  pump.WaitFor([&] { return device.IsUsable(); }, 1000);
  if (!device.IsUsable()) {
    state.SkipWithError("the emulated mouse was not claimed");
    return;
  }

  TempDir dir;
  double wallMs = 0;
  double floorMs = 0;
  double cpuSeconds = 0;
  int failures = 0;
  std::uint16_t version = 0x0090;
  for (auto _ : state) {
    const sim::FirmwareFile file = sim::MouseFirmwareFile(++version);
    TempDir::Write(dir / file.name, file.text);
    window.file = (dir / file.name).string();
    mouse.ClearRequests();
    const double cpuBefore = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    updater.UpdateFirmware(device, nullptr, false, nullptr);
    wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
    cpuSeconds += CpuSeconds() - cpuBefore;
    if (updater.LastStatus() != 293 || device.hidVersion != version) ++failures;

    // Every boot-loader request but the restart waits for its answer one frame later.
    int answered = 0;
    for (const auto& request : mouse.Requests())
      if (request.kind == sim::EmulatedHidDevice::RequestKind::OutputReport &&
          request.data.size() == device::firmware::HidBootLoader::kReportLength &&
          request.data[1] != device::firmware::HidBootLoader::kRestart)
        ++answered;
    floorMs += answered * double(bus.InputLatency()) + 2.0 * kSwitchGapMs;
  }
  state.counters["floor_ms"] = floorMs / double(state.iterations());
  state.counters["wall_ms"] = wallMs / double(state.iterations());
  state.counters["wall_ratio"] = wallMs / floorMs;
  state.counters["cpu_share"] = cpuSeconds * 1000.0 / wallMs;
  state.counters["failures"] = failures;
}
BENCHMARK(BM_MouseFirmwareUpdate)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
