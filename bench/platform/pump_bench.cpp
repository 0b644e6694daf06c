// CPU time of a Qt-pump wait in which nothing happens: the wait must block, not spin.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "platform/qt_pump.h"
#include "bench/support/cpu_time.h"

namespace {

void BM_IdleWait(benchmark::State& state) {
  platform::QtPump pump;
  const auto waitMs = platform::Tick(state.range(0));
  double cpu = 0;
  for (auto _ : state) {
    double before = CpuSeconds();
    pump.WaitFor([] { return false; }, waitMs);
    cpu += CpuSeconds() - before;
  }
  state.counters["cpu_share"] = cpu / (double(waitMs) / 1000.0 * double(state.iterations()));
  state.counters["cpu_ms_per_wait"] = cpu * 1000.0 / double(state.iterations());
}
BENCHMARK(BM_IdleWait)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
