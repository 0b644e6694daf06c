/*
 * Builds the factory mouse profile and recomputes the fields derived from the rest of a profile:
 * the shift and smart-key masks, the block checksums and the profile checksum. Each block checksum
 * covers that block's bytes up to its own checksum field, so a block edited without RefreshDerived
 * keeps a stale checksum. The brightness helpers map a three-position slider onto stored and sent
 * values that skip 3.
 */
#include "device/mouse/profile_defaults.h"

#include <cstring>
#include <string>

#include "common/bytes.h"
#include "common/utf16.h"
#include "device/mouse/button_catalogue.h"

namespace mouse {
namespace {

constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kDpiColours[6] = {{255, 0, 0}, {255, 127, 0}, {255, 255, 0},
                                {0, 255, 0}, {0, 0, 255},   {255, 0, 255}};
// Step indices (0-8) into the mouse's nine DPI values, one for each of the six default levels.
constexpr std::uint8_t kDpiSteps[6] = {0, 1, 3, 5, 6, 8};
// red, orange, yellow, green, blue, cyan, magenta, white, black
constexpr Rgb kUserColours[9] = {{255, 0, 0},   {255, 127, 0},   {255, 255, 0},
                                 {0, 255, 0},   {0, 0, 255},     {0, 255, 255},
                                 {255, 0, 255}, {255, 255, 255}, {0, 0, 0}};

std::uint16_t SettingsChecksum(const MouseSettingsBlock& s) {
  // The checksum covers every byte before the checksum field, found with offsetof.
  return BlockChecksum(bytes::Of(s).first(offsetof(MouseSettingsBlock, checksum)));
}

void BuildImageBlock(MouseProfile& p, int k) {
  ButtonImageBlock& block = p.buttonImage[k];
  // Image block k pairs button k with button k + 8, so eight blocks cover all sixteen buttons.
  block.first = p.Button(k).block;
  block.second = p.Button(k + 8).block;
  block.checksum = BlockChecksum(bytes::Of(block).first(offsetof(ButtonImageBlock, checksum)));
}

}  // namespace

MouseSettingsBlock DefaultSettingsBlock() {
  MouseSettingsBlock s;
  // Zeroing first also clears padding and unnamed bytes, so the checksum of a default block is
  // always the same.
  std::memset(&s, 0, sizeof s);
  s.reportRate = kRate1000Hz;
  s.dpiLevel = 2;
  s.lightingMode = device::LightMode(kFluid, true).Byte();
  s.lightSpeed = 3;
  s.lightBrightness = 4;
  for (int k = 0; k < 6; ++k) s.dpiLevels[k] = DpiLevel{1, kDpiSteps[k], kDpiColours[k]};
  s.deviceBytes[0] = 0;
  s.deviceBytes[1] = 10;
  s.deviceBytes[2] = 10;
  s.smartKeyDelay = 20;
  for (Rgb& led : s.leds) led = kRed;
  // Set last, once every other byte of the block is final.
  s.checksum = SettingsChecksum(s);
  return s;
}

void ResetProfile(MouseProfile& p, int index) {
  // Clearing the whole record leaves paths, the rest of the name and unset host fields empty.
  std::memset(&p, 0, sizeof p);
  p.settings = DefaultSettingsBlock();
  for (int b = 0; b < kButtonCount; ++b) p.Button(b).block = DefaultButtonEntry(b).block;
  for (int k = 0; k < kImageBlockCount; ++k) BuildImageBlock(p, k);
  // Index 0 is named "PROFILE1".
  p.SetName(utf16::FromUtf8("PROFILE" + std::to_string(index + 1)));

  MouseHostSettings& h = p.host;
  h.pointerSpeed = 10;
  h.doubleClickTime = 550;
  h.scrollLines = 3;
  for (int i = 0; i < 9; ++i) h.userColours[i] = ColourValue(kUserColours[i]);
  for (int k = 0; k < 6; ++k)
    h.dpiColours[k] = ColourEntry{1, ColourValue(p.settings.dpiLevels[k].colour), 0};
  ResetLedColours(p);

  // Computed last, after the image blocks, name and host settings are in place.
  p.checksum = ProfileChecksum(p);
}

// The colour entries are kept in the file only; nothing reads them, so they are written with
// the colours they stand for at the two resets and nowhere else.
void ResetLedColours(MouseProfile& p) {
  for (int j = 0; j < 5; ++j) {
    p.settings.leds[j] = kRed;
    p.host.ledColours[j] = ColourEntry{1, ColourValue(kRed), 0};
  }
}

void RefreshDerived(MouseProfile& p) {
  MouseSettingsBlock& s = p.settings;
  s.shiftMask = 0;
  for (int b = 0; b < 8; ++b)
    if (p.Button(b).block.action == kShiftAction) s.shiftMask |= std::uint8_t(1u << b);
  std::uint16_t smartKeys = 0;
  for (int b = 0; b < kButtonCount; ++b)
    if (p.Button(b).block.action == kSmartKeyAction) smartKeys |= std::uint16_t(1u << b);
  s.smartKeyMask = smartKeys;
  // The masks go in before the settings checksum, and the image blocks before the profile
  // checksum, which comes last.
  s.checksum = SettingsChecksum(s);
  for (int k = 0; k < kImageBlockCount; ++k) BuildImageBlock(p, k);
  p.checksum = ProfileChecksum(p);
}

std::uint8_t BrightnessForPosition(int position) {
  if (position <= 0) return 0;
  // Positions 1 and 2 are stored as they are, and 3 or more is stored as 4.
  return position >= 3 ? 4 : std::uint8_t(position);
}

// A stored 4 (or 3) shows as position 3.
int BrightnessPosition(std::uint8_t stored) { return stored >= 3 ? 3 : stored; }

// A profile that stores 3 (shown as position 3) is sent with the same brightness as a stored 4.
std::uint8_t BrightnessToSend(std::uint8_t stored) { return stored == 3 ? 4 : stored; }

}  // namespace mouse
