/*
 * Owns a zero-filled byte buffer, from anonymous pages when kMapsLarge is set and the size reaches
 * kMappedFrom, else from new[]; mapped_ tells Free which release to use. Copies allocate and copy
 * the bytes; moves hand over the pointer and leave the source empty.
 */
#include "skin/pixel_buffer.h"

#include <sys/mman.h>

#include <cstring>
#include <new>
#include <utility>

namespace skin {

PixelBuffer::PixelBuffer(std::size_t size) : size_(size) {
  if (size == 0) return;
  if (kMapsLarge && size >= kMappedFrom) {
    // Fresh anonymous pages are zero.
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    // When mapping fails the heap path below is taken instead.
    if (pages != MAP_FAILED) {
      data_ = static_cast<std::uint8_t*>(pages);
      mapped_ = true;
      return;
    }
  }
  data_ = new std::uint8_t[size]();
}

PixelBuffer::~PixelBuffer() { Free(); }

void PixelBuffer::Free() {
  if (mapped_)
    munmap(data_, size_);
  else
    delete[] data_;
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

PixelBuffer::PixelBuffer(const PixelBuffer& other) : PixelBuffer(other.size_) {
  if (size_ != 0) std::memcpy(data_, other.data_, size_);
}

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
  // The copy is built before the old buffer is freed, so a failing allocation leaves this object
  // as it was.
  if (this != &other) *this = PixelBuffer(other);
  return *this;
}

PixelBuffer::PixelBuffer(PixelBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
  if (this != &other) {
    Free();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

}  // namespace skin
