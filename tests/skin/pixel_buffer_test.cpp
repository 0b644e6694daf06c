// A large picture's memory is present when made and back with the system the moment it goes.
#include "skin/pixel_buffer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace skin {
namespace {

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

TEST(PixelBuffer, ZeroedCopiedAndALargeOneGivenBackAtOnce) {
  constexpr std::size_t kLarge = std::size_t(8) << 20;
  const long before = ResidentBytes();
  auto buffer = std::make_unique<PixelBuffer>(kLarge);
  const long made = ResidentBytes();
  ASSERT_EQ(buffer->Size(), kLarge);
  EXPECT_TRUE(std::all_of(buffer->Data(), buffer->Data() + kLarge, [](auto b) { return b == 0; }));
  buffer->Data()[kLarge - 1] = 7;

  PixelBuffer copy = *buffer;
  EXPECT_EQ(copy.Data()[kLarge - 1], 7);
  EXPECT_NE(copy.Data(), buffer->Data());
  PixelBuffer moved = std::move(copy);
  EXPECT_EQ(copy.Data(), nullptr);
  EXPECT_EQ(moved.Data()[kLarge - 1], 7);

  PixelBuffer small(100);
  EXPECT_FALSE(small.Mapped()) << "small buffers come from the heap";
  EXPECT_EQ(small.Data()[99], 0);

  EXPECT_EQ(buffer->Mapped(), PixelBuffer::kMapsLarge);
  if (PixelBuffer::kMapsLarge) {  // not under AddressSanitizer, which wants every buffer on its heap
    EXPECT_GE(made - before, long(kLarge)) << "present when made, not page by page";
    const long held = ResidentBytes();
    buffer.reset();
    EXPECT_LE(ResidentBytes(), held - long(kLarge)) << "given back when it goes";
  }
}

}  // namespace
}  // namespace skin
