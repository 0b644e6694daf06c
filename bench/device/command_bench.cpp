// 100 echoed commands over the emulated bus (1 ms input latency) on the real Qt pump. Prints the
// wall time as a ratio to the floor that the latency and the 2 ms transfer gap allow, and the CPU
// time as a share of the wall time: the waits must block, not spin.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>

#include "device/class_device.h"
#include "platform/qt_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "tests/support/echo_device.h"
#include "bench/support/cpu_time.h"

namespace {

constexpr int kCommands = 100;

void BM_EchoedCommands(benchmark::State& state) {
  platform::QtPump pump;
  sim::SimHidBus bus(pump);
  device::NullMainWindowPort window;
  testing_support::EchoInterface echo(bus, "echo",
                                      testing_support::VendorIdentity(0x1234, 0x5678, 0x0099));
  testing_support::EchoClassDevice device({bus, pump, window}, 0x1234, 0x5678);
  bus.SetDeviceDataHandler([&](platform::HidDevice& hid, std::uint8_t id, const std::uint8_t* data,
                               std::size_t size) { device.OfferInputReport(hid, id, data, size); });
  echo.Plug();
  pump.ProcessMessages();
  if (device.PollInterface() != 1) {
    state.SkipWithError("the echo interface was not claimed");
    return;
  }

  // Each command may start 2 ms after the previous write and ends one latency after its own.
  const double latencyMs = bus.InputLatency();
  const double floorMs =
      (kCommands - 1) * std::max<double>(device::TClassDevice::kTransferGapMs, latencyMs) +
      latencyMs;
  double wallMs = 0;
  double cpuSeconds = 0;
  int failures = 0;
  for (auto _ : state) {
    pump.Sleep(5);  // the attach's transfer gap lies behind
    const double cpuBefore = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCommands; ++i)
      if (!device.SendCommand(std::uint8_t(1 + i % 7), 0xC000, nullptr, 0)) ++failures;
    wallMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cpuSeconds += CpuSeconds() - cpuBefore;
  }
  const double iterations = double(state.iterations());
  state.counters["floor_ms"] = floorMs;
  state.counters["wall_ms"] = wallMs / iterations;
  state.counters["wall_ratio"] = wallMs / iterations / floorMs;
  state.counters["cpu_share"] = cpuSeconds * 1000.0 / wallMs;
  state.counters["failures"] = failures;
}
BENCHMARK(BM_EchoedCommands)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
