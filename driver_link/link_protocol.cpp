/*
 * Encodes and decodes link frames: a header of 32-bit fields for kind, sequence, a, b and payload
 * size, written with bytes::PutU32 and followed by the payload. FrameReader buffers stream bytes
 * across Feed calls and emits every complete frame in order. A header with an unknown kind or an
 * oversized payload breaks the reader for good. Also draws the random window tokens.
 */
#include "driver_link/link_protocol.h"

#include <random>

#include "common/bytes.h"

namespace driver_link {

std::vector<std::uint8_t> EncodeFrame(const Frame& frame) {
  std::vector<std::uint8_t> out(kFrameHeaderSize + frame.payload.size());
  bytes::PutU32(&out[0], std::uint32_t(frame.kind));
  bytes::PutU32(&out[4], frame.seq);
  bytes::PutU32(&out[8], frame.a);
  bytes::PutU32(&out[12], frame.b);
  bytes::PutU32(&out[16], std::uint32_t(frame.payload.size()));
  std::copy(frame.payload.begin(), frame.payload.end(), out.begin() + kFrameHeaderSize);
  return out;
}

bool FrameReader::Feed(std::span<const std::uint8_t> data, std::vector<Frame>& frames) {
  if (broken_) return false;
  buffer_.insert(buffer_.end(), data.begin(), data.end());
  std::size_t pos = 0;
  while (buffer_.size() - pos >= kFrameHeaderSize) {
    const std::uint8_t* h = buffer_.data() + pos;
    std::uint32_t kind = bytes::GetU32(h);
    std::uint32_t size = bytes::GetU32(h + 16);
    if (kind < std::uint32_t(FrameKind::Link) || kind > std::uint32_t(FrameKind::Quit) ||
        size > kMaxFramePayload) {
      broken_ = true;
      buffer_.clear();
      return false;
    }
    // A partial payload stays buffered for the next Feed. For example, a header announcing 10
    // payload bytes with only 6 arrived stops here and keeps all of it.
    if (buffer_.size() - pos - kFrameHeaderSize < size) break;
    Frame frame;
    frame.kind = FrameKind(kind);
    frame.seq = bytes::GetU32(h + 4);
    frame.a = bytes::GetU32(h + 8);
    frame.b = bytes::GetU32(h + 12);
    frame.payload.assign(h + kFrameHeaderSize, h + kFrameHeaderSize + size);
    pos += kFrameHeaderSize + size;
    frames.push_back(std::move(frame));
  }
  // All frames consumed in this call are removed in a single erase after the loop.
  buffer_.erase(buffer_.begin(), buffer_.begin() + std::ptrdiff_t(pos));
  return true;
}

std::uint32_t NewWindowToken() {
  static std::random_device device;
  std::uint32_t token = 0;
  while (token == 0) token = device();
  return token;
}

}  // namespace driver_link
