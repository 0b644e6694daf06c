#pragma once
// Turning a key as the keyboard delivers it (scan code and flags) into the code a macro stores
// and the name the event list shows, and naming a stored code again.
#include <cstdint>
#include <string>

#include "macro/key_usage_table.h"

namespace macro {

// Key flags, with the bit values of the low-level keyboard events the recording engine compares
// to spot auto-repeat.
namespace key_flags {
constexpr std::uint8_t kExtended = 0x01;
constexpr std::uint8_t kInjected = 0x10;
constexpr std::uint8_t kRelease = 0x80;
}  // namespace key_flags

// The platform's own name for a key, when it has one.
class KeyNamer {
 public:
  virtual ~KeyNamer() = default;
  // Name of the key at `scanCode` (with the extended flag telling left and right keys apart);
  // empty when the platform gives none.
  virtual std::u16string SystemName(std::uint16_t scanCode, bool extended) const = 0;
};

// Uses the table's names only.
class TableKeyNamer : public KeyNamer {
 public:
  std::u16string SystemName(std::uint16_t, bool) const override { return {}; }
};

struct IdentifiedKey {
  std::uint16_t code = 0;  // 0: unknown key, not recorded
  std::u16string name;
};

// The variant the flags select: none for an injected key without the extended flag.
std::optional<KeyVariant> VariantOf(std::uint8_t flags);

// Code and name of a key. The name is the platform's name for plain and extended keys when it
// gives one, else the table's name; media keys always use the table's name.
IdentifiedKey IdentifyKey(std::uint16_t scanCode, std::uint8_t flags, const KeyNamer& namer);

// Name of a stored code: bit 15 set looks up the consumer usage in the low 15 bits, 1 to 255 a
// keyboard usage; empty when the code has no place in the table.
std::u16string NameKeyCode(std::uint16_t code, const KeyNamer& namer);

}  // namespace macro
