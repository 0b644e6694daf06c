#include "sim/mouse/mouse_memory.h"

#include <algorithm>
#include <initializer_list>

#include "common/bytes.h"

namespace sim {

namespace {

// The firmware's factory settings: 1000 Hz, DPI level 2, fluid random lighting at speed 3 and
// full brightness, six enabled DPI levels, smart-key delay 20, five red LEDs.
constexpr std::uint8_t kFactorySettings[57] = {
    1, 2, 0x84, 3, 4,
    1, 0, 255, 0, 0,   1, 1, 255, 127, 0,  1, 3, 255, 255, 0,
    1, 5, 0, 255, 0,   1, 6, 0, 0, 255,    1, 8, 255, 0, 255,
    0, 10, 10, 0, 0, 0, 20,
    255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0};

// One button-function block as the firmware executes it: kind, action, repeat count, events.
void PutFunction(std::uint8_t* block, std::uint8_t kind, std::uint8_t action, std::uint8_t repeat,
                 std::initializer_list<std::uint16_t> events) {
  std::fill(block, block + 254, 0);
  block[0] = kind;
  block[1] = action;
  block[2] = repeat;
  block[3] = std::uint8_t(events.size());
  std::size_t i = 0;
  for (std::uint16_t word : events) bytes::PutU16(block + 4 + 2 * i++, word);
}

// Factory buttons 1-16: left, right, middle, forward, back, DPI up, DPI down twice, then off.
void PutFactoryButton(std::uint8_t* block, int b) {
  switch (b) {
    case 0: return PutFunction(block, 0, 13, 0, {0x2001});
    case 1: return PutFunction(block, 0, 14, 0, {0x2002});
    case 2: return PutFunction(block, 0, 15, 0, {0x2004});
    case 3: return PutFunction(block, 0, 21, 0, {0x2010});
    case 4: return PutFunction(block, 0, 20, 0, {0x2008});
    case 5: return PutFunction(block, 9, 31, 1, {0x3005});
    case 6:
    case 7: return PutFunction(block, 9, 32, 1, {0x3006});
    default: return PutFunction(block, 7, 77, 1, {});
  }
}

}  // namespace

void MouseMemory::Reset() {
  bytes_.fill(0xFF);
  std::copy(std::begin(kFactorySettings), std::end(kFactorySettings), Settings().begin());
  SealSettings();
  for (std::size_t k = 0; k < kBlockCount; ++k) {
    std::uint8_t* block = Buttons().data() + k * kBlockSize;
    PutFactoryButton(block, int(k));
    PutFactoryButton(block + 254, int(k + 8));
    block[508] = block[509] = 0;
    SealButtonBlock(k);
  }
}

void MouseMemory::SealSettings() {
  auto s = Settings();
  bytes::PutU16(s.data() + kSettingsChecksum, bytes::Sum16(kChecksumStart, s.first(57)));
}

void MouseMemory::SealButtonBlock(std::size_t k) {
  std::uint8_t* block = Buttons().data() + k * kBlockSize;
  bytes::PutU16(block + 510, bytes::Sum16(kChecksumStart, {block, 510}));
}

bool MouseMemory::SettingsValid() const {
  auto s = Settings();
  return bytes::GetU16(s.data() + kSettingsChecksum) == bytes::Sum16(kChecksumStart, s.first(57));
}

bool MouseMemory::ButtonBlockValid(std::size_t k) const {
  const std::uint8_t* block = Buttons().data() + k * kBlockSize;
  return bytes::GetU16(block + 510) == bytes::Sum16(kChecksumStart, {block, 510});
}

void MouseMemory::EraseButtonBlock(std::size_t k) {
  std::fill_n(Buttons().data() + k * kBlockSize, kBlockSize, 0xFF);
}

}  // namespace sim
