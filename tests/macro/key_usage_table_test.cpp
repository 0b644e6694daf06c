/*
 * Checks the key tables the macro code relies on, with every expectation written out as literal
 * scan codes, flags and usage codes. KeyUsageTable turns a scan code and a variant (plain,
 * extended or media) into a display name and a stored code, and turns codes back into positions.
 * IdentifyKey picks the variant from event flags and asks a KeyNamer for a system name first.
 * NameKeyCode names a stored code. The evdev helpers turn Linux key codes into a scan code plus
 * flags. The tests look up fixed cases, round-trip every filled table cell, and feed every
 * accepted Linux key through IdentifyKey.
 */
#include "macro/key_usage_table.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <string>
#include <utility>
#include <vector>

#include "macro/evdev_scan_codes.h"
#include "macro/key_identity.h"

using macro::IdentifyKey;
using macro::KeyPosition;
using macro::KeyUsageTable;
using macro::KeyVariant;
using macro::NameKeyCode;
using macro::ScanInput;
namespace key_flags = macro::key_flags;

namespace {

// Short aliases so each row of the case tables fits on one line.
constexpr auto kPlain = KeyVariant::kPlain;
constexpr auto kExt = KeyVariant::kExtended;
constexpr auto kMedia = KeyVariant::kMedia;
constexpr std::uint8_t kExtFlag = key_flags::kExtended;
// Media keys arrive with both the extended and the injected flag; the IdentifyKey cases show that
// the injected flag alone selects no variant.
constexpr std::uint8_t kMediaFlags = key_flags::kExtended | key_flags::kInjected;

// Gives every plain and extended key a system name and remembers what it was asked.
class FakeNamer : public macro::KeyNamer {
 public:
  // Records every lookup in `asked` and always answers "sys", so a test can tell a system name
  // from a table name and can see which positions reached the namer, in order.
  std::u16string SystemName(std::uint16_t scanCode, bool extended) const override {
    asked.emplace_back(scanCode, extended);
    return u"sys";
  }
  // Mutable because SystemName is a const override and still has to append.
  mutable std::vector<std::pair<std::uint16_t, bool>> asked;
};

// With this namer, IdentifyKey and NameKeyCode return the table's own names, as the cases below
// expect.
const macro::TableKeyNamer kTableNames;

}  // namespace

