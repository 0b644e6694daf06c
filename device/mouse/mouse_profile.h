#pragma once
// The 43 505-byte mouse profile record: at once the model the pages edit, the content of a profile
// file and the source of the mouse's two memory areas (the 59-byte settings block and the
// 4096-byte button image). Structures of bytes and little-endian numbers (alignment 1, so no
// padding), laid out byte for byte as stored.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/bytes.h"
#include "device/light_mode.h"
#include "macro/function_record.h"

namespace mouse {

constexpr int kProfileCount = 5;
constexpr int kButtonCount = 16;
constexpr int kImageBlockCount = 8;
constexpr std::size_t kNameChars = 21;   // 20 characters and the terminating zero
constexpr std::size_t kPathChars = 521;  // 520 characters and the terminating zero

constexpr std::uint16_t kBlockChecksumStart = 0x8032;
constexpr std::uint16_t kProfileChecksumStart = 0x4A61;

// Report rate codes of the settings block.
constexpr std::uint8_t kRate125Hz = 8;
constexpr std::uint8_t kRate250Hz = 4;
constexpr std::uint8_t kRate500Hz = 2;
constexpr std::uint8_t kRate1000Hz = 1;

// Effects of the lighting mode byte (a device::LightMode).
enum LightEffect : std::uint8_t {
  kLightOff = 0,
  kLightOn = 1,
  kBreathing = 2,
  kBlink = 3,
  kFluid = 4
};

// Action IDs the derived masks look for.
constexpr std::uint8_t kShiftAction = 56;     // "SHIFT"
constexpr std::uint8_t kSmartKeyAction = 78;  // "SMART KEY"
constexpr std::uint8_t kLaunchAction = 76;    // "Assign a launch"

// Three-byte colour of the device blocks, stored red, green, blue.
struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

struct DpiLevel {
  std::uint8_t enabled;  // 0 or 1
  std::uint8_t step;     // index 0-8 into the mouse's own DPI table
  Rgb colour;
};

// The mouse's settings memory.
struct MouseSettingsBlock {
  std::uint8_t reportRate;       // kRate* code
  std::uint8_t dpiLevel;         // selected level 0-5
  std::uint8_t lightingMode;     // a device::LightMode
  std::uint8_t lightSpeed;       // 1-3
  std::uint8_t lightBrightness;  // 0, 1, 2 or 4
  DpiLevel dpiLevels[6];
  std::uint8_t deviceBytes[3];            // the firmware's; kept as read or loaded
  std::uint8_t shiftMask;                 // derived: bit b when button b (0-7) is "SHIFT"
  bytes::Le<std::uint16_t> smartKeyMask;  // derived: bit b when button b (0-15) is "SMART KEY"
  std::uint8_t smartKeyDelay;             // 1-255
  Rgb leds[5];                            // LED 0 the logo, 1-4 the scroll wheel
  bytes::Le<std::uint16_t> checksum;      // BlockChecksum of bytes 0-56
};

// A colour as the host settings keep it: a marker byte 1, the 32-bit colour
// (red + 256 x green + 65536 x blue), and a zero byte.
struct ColourEntry {
  std::uint8_t marker;
  bytes::Le<std::uint32_t> colour;
  std::uint8_t tail;
};

// Settings that never go to the mouse.
struct MouseHostSettings {
  bytes::Le<std::int32_t> pointerSpeed;     // 1-20
  std::uint8_t enhancePrecision;            // 0 or 1
  bytes::Le<std::int32_t> doubleClickTime;  // 200-900 ms
  bytes::Le<std::int32_t> scrollLines;      // 1-11
  std::uint8_t scrollOnePage;               // 0 or 1
  ColourEntry dpiColours[6];
  ColourEntry ledColours[5];
  bytes::Le<std::uint32_t> userColours[9];
  bytes::Le<std::int32_t> selectedUserColour;  // 0-8
};

// One 512-byte block of the mouse's button memory: the blocks of buttons k and k + 8.
struct ButtonImageBlock {
  macro::FunctionBlock first;
  macro::FunctionBlock second;
  std::uint8_t unused[2];             // not the host's; zero after a reset, otherwise kept
  bytes::Le<std::uint16_t> checksum;  // BlockChecksum of bytes 0-509
};

struct MouseProfile {
  std::uint8_t nameBytes[kNameChars * 2];
  std::uint8_t boundProgramBytes[kPathChars * 2];
  // Buttons b and b + 8 share one 600-byte pair; use Button(b).
  macro::FunctionRecord buttonSlots[kButtonCount];
  std::uint8_t launchPathBytes[kButtonCount][kPathChars * 2];
  std::uint8_t reserved[16672];
  ButtonImageBlock buttonImage[kImageBlockCount];
  MouseSettingsBlock settings;
  MouseHostSettings host;
  bytes::Le<std::uint16_t> checksum;  // ProfileChecksum of bytes 0-43502

