// The HID layer's own costs: parsing a report descriptor, and a command answered by an echo on
// the emulated bus, in virtual time (CPU cost per report) and on the Qt pump with 1 ms frames
// (the round trip a command sees, and whether the wait spins a core).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "platform/hid/report_descriptor.h"
#include "platform/qt_pump.h"
#include "platform/sim_pump.h"
#include "sim/hid/emulated_hid_device.h"
#include "sim/hid/sim_hid_bus.h"
#include "bench/support/cpu_time.h"

namespace {

const std::vector<std::uint8_t> kVendorDescriptor = {
    0x06, 0x32, 0xFF, 0x0A, 0x32, 0xFF, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
    0x85, 0x04, 0x95, 0x3F, 0x09, 0x01, 0x81, 0x02, 0x09, 0x02, 0x91, 0x02, 0x85, 0x20, 0x95,
    0x3B, 0x09, 0x03, 0xB1, 0x02, 0x85, 0x3F, 0x95, 0x04, 0x09, 0x04, 0xB1, 0x02, 0xC0};

class EchoDevice : public sim::EmulatedHidDevice {
 public:
  explicit EchoDevice(sim::SimHidBus& bus)
      : EmulatedHidDevice(bus, "echo", {{0x1209, 0x0001, 0x0099}, u"echo", kVendorDescriptor, {}}) {}

 protected:
  bool OnOutputReport(const std::uint8_t* data, std::size_t size) override {
    SendInput(data[0], data + 1, size - 1);
    return true;
  }
};

// Writes 64-byte commands and waits for each echo, as the command transport does.
template <typename Pump>
void EchoRoundTrips(benchmark::State& state, Pump& pump) {
  sim::SimHidBus bus(pump);
  EchoDevice device(bus);
  device.Plug();
  platform::HidDevice* hid = bus.CheckOut([](platform::HidDevice&) { return true; });
  int answers = 0;
  bus.SetDeviceDataHandler([&](platform::HidDevice&, std::uint8_t, const std::uint8_t*,
                               std::size_t) { ++answers; });
  std::uint8_t frame[64] = {4, 1};
  double cpu = 0;
  for (auto _ : state) {
    const double before = CpuSeconds();
    const int expected = answers + 1;
    std::size_t written = 0;
    hid->WriteOutputReport(frame, sizeof frame, written);
    if (!pump.WaitFor([&] { return answers == expected; }, 5000))
      state.SkipWithError("no echo");
    cpu += CpuSeconds() - before;
    device.ClearRequests();
  }
  state.counters["cpu_ms_per_echo"] = cpu * 1000.0 / double(state.iterations());
}

void BM_ParseVendorDescriptor(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::hid::ParseReportDescriptor(kVendorDescriptor));
}
BENCHMARK(BM_ParseVendorDescriptor);

void BM_EchoInVirtualTime(benchmark::State& state) {
  platform::SimPump pump;
  EchoRoundTrips(state, pump);
}
BENCHMARK(BM_EchoInVirtualTime);

void BM_EchoOnQtPump(benchmark::State& state) {
  platform::QtPump pump;
  EchoRoundTrips(state, pump);
}
BENCHMARK(BM_EchoOnQtPump)->Iterations(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
