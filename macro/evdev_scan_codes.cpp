#include "macro/evdev_scan_codes.h"

#include <linux/input-event-codes.h>

#include "macro/key_identity.h"

namespace macro {
namespace {

constexpr std::uint8_t kExt = key_flags::kExtended;
constexpr std::uint8_t kMedia = key_flags::kExtended | key_flags::kInjected;
constexpr std::uint32_t kXkbKeycodeOffset = 8;

struct EvdevKey {
  std::uint32_t evdev;
  ScanInput input;
};

// Keys whose evdev code differs from their set-1 scan code, or that need flags. Right Shift and
// Num Lock carry the extended flag as on the keyboards the table was made for; Pause does not.
constexpr EvdevKey kSpecialKeys[] = {
    {KEY_RIGHTSHIFT, {0x36, kExt}},
    {KEY_NUMLOCK, {0x45, kExt}},
    {KEY_KPENTER, {0x1C, kExt}},
    {KEY_RIGHTCTRL, {0x1D, kExt}},
    {KEY_KPSLASH, {0x35, kExt}},
    {KEY_SYSRQ, {0x37, kExt}},  // Print Screen
    {KEY_RIGHTALT, {0x38, kExt}},
    {KEY_HOME, {0x47, kExt}},
    {KEY_UP, {0x48, kExt}},
    {KEY_PAGEUP, {0x49, kExt}},
    {KEY_LEFT, {0x4B, kExt}},
    {KEY_RIGHT, {0x4D, kExt}},
    {KEY_END, {0x4F, kExt}},
    {KEY_DOWN, {0x50, kExt}},
    {KEY_PAGEDOWN, {0x51, kExt}},
    {KEY_INSERT, {0x52, kExt}},
    {KEY_DELETE, {0x53, kExt}},
    {KEY_PAUSE, {0x45, 0}},
    {KEY_HANGEUL, {0xF2, kExt}},
    {KEY_HANJA, {0xF1, kExt}},
    {KEY_LEFTMETA, {0x5B, kExt}},
    {KEY_RIGHTMETA, {0x5C, kExt}},
    {KEY_COMPOSE, {0x5D, kExt}},  // Menu
    {KEY_F13, {0x64, 0}},
    {KEY_F14, {0x65, 0}},
    {KEY_F15, {0x66, 0}},
    {KEY_F16, {0x67, 0}},
    {KEY_F17, {0x68, 0}},
    {KEY_F18, {0x69, 0}},
    {KEY_F19, {0x6A, 0}},
    {KEY_F20, {0x6B, 0}},
    {KEY_F21, {0x6C, 0}},
    {KEY_F22, {0x6D, 0}},
    {KEY_F23, {0x6E, 0}},
    {KEY_F24, {0x76, 0}},
    // Consumer-control keys.
    {KEY_PREVIOUSSONG, {0x10, kMedia}},
    {KEY_NEXTSONG, {0x19, kMedia}},
    {KEY_MUTE, {0x20, kMedia}},
    {KEY_CALC, {0x21, kMedia}},
    {KEY_PLAYPAUSE, {0x22, kMedia}},
    {KEY_STOPCD, {0x24, kMedia}},
    {KEY_VOLUMEDOWN, {0x2E, kMedia}},
    {KEY_VOLUMEUP, {0x30, kMedia}},
    {KEY_HOMEPAGE, {0x32, kMedia}},
    {KEY_SEARCH, {0x65, kMedia}},
    {KEY_BOOKMARKS, {0x66, kMedia}},
    {KEY_REFRESH, {0x67, kMedia}},
    {KEY_STOP, {0x68, kMedia}},
    {KEY_FORWARD, {0x69, kMedia}},
    {KEY_BACK, {0x6A, kMedia}},
    {KEY_COMPUTER, {0x6B, kMedia}},
    {KEY_FILE, {0x6B, kMedia}},  // what HID "local machine browser" becomes
    {KEY_MAIL, {0x6C, kMedia}},
    {KEY_MEDIA, {0x6D, kMedia}},
    {KEY_CONFIG, {0x6D, kMedia}},  // what HID "consumer control configuration" becomes
};

// Evdev codes 1 to 83 and 86 to 88 are the set-1 scan codes themselves, except the keys above.
bool IsDirect(std::uint32_t evdevCode) {
  return (evdevCode >= KEY_ESC && evdevCode <= KEY_KPDOT) ||
         (evdevCode >= KEY_102ND && evdevCode <= KEY_F12);
}

}  // namespace

std::optional<ScanInput> ScanInputFromEvdev(std::uint32_t evdevCode) {
  for (const EvdevKey& key : kSpecialKeys) {
    if (key.evdev == evdevCode) return key.input;
  }
  if (IsDirect(evdevCode)) {
    return ScanInput{std::uint16_t(evdevCode), 0};
  }
  return std::nullopt;
}

std::optional<ScanInput> ScanInputFromNativeScanCode(std::uint32_t nativeScanCode) {
  if (nativeScanCode <= kXkbKeycodeOffset) return std::nullopt;
  return ScanInputFromEvdev(nativeScanCode - kXkbKeycodeOffset);
}

}  // namespace macro
