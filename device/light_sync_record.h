#pragma once
// The common lighting of light synchronisation: the 48-byte record the light-sync page edits,
// keeps in "config/lightSyncData.bin" (followed there by its checksum) and hands to every device
// that joins, which maps it onto its own lighting.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#pragma pack(push, 1)
struct LightSyncRecord {
  std::uint8_t effect;      // 0 full lightened, 1 breathing, 2 blink
  std::uint8_t randomMode;  // 1 random colours, 0 one colour
  std::uint8_t brightness;  // 0-3
  std::uint8_t speed;       // 0-2
  std::uint32_t kindMask;   // bit k: device kind k follows the common lighting
  std::uint32_t colour;     // 0x00BBGGRR
  std::uint32_t swatches[9];
};
#pragma pack(pop)

static_assert(sizeof(LightSyncRecord) == 48);
static_assert(offsetof(LightSyncRecord, kindMask) == 4);
static_assert(offsetof(LightSyncRecord, colour) == 8);
static_assert(offsetof(LightSyncRecord, swatches) == 12);
static_assert(std::is_trivially_copyable_v<LightSyncRecord>);
