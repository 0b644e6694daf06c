// Bytes from outside at start-up: a message from another process on the instance socket and the
// light settings file. Whatever they hold, decoding never crashes, and whatever decodes encodes
// back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "app/instance_message.h"
#include "device/light_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);

  if (auto request = app::DecodeInstanceMessage(bytes)) {
    const app::InstanceMessage again = app::EncodeInstanceRequest(*request);
    if (size != again.size() || std::memcmp(again.data(), data, size) != 0) std::abort();
  }
  if (auto record = device::DecodeLightSyncFile(bytes)) {
    const device::LightSyncFile again = device::EncodeLightSyncFile(*record);
    if (size != again.size() || std::memcmp(again.data(), data, size) != 0) std::abort();
  }
  return 0;
}