// One scan code can fill several variants with different keys: 28 is Enter when plain and NPAD
// Enter when extended. Two scan codes can share a name with different codes: 43 gives 0x31 and 86
// gives 0x64, both "\\|". An empty cell has an empty name and code 0, and 241 is empty when plain
// but filled when extended.
TEST(KeyUsageTable, RowsFollowThePublishedUsageCodes) {
  struct Case {
    std::uint16_t scan;
    KeyVariant variant;
    const char* name;
    std::uint16_t code;
  } cases[] = {
      // Letters and digits.
      {30, kPlain, "A", 0x04}, {48, kPlain, "B", 0x05}, {18, kPlain, "E", 0x08},
      {16, kPlain, "Q", 0x14}, {44, kPlain, "Z", 0x1D}, {50, kPlain, "M", 0x10},
      {2, kPlain, "1", 0x1E}, {10, kPlain, "9", 0x26}, {11, kPlain, "0", 0x27},
      // Punctuation and control keys.
      {1, kPlain, "Esc", 0x29}, {12, kPlain, "-_", 0x2D}, {14, kPlain, "Backspace", 0x2A},
      {15, kPlain, "TAB", 0x2B}, {28, kPlain, "Enter", 0x28}, {40, kPlain, "'\"", 0x34},
      {41, kPlain, "`~", 0x35}, {43, kPlain, "\\|", 0x31}, {86, kPlain, "\\|", 0x64},
      {53, kPlain, "/?", 0x38}, {57, kPlain, "Spacebar", 0x2C}, {58, kPlain, "CapsLock", 0x39},
      {69, kPlain, "Pause", 0x48}, {70, kPlain, "ScrollLock", 0x47},
      // Function keys.
      {59, kPlain, "F1", 0x3A}, {68, kPlain, "F10", 0x43}, {87, kPlain, "F11", 0x44},
      {88, kPlain, "F12", 0x45}, {100, kPlain, "F13", 0x68}, {110, kPlain, "F23", 0x72},
      {118, kPlain, "F24", 0x73},
      // Keypad.
      {55, kPlain, "NPAD *", 0x55}, {74, kPlain, "NPAD -", 0x56}, {78, kPlain, "NPAD +", 0x57},
      {71, kPlain, "NPAD 7", 0x5F}, {79, kPlain, "NPAD 1", 0x59}, {82, kPlain, "NPAD 0", 0x62},
      {83, kPlain, "NPAD .", 0x63}, {28, kExt, "NPAD Enter", 0x58}, {53, kExt, "NPAD /", 0x54},
      {69, kExt, "NumLock", 0x53},
      // Modifiers.
      {29, kPlain, "L-CTRL", 0xE0}, {42, kPlain, "L-SHIFT", 0xE1}, {56, kPlain, "L-ALT", 0xE2},
      {91, kExt, "L-WIN", 0xE3}, {29, kExt, "R-CTRL", 0xE4}, {54, kExt, "R-SHIFT", 0xE5},
      {56, kExt, "R-ALT", 0xE6}, {92, kExt, "R-WIN", 0xE7}, {93, kExt, "Menu", 0x65},
      // Extended navigation.
      {55, kExt, "PrintScreen", 0x46}, {82, kExt, "Insert", 0x49}, {71, kExt, "Home", 0x4A},
      {73, kExt, "PageUp", 0x4B}, {83, kExt, "Delete", 0x4C}, {79, kExt, "End", 0x4D},
      {81, kExt, "PageDown", 0x4E}, {77, kExt, "Right", 0x4F}, {75, kExt, "Left", 0x50},
      {80, kExt, "Down", 0x51}, {72, kExt, "Up", 0x52},
      // Asian keys.
      {113, kPlain, "HANJA/KANJI", 0x91}, {114, kPlain, "KANA/HANGUL", 0x90},
      // Media keys: 0x8000 plus the consumer usage.
      {16, kMedia, "Prev Track", 0x80B6}, {25, kMedia, "Next Track", 0x80B5},
      {32, kMedia, "Mute", 0x80E2}, {33, kMedia, "Calculator", 0x8192},
      {34, kMedia, "Play/Pause", 0x80CD}, {36, kMedia, "Stop", 0x80B7},
      {46, kMedia, "Volume-", 0x80EA}, {48, kMedia, "Volume+", 0x80E9},
      {50, kMedia, "WWW Home", 0x8223}, {101, kMedia, "WWW Search", 0x8221},
      {102, kMedia, "WWW Favorites", 0x822A}, {103, kMedia, "WWW Refresh", 0x8227},
      {104, kMedia, "WWW Stop", 0x8226}, {105, kMedia, "WWW Forward", 0x8225},
      {106, kMedia, "WWW Back", 0x8224}, {107, kMedia, "MyComputer", 0x8194},
      {108, kMedia, "E-Mail", 0x818A}, {109, kMedia, "MediaSelect", 0x8183},
      // Empty variants.
      {0, kPlain, "", 0}, {54, kPlain, "", 0}, {84, kPlain, "", 0}, {16, kExt, "", 0},
      {30, kMedia, "", 0}, {119, kPlain, "", 0}, {241, kPlain, "", 0},
      // The Korean keys' own scan codes, extended.
      {241, kExt, "HANJA/KANJI", 0x91}, {242, kExt, "KANA/HANGUL", 0x90},
  };
  for (const Case& c : cases) {
    macro::KeyUsage usage = KeyUsageTable::At(c.scan, c.variant);
    // The variant is cast to int so the failure message can print it.
    EXPECT_EQ(usage.name, c.name) << c.scan << "/" << int(c.variant);
    EXPECT_EQ(usage.code, c.code) << c.scan << "/" << int(c.variant);
  }
}

// Walks every cell of the table and checks three rules: a cell has a name exactly when its code is
// nonzero, only media cells carry the consumer bit, and every code maps back to a cell holding the
// same code.
TEST(KeyUsageTable, EveryFilledVariantHasANameAndEveryCodeMapsBackToItsKey) {
  int filled = 0;
  for (std::uint16_t scan = 0; scan < KeyUsageTable::kRows; ++scan) {
    for (KeyVariant variant : {kPlain, kExt, kMedia}) {
      macro::KeyUsage usage = KeyUsageTable::At(scan, variant);
      EXPECT_EQ(usage.name.empty(), usage.code == 0) << scan;
      if (usage.code == 0) continue;
      ++filled;
      // Example: Play/Pause stores 0x80CD, so it has the consumer bit; the keyboard code of A,
      // 0x04, does not.
      EXPECT_EQ(usage.code >= macro::kConsumerCodeBit, variant == kMedia) << scan;
      // The mask drops the top bit before the reverse lookup: 0x80CD becomes 0xCD, and
      // FromConsumerUsage(0xCD) gives {34, media}.
      auto back = variant == kMedia ? KeyUsageTable::FromConsumerUsage(usage.code & 0x7FFF)
                                    : KeyUsageTable::FromKeyboardUsage(usage.code);
      ASSERT_TRUE(back) << scan;
      // Codes are compared instead of positions because a code can live in two cells: 0x91 sits at
      // 113 plain and at 241 extended, and the reverse map answers 241, which still holds 0x91.
      EXPECT_EQ(KeyUsageTable::At(back->scanCode, back->variant).code, usage.code) << scan;
    }
  }
  // Plain: scan codes 1-53, 55-83, 86-88, 100-110, 113, 114, 118; 20 extended; 18 media.
  EXPECT_EQ(filled, 99 + 20 + 18);
}

