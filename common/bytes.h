#pragma once
// Little-endian field access and the 16-bit additive checksums used by every record and data
// file of the program.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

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

// A little-endian number kept as plain bytes: a record field of alignment 1 that reads and
// assigns like the number, so records need no packing and references to fields are never
// misaligned.
template <typename T>
class Le {
  static_assert(std::is_integral_v<T>);

 public:
  Le() = default;
  constexpr Le(T value) { *this = value; }
  constexpr Le& operator=(T value) {
    auto u = std::make_unsigned_t<T>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) b_[i] = std::uint8_t(u >> (8 * i));
    return *this;
  }
  constexpr operator T() const {
    std::make_unsigned_t<T> u = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) u |= std::make_unsigned_t<T>(b_[i]) << (8 * i);
    return T(u);
  }

 private:
  std::uint8_t b_[sizeof(T)];
};

}  // namespace bytes
