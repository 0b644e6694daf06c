#pragma once
// What a Linux keyboard delivers, turned into what the key table is indexed by: the PC set-1 scan
// code with the extended flag (and, for consumer-control keys, the injected flag that selects the
// media variant). X11 and Wayland key events carry the evdev key code plus 8.
#include <cstdint>
#include <optional>

namespace macro {

struct ScanInput {
  std::uint16_t scanCode = 0;
  std::uint8_t flags = 0;  // key_flags::kExtended | key_flags::kInjected
  bool operator==(const ScanInput&) const = default;
};

// Linux input event code (KEY_*) to scan code and flags; nothing for keys the table lacks.
std::optional<ScanInput> ScanInputFromEvdev(std::uint32_t evdevCode);

// A native scan code of an X11 or Wayland key event (evdev code + 8).
std::optional<ScanInput> ScanInputFromNativeScanCode(std::uint32_t nativeScanCode);

}  // namespace macro
