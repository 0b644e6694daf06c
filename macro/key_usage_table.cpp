/*
 * A table built at compile time gives, for each scan code, a name and stored code in three
 * variants. Plain and extended variants store a keyboard usage, and the media variant stores a
 * consumer usage tagged with kConsumerCodeBit. At looks up one slot. Reverse arrays indexed by
 * usage are built from the same table once, on first use, and turn a stored code back into a scan
 * code and variant.
 */
#include "macro/key_usage_table.h"

#include <array>

namespace macro {
namespace {

// A default KeyUsage with code 0 marks a variant the key lacks. Both At's callers and
// BuildReverseMaps treat code 0 as absent.
struct Row {
  KeyUsage plain;
  KeyUsage extended;
  KeyUsage media;
};

constexpr std::uint16_t Consumer(std::uint16_t usage) { return kConsumerCodeBit | usage; }

// Rows by scan code; codes follow the published PC scan code to USB HID usage mapping.
constexpr std::array<Row, KeyUsageTable::kRows> kTable = [] {
  // Value-initialised, so every row and variant left unset has code 0 and an empty name.
  std::array<Row, KeyUsageTable::kRows> t{};
  auto plain = [&](int scan, std::string_view name, std::uint16_t usage) {
    t[scan].plain = {name, usage};
  };
  auto extended = [&](int scan, std::string_view name, std::uint16_t usage) {
    t[scan].extended = {name, usage};
  };
  auto media = [&](int scan, std::string_view name, std::uint16_t usage) {
    t[scan].media = {name, Consumer(usage)};
  };

  plain(1, "Esc", 0x29);
  constexpr std::string_view kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
  // Nine passes: scan 2 becomes "1" with usage 0x1E, and scan 10 becomes "9" with 0x26. Zero
  // follows separately at scan 11 with 0x27.
  for (int i = 0; i < 9; ++i) plain(2 + i, kDigits[i], std::uint16_t(0x1E + i));
  plain(11, "0", 0x27);
  plain(12, "-_", 0x2D);
  plain(13, "=+", 0x2E);
  plain(14, "Backspace", 0x2A);
  plain(15, "TAB", 0x2B);
  plain(16, "Q", 0x14);
  plain(17, "W", 0x1A);
  plain(18, "E", 0x08);
  plain(19, "R", 0x15);
  plain(20, "T", 0x17);
  plain(21, "Y", 0x1C);
  plain(22, "U", 0x18);
  plain(23, "I", 0x0C);
  plain(24, "O", 0x12);
  plain(25, "P", 0x13);
  plain(26, "[{", 0x2F);
  plain(27, "]}", 0x30);
  plain(28, "Enter", 0x28);
  plain(29, "L-CTRL", 0xE0);
  plain(30, "A", 0x04);
  plain(31, "S", 0x16);
  plain(32, "D", 0x07);
  plain(33, "F", 0x09);
  plain(34, "G", 0x0A);
  plain(35, "H", 0x0B);
  plain(36, "J", 0x0D);
  plain(37, "K", 0x0E);
  plain(38, "L", 0x0F);
  plain(39, ";:", 0x33);
  plain(40, "'\"", 0x34);
  plain(41, "`~", 0x35);
  plain(42, "L-SHIFT", 0xE1);
  plain(43, "\\|", 0x31);
  plain(44, "Z", 0x1D);
  plain(45, "X", 0x1B);
  plain(46, "C", 0x06);
  plain(47, "V", 0x19);
  plain(48, "B", 0x05);
  plain(49, "N", 0x11);
  plain(50, "M", 0x10);
  plain(51, ",<", 0x36);
  plain(52, ".>", 0x37);
  plain(53, "/?", 0x38);
  plain(55, "NPAD *", 0x55);
  plain(56, "L-ALT", 0xE2);
  plain(57, "Spacebar", 0x2C);
  plain(58, "CapsLock", 0x39);
  constexpr std::string_view kF1To10[] = {"F1", "F2", "F3", "F4", "F5",
                                          "F6", "F7", "F8", "F9", "F10"};
  // F1 sits at scan 59 with usage 0x3A, and F10 at scan 68 with 0x43.
  for (int i = 0; i < 10; ++i) plain(59 + i, kF1To10[i], std::uint16_t(0x3A + i));
  plain(69, "Pause", 0x48);
  plain(70, "ScrollLock", 0x47);
  plain(71, "NPAD 7", 0x5F);
  plain(72, "NPAD 8", 0x60);
  plain(73, "NPAD 9", 0x61);
  plain(74, "NPAD -", 0x56);
  plain(75, "NPAD 4", 0x5C);
  plain(76, "NPAD 5", 0x5D);
  plain(77, "NPAD 6", 0x5E);
  plain(78, "NPAD +", 0x57);
  plain(79, "NPAD 1", 0x59);
  plain(80, "NPAD 2", 0x5A);
  plain(81, "NPAD 3", 0x5B);
  plain(82, "NPAD 0", 0x62);
  plain(83, "NPAD .", 0x63);
  plain(86, "\\|", 0x64);
  plain(87, "F11", 0x44);
  plain(88, "F12", 0x45);
  constexpr std::string_view kF13To23[] = {"F13", "F14", "F15", "F16", "F17", "F18",
                                           "F19", "F20", "F21", "F22", "F23"};
  // F13 to F23 take scans 100 to 110 and usages 0x68 to 0x72. F24 is set on its own at scan 118
  // with 0x73.
  for (int i = 0; i < 11; ++i) plain(100 + i, kF13To23[i], std::uint16_t(0x68 + i));
  // These two plain rows are also what At returns for the extended Hanja and Hangul scan codes.
  plain(113, "HANJA/KANJI", 0x91);
  plain(114, "KANA/HANGUL", 0x90);
  plain(118, "F24", 0x73);

  extended(28, "NPAD Enter", 0x58);
  extended(29, "R-CTRL", 0xE4);
  extended(53, "NPAD /", 0x54);
  extended(54, "R-SHIFT", 0xE5);
  extended(55, "PrintScreen", 0x46);
  extended(56, "R-ALT", 0xE6);
  extended(69, "NumLock", 0x53);
  extended(71, "Home", 0x4A);
  extended(72, "Up", 0x52);
  extended(73, "PageUp", 0x4B);
  extended(75, "Left", 0x50);
  extended(77, "Right", 0x4F);
  extended(79, "End", 0x4D);
  extended(80, "Down", 0x51);
  extended(81, "PageDown", 0x4E);
  extended(82, "Insert", 0x49);
  extended(83, "Delete", 0x4C);
  extended(91, "L-WIN", 0xE3);
  extended(92, "R-WIN", 0xE7);
  extended(93, "Menu", 0x65);

  // Each media usage is stored with the consumer bit set, which keeps media codes apart from the
  // keyboard usages of the same number.
  media(16, "Prev Track", 0xB6);
  media(25, "Next Track", 0xB5);
  media(32, "Mute", 0xE2);
  media(33, "Calculator", 0x192);
  media(34, "Play/Pause", 0xCD);
  media(36, "Stop", 0xB7);
  media(46, "Volume-", 0xEA);
  media(48, "Volume+", 0xE9);
  media(50, "WWW Home", 0x223);
  media(101, "WWW Search", 0x221);
  media(102, "WWW Favorites", 0x22A);
  media(103, "WWW Refresh", 0x227);
  media(104, "WWW Stop", 0x226);
  media(105, "WWW Forward", 0x225);
  media(106, "WWW Back", 0x224);
  media(107, "MyComputer", 0x194);
  media(108, "E-Mail", 0x18A);
  media(109, "MediaSelect", 0x183);
  return t;
}();

// Keyboard codes fit below 256. Consumer usages must be below 1024 to enter the reverse map, and
// the largest one here, 0x22A, fits.
constexpr std::uint16_t kKeyboardUsages = 256;
constexpr std::uint16_t kConsumerUsages = 1024;

struct ReverseMaps {
  std::array<std::optional<KeyPosition>, kKeyboardUsages> keyboard{};
  std::array<std::optional<KeyPosition>, kConsumerUsages> consumer{};
};

ReverseMaps BuildReverseMaps() {
  ReverseMaps maps;
  // Rows are visited by scan code and then plain, extended, media, so if two positions share a
  // code, the later one wins.
  for (std::uint16_t scan = 0; scan < KeyUsageTable::kRows; ++scan) {
    const Row& row = kTable[scan];
    const std::pair<KeyVariant, const KeyUsage*> variants[] = {
        {KeyVariant::kPlain, &row.plain},
        {KeyVariant::kExtended, &row.extended},
        {KeyVariant::kMedia, &row.media}};
    for (auto [variant, usage] : variants) {
      std::uint16_t code = usage->code;
      if (code == 0) continue;
      KeyPosition position{scan, variant};
      if (code & kConsumerCodeBit) {
        std::uint16_t consumer = code & ~kConsumerCodeBit;
        // A consumer usage of 1024 or more is left out, and naming such a code gives an empty
        // string.
        if (consumer < kConsumerUsages) maps.consumer[consumer] = position;
      } else if (code < kKeyboardUsages) {
        maps.keyboard[code] = position;
      }
    }
  }
  // The non-US "# ~" key shares its place with "\ |"; the Korean keys arrive as 241 and 242.
  if (!maps.keyboard[0x32]) maps.keyboard[0x32] = maps.keyboard[0x31];
  // These overwrite what the loop stored for 0x91 and 0x90, which were plain scans 113 and 114.
  // The codes now point at the extended Korean positions, which At sends back to those plain rows.
  maps.keyboard[0x91] = KeyPosition{KeyUsageTable::kHanjaScanCode, KeyVariant::kExtended};
  maps.keyboard[0x90] = KeyPosition{KeyUsageTable::kHangulScanCode, KeyVariant::kExtended};
  return maps;
}

const ReverseMaps& Maps() {
  // Built once, on the first call. Initialisation of a function-local static is thread-safe in
  // C++11 and later.
  static const ReverseMaps maps = BuildReverseMaps();
  return maps;
}

}  // namespace

KeyUsage KeyUsageTable::At(std::uint16_t scanCode, KeyVariant variant) {
  // Checked before the kRows test, so these two extended codes resolve wherever they lie.
  if (variant == KeyVariant::kExtended && scanCode == kHanjaScanCode) {
    return kTable[kHanjaRow].plain;
  }
  if (variant == KeyVariant::kExtended && scanCode == kHangulScanCode) {
    return kTable[kHangulRow].plain;
  }
  // A scan code beyond the table yields an empty usage with code 0, which callers read as an
  // unknown key.
  if (scanCode >= kRows) return {};
  const Row& row = kTable[scanCode];
  switch (variant) {
    case KeyVariant::kPlain:
      return row.plain;
    case KeyVariant::kExtended:
      return row.extended;
    case KeyVariant::kMedia:
      return row.media;
  }
  // Reached only by a variant value outside the enum.
  return {};
}

std::optional<KeyPosition> KeyUsageTable::FromKeyboardUsage(std::uint16_t usage) {
  // Usages of 256 or more have no slot. Without this check the array index would run out of range.
  if (usage >= kKeyboardUsages) return std::nullopt;
  return Maps().keyboard[usage];
}

std::optional<KeyPosition> KeyUsageTable::FromConsumerUsage(std::uint16_t usage) {
  if (usage >= kConsumerUsages) return std::nullopt;
  return Maps().consumer[usage];
}

}  // namespace macro