  static constexpr std::size_t ButtonSlot(int b) { return std::size_t((b % 8) * 2 + b / 8); }
  macro::FunctionRecord& Button(int b) { return buttonSlots[ButtonSlot(b)]; }
  const macro::FunctionRecord& Button(int b) const { return buttonSlots[ButtonSlot(b)]; }

  std::uint8_t* LaunchPathField(int b) { return launchPathBytes[b]; }

  std::u16string Name() const;
  void SetName(std::u16string_view name);
  std::u16string BoundProgram() const;
  void SetBoundProgram(std::u16string_view path);
  std::u16string LaunchPath(int b) const;
  void SetLaunchPath(int b, std::u16string_view path);

  std::span<std::uint8_t> Bytes();
  std::span<const std::uint8_t> Bytes() const;
};

static_assert(sizeof(Rgb) == 3);
static_assert(sizeof(DpiLevel) == 5);
static_assert(sizeof(MouseSettingsBlock) == 59);
static_assert(offsetof(MouseSettingsBlock, dpiLevels) == 5);
static_assert(offsetof(MouseSettingsBlock, deviceBytes) == 35);
static_assert(offsetof(MouseSettingsBlock, shiftMask) == 38);
static_assert(offsetof(MouseSettingsBlock, smartKeyMask) == 39);
static_assert(offsetof(MouseSettingsBlock, smartKeyDelay) == 41);
static_assert(offsetof(MouseSettingsBlock, leds) == 42);
static_assert(offsetof(MouseSettingsBlock, checksum) == 57);

static_assert(sizeof(ColourEntry) == 6);
static_assert(sizeof(MouseHostSettings) == 120);
static_assert(offsetof(MouseHostSettings, enhancePrecision) == 63 - 59);
static_assert(offsetof(MouseHostSettings, doubleClickTime) == 64 - 59);
static_assert(offsetof(MouseHostSettings, scrollLines) == 68 - 59);
static_assert(offsetof(MouseHostSettings, scrollOnePage) == 72 - 59);
static_assert(offsetof(MouseHostSettings, dpiColours) == 73 - 59);
static_assert(offsetof(MouseHostSettings, ledColours) == 109 - 59);
static_assert(offsetof(MouseHostSettings, userColours) == 139 - 59);
static_assert(offsetof(MouseHostSettings, selectedUserColour) == 175 - 59);

static_assert(sizeof(ButtonImageBlock) == 512);
static_assert(offsetof(ButtonImageBlock, second) == 254);
static_assert(offsetof(ButtonImageBlock, unused) == 508);
static_assert(offsetof(ButtonImageBlock, checksum) == 510);

static_assert(sizeof(MouseProfile) == 43505);
static_assert(offsetof(MouseProfile, boundProgramBytes) == 42);
static_assert(offsetof(MouseProfile, buttonSlots) == 1084);
static_assert(offsetof(MouseProfile, launchPathBytes) == 5884);
static_assert(offsetof(MouseProfile, reserved) == 22556);
static_assert(offsetof(MouseProfile, buttonImage) == 39228);
static_assert(offsetof(MouseProfile, settings) == 43324);
static_assert(offsetof(MouseProfile, host) == 43383);
static_assert(offsetof(MouseProfile, checksum) == 43503);
static_assert(std::is_trivially_copyable_v<MouseProfile>);

// Start value 0x8032 plus every byte, modulo 65536.
std::uint16_t BlockChecksum(std::span<const std::uint8_t> data);
// Start value 0x4A61 plus bytes 0-43502 of the record.
std::uint16_t ProfileChecksum(const MouseProfile& profile);

// 32-bit colour (0x00BBGGRR) of a three-byte colour, and back.
constexpr std::uint32_t ColourValue(Rgb c) {
  return std::uint32_t(c.red) | std::uint32_t(c.green) << 8 | std::uint32_t(c.blue) << 16;
}
constexpr Rgb RgbOf(std::uint32_t colour) {
  return Rgb{std::uint8_t(colour), std::uint8_t(colour >> 8), std::uint8_t(colour >> 16)};
}

}  // namespace mouse
