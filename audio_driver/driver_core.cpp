/*
 * Decodes driver requests by numeric code into calls on the audio endpoint, the light controller
 * or the stored effect settings, and builds replies for reads. Handle is the entry point: it runs
 * Carry, then calls onEffectsChanged only after a successful request with code 48, 49, 80, 96 or
 * 97. Each request checks its exact payload size first. A size mismatch, an unknown code or an
 * endpoint failure gives kFailed. Replies are appended only on success.
 */
#include "audio_driver/driver_core.h"

#include <cstring>

#include "common/bytes.h"
#include "driver_link/link_protocol.h"

namespace audio_driver {

namespace {

using driver_link::LightCommandRecord;

// Requests with one 32-bit value must carry exactly that.
bool OneValue(std::span<const std::uint8_t> payload, std::int32_t& value) {
  // A payload of any other size is rejected, not truncated or padded.
  if (payload.size() != 4) return false;
  value = bytes::GetI32(payload.data());
  return true;
}

DriverReply ValueReply(std::int32_t first, std::int32_t second) {
  // Two 4-byte values, first then second. Negative values keep their bit pattern through the
  // unsigned cast.
  DriverReply reply{driver_link::kValueReplyCode, std::vector<std::uint8_t>(8)};
  bytes::PutU32(&reply.data[0], std::uint32_t(first));
  bytes::PutU32(&reply.data[4], std::uint32_t(second));
  return reply;
}

bool ReadRecord(std::span<const std::uint8_t> payload, LightCommandRecord& record) {
  // The payload must be exactly one record. Copying it into a local record gives its fields proper
  // alignment before they are read.
  if (payload.size() != sizeof record) return false;
  std::memcpy(&record, payload.data(), sizeof record);
  // Records with another address, or with more data than kLightDataMax, are refused before the
  // light controller sees them.
  return record.address == kLightAddress && record.size <= driver_link::kLightDataMax;
}

}  // namespace

DriverCore::DriverCore(AudioEndpoint& audio, light::LightController& light,
                       std::uint16_t vendorId, std::uint16_t productId)
    : audio_(audio), light_(light), vendorId_(vendorId), productId_(productId) {}

int DriverCore::LightWrite(std::span<const std::uint8_t> payload) {
  LightCommandRecord record;
  if (!ReadRecord(payload, record)) return kFailed;
  return light_.Write(record.subCommand, {record.data, record.size}) ? kOk : kFailed;
}

int DriverCore::LightRead(std::span<const std::uint8_t> payload,
                          std::vector<DriverReply>& replies) {
  LightCommandRecord record;
  if (!ReadRecord(payload, record)) return kFailed;
  // The request record is reused as the reply. Its data is zeroed so that bytes the controller
  // leaves unfilled come back as 0, and the whole record, header included, is sent back.
  std::memset(record.data, 0, sizeof record.data);
  if (!light_.Read(record.subCommand, {record.data, record.size})) return kFailed;
  auto raw = bytes::Of(record);
  replies.push_back({driver_link::kReadReplyCode, {raw.begin(), raw.end()}});
  return kOk;
}

int DriverCore::Handle(std::uint32_t code, std::span<const std::uint8_t> payload,
                       std::vector<DriverReply>& replies) {
  int result = Carry(code, payload, replies);
  // Code 64 also stores an effect value but is not in this list, so it never triggers
  // onEffectsChanged.
  const bool effect = code == 48 || code == 49 || code == 80 || code == 96 || code == 97;
  if (result == kOk && effect && onEffectsChanged) onEffectsChanged();
  return result;
}

int DriverCore::Carry(std::uint32_t code, std::span<const std::uint8_t> payload,
                      std::vector<DriverReply>& replies) {
  std::int32_t value = 0;
  switch (code) {
    case 1:  // is the headset known?
      if (payload.size() != 4) return kFailed;
      // The first two bytes must match vendorId_ and the next two productId_, read with
      // bytes::GetU16.
      return bytes::GetU16(payload.data()) == vendorId_ &&
                     bytes::GetU16(payload.data() + 2) == productId_
                 ? kOk
                 : kFailed;
    case 3:
      return LightWrite(payload);
    case 4:
      return LightRead(payload, replies);
    case 16:
      if (!OneValue(payload, value)) return kFailed;
      // Only bit 0 counts: 3 mutes and 2 unmutes.
      return audio_.SetMicMute(value & 1) ? kOk : kFailed;
    case 17:
      if (!OneValue(payload, value)) return kFailed;
      // The level passes through unchecked here; OwnAudioState clamps it to 0..100.
      return audio_.SetMicVolume(value) ? kOk : kFailed;
    case 18: {
      if (!payload.empty()) return kFailed;
      auto level = audio_.MicVolume();
      if (!level) return kFailed;
      replies.push_back(ValueReply(*level, 0));
      return kOk;
    }
    case 32:
      if (!OneValue(payload, value)) return kFailed;
      // With OwnAudioState, the master level rescales both channels and keeps their balance.
      return audio_.SetVolume(value) ? kOk : kFailed;
    case 33: {
      if (!payload.empty()) return kFailed;
      auto lr = audio_.LeftRight();
      if (!lr) return kFailed;
      replies.push_back(ValueReply(lr->first, lr->second));
      return kOk;
    }
    case 34:
      // Two signed 32-bit levels, left then right.
      if (payload.size() != 8) return kFailed;
      return audio_.SetLeftRight(bytes::GetI32(payload.data()), bytes::GetI32(payload.data() + 4))
                 ? kOk
                 : kFailed;
    case 35:
      if (!OneValue(payload, value)) return kFailed;
      return audio_.SetMute(value & 1) ? kOk : kFailed;
    case 36: {
      if (!payload.empty()) return kFailed;
      auto level = audio_.Volume();
      if (!level) return kFailed;
      replies.push_back(ValueReply(*level, 0));
      return kOk;
    }
    case 37: {
      if (!payload.empty()) return kFailed;
      auto mute = audio_.Mute();
      if (!mute) return kFailed;
      replies.push_back(ValueReply(*mute ? 1 : 0, 0));
      return kOk;
    }
    case 48:
      if (!OneValue(payload, value)) return kFailed;
      effects_.equaliserOn = value != 0;
      return kOk;
    case 49:
      // Only presets 0 to 5 are accepted. Anything else fails and leaves the stored preset
      // unchanged.
      if (!OneValue(payload, value) || value < 0 || value > 5) return kFailed;
      effects_.preset = value;
      return kOk;
    case 64:
      if (!OneValue(payload, value)) return kFailed;
      effects_.request64 = value;
      return kOk;
    case 80:
      if (!OneValue(payload, value)) return kFailed;
      effects_.surround = value != 0;
      return kOk;
    case 96:
      if (!OneValue(payload, value)) return kFailed;
      effects_.virtual71 = value;
      return kOk;
    case 97:
      // 68 bytes: a 4-byte header, eight 4-byte gains from offset 4, and eight 4-byte angles from
      // offset 36 (4 + 8 × 4), ending at 36 + 32 = 68.
      if (payload.size() != 68) return kFailed;
      effects_.virtualHeader = bytes::GetU32(payload.data());
      for (int i = 0; i < 8; ++i) {
        // Raw bytes are copied with no byte-order conversion, unlike the header, which is read
        // through GetU32.
        std::memcpy(&effects_.gains[i], payload.data() + 4 + 4 * i, 4);
        std::memcpy(&effects_.angles[i], payload.data() + 36 + 4 * i, 4);
      }
      return kOk;
    // Any code not listed above fails.
    default:
      return kFailed;
  }
}

}  // namespace audio_driver
