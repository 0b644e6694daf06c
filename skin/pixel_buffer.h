#pragma once
// The bytes of a picture, zeroed when made. A large picture gets pages of its own, made present
// in one step and given back to the system the moment the picture goes: faulting a fresh picture
// in page by page costs several times more, and freed pictures in the middle of the heap stay
// resident until the heap is trimmed. Small pictures come from the heap.
#include <cstddef>
#include <cstdint>

namespace skin {

// Under AddressSanitizer every buffer comes from the heap, where overruns are caught.
#if defined(__SANITIZE_ADDRESS__)
#define ZENTAK_PIXELS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZENTAK_PIXELS_ON_HEAP 1
#endif
#endif

class PixelBuffer {
 public:
  PixelBuffer() = default;
  explicit PixelBuffer(std::size_t size);
  ~PixelBuffer();
  PixelBuffer(const PixelBuffer& other);
  PixelBuffer& operator=(const PixelBuffer& other);
  PixelBuffer(PixelBuffer&& other) noexcept;
  PixelBuffer& operator=(PixelBuffer&& other) noexcept;

  std::uint8_t* Data() { return data_; }
  const std::uint8_t* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  // Whether the bytes lie in pages of their own.
  bool Mapped() const { return mapped_; }

  // From this size on a buffer gets pages of its own (the size from which the C library's
  // allocator maps a block of its own too).
  static constexpr std::size_t kMappedFrom = std::size_t(128) << 10;
#ifdef ZENTAK_PIXELS_ON_HEAP
  static constexpr bool kMapsLarge = false;
#else
  static constexpr bool kMapsLarge = true;
#endif

 private:
  void Free();
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace skin
