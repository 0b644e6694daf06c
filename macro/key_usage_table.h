#pragma once
// Keyboard scan codes (PC set 1, 0 to 118) mapped to the codes a macro stores and the names the
// event list shows. Each scan code has three variants: plain, extended (the key arrives with the
// extended flag) and media (extended and injected: consumer-control keys). Codes are USB HID
// keyboard usages (page 7), or 0x8000 plus a consumer-control usage (page 0x0C) for the media
// variant; 0 marks an empty variant.
#include <cstdint>
#include <optional>
#include <string_view>

namespace macro {

enum class KeyVariant : std::uint8_t { kPlain = 0, kExtended = 1, kMedia = 2 };

// Bit 15 of a stored key code: the low 15 bits are a consumer-control usage.
constexpr std::uint16_t kConsumerCodeBit = 0x8000;

struct KeyUsage {
  std::string_view name;
  std::uint16_t code = 0;
};

// A key's place in the table: its scan code and the variant that produced the code. The Korean
// Hanja and Hangul keys arrive as scan codes 241 and 242 with the extended flag.
struct KeyPosition {
  std::uint16_t scanCode = 0;
  KeyVariant variant = KeyVariant::kPlain;
  bool operator==(const KeyPosition&) const = default;
};

class KeyUsageTable {
 public:
  static constexpr std::uint16_t kRows = 119;
  static constexpr std::uint16_t kHanjaScanCode = 241;
  static constexpr std::uint16_t kHangulScanCode = 242;
  static constexpr std::uint16_t kHanjaRow = 113;
  static constexpr std::uint16_t kHangulRow = 114;

  // The variant at a scan code; an empty KeyUsage outside the table. Scan codes 241 and 242 with
  // the extended flag read rows 113 and 114, plain variant.
  static KeyUsage At(std::uint16_t scanCode, KeyVariant variant);

  // Where a keyboard usage (below 256) or a consumer usage (below 1024) comes from. Built once
  // from the table, rows in scan-code order and variants in the order plain, extended, media,
  // a later entry replacing an earlier one; then usage 0x32 (non-US #) borrows the place of 0x31
  // when it has none, and 0x91/0x90 point to scan codes 241/242 with the extended flag.
  static std::optional<KeyPosition> FromKeyboardUsage(std::uint16_t usage);
  static std::optional<KeyPosition> FromConsumerUsage(std::uint16_t usage);
};

}  // namespace macro
