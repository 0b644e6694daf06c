// The mouse class against the emulated mouse on the real Qt pump, with 1 ms USB frames: the read
// made at attaching (status, settings, 4096 bytes of buttons) and a forced write of a whole
// profile. Each is printed as a ratio to the floor that the frames and the 2 ms transfer gap allow
// for the transfers it made, and with its CPU time as a share of the wall time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <functional>

#include "common/paths.h"
#include "device/mouse/vyk_mouse_device.h"
#include "platform/pointer/memory_pointer_settings.h"
#include "platform/qt_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse/emulated_mouse.h"
#include "tests/support/temp_dir.h"
#include "bench/support/cpu_time.h"

namespace {

// An attached mouse device object and its emulated mouse.
struct Rig {
  Rig() {
    temp.UseAsRoots();
    TempDir::Write(temp / "res" / "vyk_mouse_config-set.ini",
                   "[Setting]\nVID=1209\nPID=0001\nActiveProfile=0\n");
    mouse::TClassDeviceVykMouse::Services services;
    services.pointer = std::make_shared<platform::MemoryPointerSettings>();
    device = std::make_unique<mouse::TClassDeviceVykMouse>(
        device::DeviceEnvironment{bus, pump, window}, std::move(services));
    bus.SetDeviceChangeHandler([this] { device->PollInterface(); });
    bus.SetDeviceDataHandler([this](platform::HidDevice& hid, std::uint8_t id,
                                    const std::uint8_t* data, std::size_t size) {
      device->OfferInputReport(hid, id, data, size);
    });
    emulated.Plug();
    pump.WaitFor([this] { return device->stateLoaded; }, 5000);
  }
  ~Rig() { device.reset(); }

  TempDir temp;
  platform::QtPump pump;
  sim::SimHidBus bus{pump};
  device::NullMainWindowPort window;
  sim::EmulatedMouse emulated{bus};
  std::unique_ptr<mouse::TClassDeviceVykMouse> device;
};

// Runs `operation` once per iteration and reports wall time against the floor of the transfers
// the emulated mouse saw: each may start 2 ms after the one before, the last ends a frame later.
void Measure(benchmark::State& state, Rig& rig, const std::function<bool()>& operation) {
  if (!rig.device->stateLoaded) {
    state.SkipWithError("the emulated mouse did not attach");
    return;
  }
  // One untimed run first: it saves the profile files that attaching left unsaved, so the timed
  // runs measure the transfers (an unchanged profile file is not rewritten).
  operation();
  const double frameMs = rig.bus.InputLatency();
  const double gapMs = device::TClassDevice::kTransferGapMs;
  double wallMs = 0, floorMs = 0, cpuSeconds = 0, beforeFirstMs = 0;
  int failures = 0;
  std::size_t transfers = 0;
  for (auto _ : state) {
    rig.pump.Sleep(5);  // the previous transfer's gap lies behind
    rig.emulated.ClearRequests();
    const double cpuBefore = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const platform::Tick startTick = rig.pump.Now();
    if (!operation()) ++failures;
    wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
    cpuSeconds += CpuSeconds() - cpuBefore;
    transfers = rig.emulated.Requests().size();
    // Work done before the first transfer (profile files, derived fields, desktop settings).
    if (transfers) beforeFirstMs += platform::Elapsed(startTick, rig.emulated.Requests()[0].time);
    floorMs += double(transfers - 1) * std::max(gapMs, frameMs) + frameMs;
  }
  const double iterations = double(state.iterations());
  state.counters["transfers"] = double(transfers);
  state.counters["before_first_ms"] = beforeFirstMs / iterations;
  state.counters["floor_ms"] = floorMs / iterations;
  state.counters["wall_ms"] = wallMs / iterations;
  state.counters["wall_ratio"] = wallMs / floorMs;
  state.counters["cpu_share"] = cpuSeconds * 1000.0 / wallMs;
  state.counters["failures"] = failures;
}

void BM_AttachRead(benchmark::State& state) {
  Rig rig;
  Measure(state, rig, [&] { return rig.device->ReadDeviceProfile(); });
}
BENCHMARK(BM_AttachRead)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ForcedWrite(benchmark::State& state) {
  Rig rig;
  Measure(state, rig, [&] {
    rig.device->WriteDeviceProfile(true, true);
    return rig.emulated.CompletedWriteSequences() > 0;
  });
}
BENCHMARK(BM_ForcedWrite)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
