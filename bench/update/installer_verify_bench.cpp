// Verifying the largest installer the update accepts (512 MiB) against its signed manifest, as
// the program and the privileged helper do before running it. Prints the throughput and the peak
// resident memory during the check: the file is hashed as it is read, so the peak stays flat
// instead of growing with the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "sim/update_server/update_signing.h"
#include "tests/support/temp_dir.h"
#include "update/installer_version.h"
#include "update/signed_manifest.h"
#include "update/update_names.h"

namespace {

// VmHWM of /proc/self/status in KiB.
long PeakRssKiB() {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word)
    if (word == "VmHWM:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  return -1;
}

// Starts the peak over from the current use (Linux: "5" to clear_refs).
void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_VerifyLargestInstaller(benchmark::State& state) {
  TempDir dir;
  const std::string name = update::InstallerName(false, {9, 0, 0, 0});
  const std::filesystem::path file = dir / name;
  {
    // Sparse: the disk holds nothing, reading it still hashes every byte.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::ftruncate(fd, off_t(update::kInstallerLimit)) != 0) {
      state.SkipWithError("cannot make the installer file");
      if (fd >= 0) ::close(fd);
      return;
    }
    ::close(fd);
  }
  const sim::SigningSeed seed = sim::SeedFrom(3);
  const update::PublicKey key = *update::ParsePublicKey(sim::PublicKeyHex(seed));
  update::Manifest manifest;
  manifest.file = name;
  manifest.version = "9.0.0.0";
  manifest.size = std::uint64_t(update::kInstallerLimit);
  manifest.sha256 = update::Sha256OfFile(file).value_or(update::Sha256{});
  manifest.kind = "installer";
  const std::string text =
      update::SignedManifestText(manifest, sim::Sign(seed, update::ManifestBody(manifest)));

  const long before = PeakRssKiB();
  ResetPeakRss();
  const long baseline = PeakRssKiB();
  long peak = 0;
  for (auto _ : state) {
    const auto read = update::ReadSignedManifest(text, key);
    const bool ok = read && update::FileMatchesManifest(file, *read);
    if (!ok) state.SkipWithError("the installer did not verify");
    peak = std::max(peak, PeakRssKiB());
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * update::kInstallerLimit);
  state.counters["peak_rss_growth_MiB"] = double(peak - baseline) / 1024.0;
  state.counters["peak_rss_MiB"] = double(peak) / 1024.0;
  state.counters["rss_before_MiB"] = double(before) / 1024.0;
}
BENCHMARK(BM_VerifyLargestInstaller)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
