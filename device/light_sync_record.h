#pragma once
// The common lighting that devices joining light synchronisation follow: the 48-byte record the
// lighting page edits, stores in "config/lightSyncData.bin" and hands to each device's
// ApplyLightSync. Colours are 0x00BBGGRR.
#include <array>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct LightSyncRecord {
  std::uint8_t effect;      // LightSyncEffect
  std::uint8_t randomMode;  // 1: random colours, 0: the current colour
  std::uint8_t brightness;  // 0 to 3
  std::uint8_t speed;       // 0 to 2
  std::uint32_t kindMask;   // bit k: device kind k follows the common setting
  std::uint32_t color;      // current colour
  std::array<std::uint32_t, 9> swatches;  // eight user colours and one fixed swatch
};
#pragma pack(pop)
static_assert(sizeof(LightSyncRecord) == 48);
static_assert(offsetof(LightSyncRecord, kindMask) == 4);
static_assert(offsetof(LightSyncRecord, color) == 8);
static_assert(offsetof(LightSyncRecord, swatches) == 12);

enum LightSyncEffect : std::uint8_t {
  kLightEffectFull = 0,       // "FULL LIGHTENED"
  kLightEffectBreathing = 1,  // "BREATHING CYCLE"
  kLightEffectBlink = 2,      // "BLINK"
};

// Device kinds, as bit numbers of kindMask and of each class's LightSyncKindMask.
enum LightSyncKind : int {
  kLightKindKeyboard = 0,
  kLightKindMouse = 1,
  kLightKindMousePad = 2,
  kLightKindHeadset = 3,
  kLightKindSpeaker = 4,
  kLightKindChassis = 5,
  kLightKindFan = 6,
  kLightKindHub = 7,
};