// The keyboard map accepts only codes that some cell stores, with 0x32 as the one borrowed entry;
// the consumer map is checked separately on codes without the top bit.
TEST(KeyUsageTable, ReverseMapsAndTheirFixUps) {
  using Pos = std::optional<KeyPosition>;
  EXPECT_EQ(KeyUsageTable::FromKeyboardUsage(0x04), (Pos{{30, kPlain}}));
  EXPECT_EQ(KeyUsageTable::FromKeyboardUsage(0x4A), (Pos{{71, kExt}}));
  EXPECT_EQ(KeyUsageTable::FromKeyboardUsage(0x5F), (Pos{{71, kPlain}}));
  EXPECT_EQ(KeyUsageTable::FromKeyboardUsage(0x31), (Pos{{43, kPlain}}));
  EXPECT_EQ(KeyUsageTable::FromKeyboardUsage(0x32), (Pos{{43, kPlain}}));  // borrows 0x31's key
  EXPECT_EQ(KeyUsageTable::FromKeyboardUsage(0x64), (Pos{{86, kPlain}}));
  // Both Korean codes come back on their own extended scan codes, not on the plain cells 113 and
  // 114 that store the same codes.
  EXPECT_EQ(KeyUsageTable::FromKeyboardUsage(0x91), (Pos{{241, kExt}}));
  EXPECT_EQ(KeyUsageTable::FromKeyboardUsage(0x90), (Pos{{242, kExt}}));
  EXPECT_EQ(KeyUsageTable::FromKeyboardUsage(0x73), (Pos{{118, kPlain}}));
  EXPECT_EQ(KeyUsageTable::FromKeyboardUsage(0x00), Pos{});
  EXPECT_EQ(KeyUsageTable::FromKeyboardUsage(0x66), Pos{});  // no key of the table
  // 0x100 lies past every keyboard code in the table, so the lookup is empty.
  EXPECT_EQ(KeyUsageTable::FromKeyboardUsage(0x100), Pos{});
  EXPECT_EQ(KeyUsageTable::FromConsumerUsage(0xCD), (Pos{{34, kMedia}}));
  EXPECT_EQ(KeyUsageTable::FromConsumerUsage(0x183), (Pos{{109, kMedia}}));
  EXPECT_EQ(KeyUsageTable::FromConsumerUsage(0x04), Pos{});
  // 0x400 matches no media cell, so the consumer lookup is empty as well.
  EXPECT_EQ(KeyUsageTable::FromConsumerUsage(0x400), Pos{});
}

// The release flag leaves identity alone, so Home is named the same pressed or released. Empty
// cells (54 plain, 241 plain) and out-of-range scan codes such as 500 give code 0 and an empty
// name.
TEST(IdentifyKey, FlagsChooseTheVariant) {
  struct Case {
    std::uint16_t scan;
    std::uint8_t flags;
    std::uint16_t code;
    std::u16string name;
  } cases[] = {
      {30, 0, 0x04, u"A"},
      {71, 0, 0x5F, u"NPAD 7"},
      {71, kExtFlag, 0x4A, u"Home"},
      {71, kExtFlag | key_flags::kRelease, 0x4A, u"Home"},
      {34, kMediaFlags, 0x80CD, u"Play/Pause"},
      {30, key_flags::kInjected, 0, u""},  // injected without the extended flag
      {54, 0, 0, u""},
      {241, kExtFlag, 0x91, u"HANJA/KANJI"},
      {242, kExtFlag, 0x90, u"KANA/HANGUL"},
      {241, 0, 0, u""},
      {0, kMediaFlags, 0, u""},
      {500, 0, 0, u""},
  };
  for (const Case& c : cases) {
    macro::IdentifiedKey key = IdentifyKey(c.scan, c.flags, kTableNames);
    EXPECT_EQ(key.code, c.code) << c.scan << "/" << int(c.flags);
    EXPECT_EQ(key.name, c.name) << c.scan << "/" << int(c.flags);
  }
}

