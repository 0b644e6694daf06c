/*
 * Resolves keys through KeyUsageTable in both directions. IdentifyKey turns the flags into a
 * variant and looks up the stored code. NameKeyCode turns a stored code back into a position
 * through the reverse maps. Both name the position with NameAt, which prefers the namer's text.
 */
#include "macro/key_identity.h"

#include "common/utf16.h"

namespace macro {
namespace {

std::u16string NameAt(KeyPosition position, const KeyNamer& namer) {
  // Media keys never ask the platform, since their scan codes collide with plain keys.
  if (position.variant != KeyVariant::kMedia) {
    std::u16string system =
        namer.SystemName(position.scanCode, position.variant == KeyVariant::kExtended);
    if (!system.empty()) return system;
  }
  return utf16::FromUtf8(KeyUsageTable::At(position.scanCode, position.variant).name);
}

}  // namespace

std::optional<KeyVariant> VariantOf(std::uint8_t flags) {
  bool extended = flags & key_flags::kExtended;
  bool injected = flags & key_flags::kInjected;
  if (extended && injected) return KeyVariant::kMedia;
  if (extended) return KeyVariant::kExtended;
  // An injected key without the extended flag has no variant, so IdentifyKey gives it code 0 and
  // it is not recorded.
  if (injected) return std::nullopt;
  return KeyVariant::kPlain;
}

IdentifiedKey IdentifyKey(std::uint16_t scanCode, std::uint8_t flags, const KeyNamer& namer) {
  std::optional<KeyVariant> variant = VariantOf(flags);
  if (!variant) return {};
  KeyPosition position{scanCode, *variant};
  std::uint16_t code = KeyUsageTable::At(scanCode, *variant).code;
  // A table slot the key lacks holds code 0, which IdentifiedKey treats as unknown.
  if (code == 0) return {};
  return {code, NameAt(position, namer)};
}

std::u16string NameKeyCode(std::uint16_t code, const KeyNamer& namer) {
  std::optional<KeyPosition> position;
  // Bit 15 marks consumer codes: the code for Mute is the consumer bit with usage 0xE2. A code of
  // 0, or one from 256 to 0x7FFF, has no position and gets an empty name.
  if (code & kConsumerCodeBit) {
    position = KeyUsageTable::FromConsumerUsage(code & ~kConsumerCodeBit);
  } else if (code >= 1 && code <= 255) {
    position = KeyUsageTable::FromKeyboardUsage(code);
  }
  if (!position) return {};
  return NameAt(*position, namer);
}

}  // namespace macro
