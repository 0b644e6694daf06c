#pragma once
// Little-endian field access and the 16-bit additive checksums used by every record and data
// file of the program.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

static_assert(std::endian::native == std::endian::little,
              "records are laid out as little-endian packed structures");

namespace bytes {

inline std::uint16_t GetU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::uint32_t GetU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
inline std::int32_t GetI32(const std::uint8_t* p) { return std::int32_t(GetU32(p)); }
inline void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
inline void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// Start value plus every byte as an unsigned value, modulo 65536.
inline std::uint16_t Sum16(std::uint16_t start, std::span<const std::uint8_t> data) {
  std::uint32_t sum = start;
  for (std::uint8_t b : data) sum += b;
  return std::uint16_t(sum);
}

// The bytes of a trivially copyable record, for checksums and file writes.
template <typename T>
std::span<const std::uint8_t> Of(const T& record) {
  return {reinterpret_cast<const std::uint8_t*>(&record), sizeof(T)};
}
template <typename T>
std::span<std::uint8_t> Of(T& record) {
  return {reinterpret_cast<std::uint8_t*>(&record), sizeof(T)};
}

}  // namespace bytes
