/*
 * Packs requests into the fixed 12-byte message and checks incoming bytes against the exact
 * combinations, so encoding and decoding round-trip each InstanceRequest.
 */
#include "app/instance_message.h"

#include "common/bytes.h"

namespace app {

InstanceMessage EncodeInstanceMessage(std::uint32_t message, std::uint32_t code,
                                      std::uint32_t tag) {
  InstanceMessage bytes{};
  bytes::PutU32(bytes.data(), message);
  bytes::PutU32(bytes.data() + 4, code);
  bytes::PutU32(bytes.data() + 8, tag);
  return bytes;
}

InstanceMessage EncodeInstanceRequest(InstanceRequest request) {
  switch (request) {
    case InstanceRequest::Close:
      return EncodeInstanceMessage(kCloseMessage, kCloseCode);
    case InstanceRequest::CloseAndDelete:
      return EncodeInstanceMessage(kCloseMessage, kCloseDeleteCode);
    case InstanceRequest::Show:
      break;
  }
  // Show reuses kCloseCode as its code, the pair that decoding accepts for Show; any value outside
  // the enum also ends up here.
  return EncodeInstanceMessage(kShowMessage, kCloseCode);
}

std::optional<InstanceRequest> DecodeInstanceMessage(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kInstanceMessageSize) return std::nullopt;
  const std::uint32_t message = bytes::GetU32(bytes.data());
  const std::uint32_t code = bytes::GetU32(bytes.data() + 4);
  // Length is checked first, then the tag, before any combination is tried; a known message with
  // another code yields nothing.
  if (bytes::GetU32(bytes.data() + 8) != kInstanceTag) return std::nullopt;
  if (message == kCloseMessage && code == kCloseCode) return InstanceRequest::Close;
  if (message == kCloseMessage && code == kCloseDeleteCode) return InstanceRequest::CloseAndDelete;
  if (message == kShowMessage && code == kCloseCode) return InstanceRequest::Show;
  return std::nullopt;
}

}  // namespace app