// Plain and extended keys take the namer's answer, while media keys keep their table name and
// never reach the namer.
TEST(IdentifyKey, SystemNamesComeFirstExceptForMediaKeys) {
  FakeNamer namer;
  EXPECT_EQ(IdentifyKey(29, kExtFlag, namer).name, u"sys");
  EXPECT_EQ(IdentifyKey(34, kMediaFlags, namer).name, u"Play/Pause");
  EXPECT_EQ(NameKeyCode(0x4A, namer), u"sys");
  EXPECT_EQ(NameKeyCode(0x91, namer), u"sys");
  EXPECT_EQ(NameKeyCode(0x80E9, namer), u"Volume+");
  // NameKeyCode first maps the code back to a position and then asks the namer: 0x4A becomes (71,
  // extended) and 0x91 becomes (241, extended). 0x80E9 is not in the list because media names come
  // from the table.
  EXPECT_EQ(namer.asked, (std::vector<std::pair<std::uint16_t, bool>>{
                             {29, true}, {71, true}, {241, true}}));
}

// Stored codes follow the reverse maps: 0x32 borrows the name of 0x31's key, and consumer codes
// without a cell, such as 0x8000 and 0x8FFF, give an empty name.
TEST(NameKeyCode, StoredCodesNameTheirKeys) {
  struct Case {
    std::uint16_t code;
    std::u16string name;
  } cases[] = {
      {0x04, u"A"},           {0x32, u"\\|"},          {0xE4, u"R-CTRL"},
      {0x91, u"HANJA/KANJI"}, {0x90, u"KANA/HANGUL"},  {0x80CD, u"Play/Pause"},
      {0x8183, u"MediaSelect"}, {0x0000, u""},         {0x0066, u""},
      {0x0100, u""},          {0x8000, u""},           {0x8FFF, u""},
  };
  for (const Case& c : cases) EXPECT_EQ(NameKeyCode(c.code, kTableNames), c.name) << c.code;
}

// The flags pick the table variant: KEY_RIGHTSHIFT gives 54 with the extended flag, the cell that
// holds R-SHIFT. NumLock and Pause share scan 69 and differ only in that flag. Keys outside the
// mapping, such as KEY_POWER and 0, give no input.
TEST(EvdevScanCodes, LinuxKeyCodesBecomeScanCodesAndFlags) {
  using In = std::optional<ScanInput>;
  struct Case {
    std::uint32_t evdev;
    In input;
  } cases[] = {
      {KEY_ESC, In{{1, 0}}},
      {KEY_A, In{{30, 0}}},
      {KEY_KP7, In{{71, 0}}},
      {KEY_102ND, In{{86, 0}}},
      {KEY_F12, In{{88, 0}}},
      {KEY_RIGHTSHIFT, In{{54, kExtFlag}}},
      {KEY_NUMLOCK, In{{69, kExtFlag}}},
      {KEY_PAUSE, In{{69, 0}}},
      {KEY_HOME, In{{71, kExtFlag}}},
      {KEY_KPENTER, In{{28, kExtFlag}}},
      {KEY_LEFTMETA, In{{91, kExtFlag}}},
      {KEY_F13, In{{100, 0}}},
      {KEY_F24, In{{118, 0}}},
      {KEY_HANGEUL, In{{242, kExtFlag}}},
      {KEY_PLAYPAUSE, In{{34, kMediaFlags}}},
      {KEY_POWER, In{}},
      {0, In{}},
  };
  for (const Case& c : cases) EXPECT_EQ(macro::ScanInputFromEvdev(c.evdev), c.input) << c.evdev;
  // Native scan codes sit 8 above the Linux key code, so KEY_A + 8 gives scan 30. 8 itself stands
  // for key code 0 and is rejected.
  EXPECT_EQ(macro::ScanInputFromNativeScanCode(KEY_A + 8), (In{{30, 0}}));
  EXPECT_EQ(macro::ScanInputFromNativeScanCode(8), In{});
  EXPECT_EQ(macro::ScanInputFromNativeScanCode(0), In{});
}

// Only key codes 0 to 255 are tried. A rejected code is skipped, so the loop checks that the
// mapping accepts no key the table cannot name.
TEST(EvdevScanCodes, EveryMappedLinuxKeyHasACode) {
  // Whatever a Linux keyboard delivers and the mapping accepts lands on a filled table variant.
  for (std::uint32_t evdev = 0; evdev < 256; ++evdev) {
    std::optional<ScanInput> input = macro::ScanInputFromEvdev(evdev);
    if (!input) continue;
    EXPECT_NE(IdentifyKey(input->scanCode, input->flags, kTableNames).code, 0) << evdev;
  }
  // This Linux key is rejected, so the loop above does not reach it.
  EXPECT_EQ(macro::ScanInputFromEvdev(KEY_ZENKAKUHANKAKU), std::nullopt);
  EXPECT_EQ(IdentifyKey(54, kExtFlag, kTableNames).name, u"R-SHIFT");
  EXPECT_EQ(IdentifyKey(242, kExtFlag, kTableNames).code, 0x90);
}
