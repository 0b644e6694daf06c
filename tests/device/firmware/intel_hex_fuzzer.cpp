// Arbitrary bytes as a firmware file: splitting and reading them must never crash, and a file that
// reads must give the checksum of its image.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "device/firmware/intel_hex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace device::firmware;
  static auto image = std::make_unique<FirmwareImage>();
  const auto lines = SplitFirmwareLines({reinterpret_cast<const char*>(data), size});
  if (ParseIntelHex(lines, *image)) (void)ImageChecksum(*image);
  return 0;
}
