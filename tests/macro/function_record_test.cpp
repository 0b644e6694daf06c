/*
 * Checks the byte layout of function records and of the 16-bit macro event words stored in them. A
 * record is 300 bytes: a 32-byte UTF-16 name, a little-endian fixed delay at 34, modifier flags
 * ending at 45, and a block from 46 holding kind, action, repeat count, event count and then event
 * words. Each test builds a record with DefaultMacroRecord or ZeroRecord, sets fields or runs a
 * builder, then compares Bytes() or the block's raw memory with hand-computed bytes.
 * RefreshModifierFlags derives the modifier flags from the block's words.
 */
#include "macro/function_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using macro::FunctionRecord;
using macro::MacroEvent;

// All 300 bytes are compared, so any byte not listed here must stay zero in the default record.
TEST(FunctionRecord, DefaultMacroRecordBytes) {
  FunctionRecord r = macro::DefaultMacroRecord();
  std::vector<std::uint8_t> expected(300, 0);
  expected[32] = 1;     // repeat value
  expected[33] = 0x05;  // record delays + record after
  expected[34] = 20;    // fixed delay, little-endian 32-bit
  expected[38] = 1;     // repeat-times flag
  expected[46] = 8;     // kind: macro
  expected[47] = 7;     // "Assign Macro"
  expected[48] = 1;     // one run
  EXPECT_EQ(std::vector<std::uint8_t>(r.Bytes().begin(), r.Bytes().end()), expected);
}

// Block bytes sit at fixed offsets: the event count at 49 and word n at 50 + 2n, so word 124 lands
// at 298 and 299, the record's last two bytes.
TEST(FunctionRecord, FieldsLandAtTheirOffsets) {
  FunctionRecord r = macro::ZeroRecord();
  r.SetName(u"Ab");
  r.SetFixedDelay(0x01020304);
  r.modifiers[3] = 1;
  r.block.eventCount = 2;
  r.block.SetWord(0, 0x2001);
  r.block.SetWord(124, 0xC3E8);
  auto b = r.Bytes();
  // Characters are stored low byte first with a zero high byte; the zero at byte 4 ends the
  // two-character name.
  EXPECT_EQ(b[0], 'A');
  EXPECT_EQ(b[1], 0);
  EXPECT_EQ(b[2], 'b');
  EXPECT_EQ(b[4], 0);
  EXPECT_EQ((std::vector<std::uint8_t>{b[34], b[35], b[36], b[37]}),
            (std::vector<std::uint8_t>{0x04, 0x03, 0x02, 0x01}));
  EXPECT_EQ(b[45], 1);
  EXPECT_EQ(b[49], 2);
  EXPECT_EQ(b[50], 0x01);
  EXPECT_EQ(b[51], 0x20);
  EXPECT_EQ(b[298], 0xE8);
  EXPECT_EQ(b[299], 0xC3);
  // Only counted events are returned: two words of two bytes give 4, even though word 124 holds a
  // value.
  EXPECT_EQ(r.block.CountedEventBytes().size(), 4u);
}

TEST(FunctionRecord, NameKeepsFifteenCharactersAndAZeroSlot) {
  FunctionRecord r = macro::ZeroRecord();
  // Filling with 0xAA first proves that SetName clears every byte it does not write.
  std::fill(std::begin(r.nameBytes), std::end(r.nameBytes), 0xAA);
  r.SetName(u"ABCDEFGHIJKLMNOP");  // 16 characters
  EXPECT_EQ(r.Name(), u"ABCDEFGHIJKLMNO");
  // Fifteen characters take bytes 0 to 29, so the fifteenth, 'O', starts at 28, and 30 and 31 stay
  // a zero slot.
  EXPECT_EQ(r.nameBytes[28], 'O');
  EXPECT_EQ(r.nameBytes[30], 0);
  EXPECT_EQ(r.nameBytes[31], 0);
  r.SetName(u"x");
  // A shorter name wipes what a longer one left behind.
  for (int i = 2; i < 32; ++i) EXPECT_EQ(r.nameBytes[i], 0) << i;
  EXPECT_TRUE(r.HasName());
  r.SetName(u"");
  EXPECT_FALSE(r.HasName());
}

// Mouse presses are 0x2000 plus the button bit and releases 0x6000; keys add 0x4000 for release
// and 0x1000 for a consumer source; delays are 0xC000 plus milliseconds, with 0 raised to 1 and
// 20000 capped at 0xFFFF.
TEST(MacroEvent, WordsEncodeAsDocumented) {
  using A = MacroEvent::Action;
  using S = MacroEvent::Source;
  struct Case {
    MacroEvent event;
    std::uint16_t word;
  } cases[] = {
      {MacroEvent::Mouse(A::kPress, MacroEvent::kLeft), 0x2001},
      {MacroEvent::Mouse(A::kRelease, MacroEvent::kLeft), 0x6001},
      {MacroEvent::Mouse(A::kPress, MacroEvent::kRight), 0x2002},
      {MacroEvent::Mouse(A::kRelease, MacroEvent::kMiddle), 0x6004},
      {MacroEvent::Mouse(A::kPress, MacroEvent::kBackward), 0x2008},
      {MacroEvent::Mouse(A::kRelease, MacroEvent::kForward), 0x6010},
      {MacroEvent::Key(A::kPress, S::kKey, 0x04), 0x0004},        // A down
      {MacroEvent::Key(A::kRelease, S::kKey, 0xE1), 0x40E1},      // left Shift up
      {MacroEvent::Key(A::kPress, S::kConsumer, 0xCD), 0x10CD},   // play/pause down
      {MacroEvent::Key(A::kPress, S::kConsumer, 0x1192), 0x1192},  // low 12 bits only
      {MacroEvent::Delay(1000), 0xC3E8},
      {MacroEvent::Delay(0), 0xC001},
      {MacroEvent::Delay(20000), 0xFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(c.event.Word(), c.word) << std::hex << c.word;

  // Decoding splits 0x50E1 into the release bit 0x4000, the consumer bit 0x1000 and code 0xE1.
  MacroEvent e(0x50E1);
  EXPECT_TRUE(e.IsRelease());
  EXPECT_EQ(e.GetSource(), S::kConsumer);
  EXPECT_EQ(e.Code(), 0xE1);
  EXPECT_EQ(MacroEvent(0xC3E8).DelayMs(), 1000);
  EXPECT_EQ(MacroEvent(0x6010).MouseButton(), MacroEvent::kForward);
}

// With kind 3 and five events, flag i follows whether the low 12 bits of word i are non-zero:
// 0x0000, 0x00E1, 0xF000 and 0x0800 give 0, 1, 0, 1, and here noModifier drops to 0.
TEST(FunctionRecord, ModifierFlagsFollowTheFirstFourWordsOfKeyCombinations) {
  FunctionRecord r = macro::ZeroRecord();
  r.block.kind = 3;
  r.block.eventCount = 5;
  r.noModifier = 1;
  r.modifiers[0] = 1;
  const std::uint16_t words[] = {0x0000, 0x00E1, 0xF000, 0x0800, 0x0004};
  for (int i = 0; i < 5; ++i) r.block.SetWord(i, words[i]);
  macro::RefreshModifierFlags(r);
  EXPECT_EQ((std::vector<int>{r.modifiers[0], r.modifiers[1], r.modifiers[2], r.modifiers[3]}),
            (std::vector<int>{0, 1, 0, 1}));  // only the low 12 bits count
  EXPECT_EQ(r.noModifier, 0);

  // With only three events, or with kind 8, the record is left exactly as it was, stale flags
  // included.
  FunctionRecord fewWords = r;
  fewWords.block.eventCount = 3;
  fewWords.noModifier = 1;
  FunctionRecord macroKind = r;
  macroKind.block.kind = 8;
  macroKind.noModifier = 1;
  for (FunctionRecord* untouched : {&fewWords, &macroKind}) {
    FunctionRecord before = *untouched;
    macro::RefreshModifierFlags(*untouched);
    EXPECT_EQ(*untouched, before);
  }
}

// The blocks the macro window builds, byte for byte from the block's start: repeat count, event
// count, then the little-endian event words.
TEST(FunctionBlockBuilders, BlocksAgainstHandComputedBytes) {
  using Action = MacroEvent::Action;
  struct Case {
    const char* what;
    std::function<void(macro::FunctionBlock&)> build;
    // Expected bytes start at offset 2 because the builders leave kind and action alone.
    std::vector<std::uint8_t> bytes;  // bytes 2 onwards
  };
  const bool ctrlAlt[4] = {true, false, true, false};
  const bool none[4] = {};
  const Case cases[] = {
      {"left click every 30 ms, 5 times",
       [](macro::FunctionBlock& b) {
         // Press, delay, release, delay: 30 ms becomes 0xC01E, written 0x1E 0xC0, and a zero pause
         // is written as 0xC000.
         macro::SetRepeatedPressBlock(b, MacroEvent::Mouse(Action::kPress, MacroEvent::kLeft), 30,
                                      5);
       },
       {5, 4, 0x01, 0x20, 0x1E, 0xC0, 0x01, 0x60, 0x1E, 0xC0}},
      {"key A while held, no pause",
       [](macro::FunctionBlock& b) { macro::SetRepeatedPressBlock(b, MacroEvent(0x0004), 0, 0); },
       {0, 4, 0x04, 0x00, 0x00, 0xC0, 0x04, 0x40, 0x00, 0xC0}},
      {"a pause over 255 ms is cut to 255",
       [](macro::FunctionBlock& b) {
         macro::SetRepeatedPressBlock(b, MacroEvent::Mouse(Action::kPress, MacroEvent::kMiddle),
                                      999, 1);
       },
       {1, 4, 0x04, 0x20, 0xFF, 0xC0, 0x04, 0x60, 0xFF, 0xC0}},
      {"Ctrl+Alt+Delete",
       [&](macro::FunctionBlock& b) { macro::SetKeyCombinationBlock(b, ctrlAlt, MacroEvent(0x4C)); },
       {0, 5, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x4C, 0x00}},
      {"a key alone",
       [&](macro::FunctionBlock& b) { macro::SetKeyCombinationBlock(b, none, MacroEvent(0x3A)); },
       {0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0x3A, 0x00}},
  };
  for (const Case& c : cases) {
    // The repeat count is preset to 9 and kind and action to marker values, so each case shows the
    // builder overwrites the former and keeps the latter.
    macro::FunctionBlock block{};
    block.kind = 0x03;
    block.action = 0x55;
    block.repeatCount = 9;
    c.build(block);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(&block);
    EXPECT_EQ(raw[0], 0x03) << c.what;  // kind and action are the caller's
    EXPECT_EQ(raw[1], 0x55) << c.what;
    EXPECT_EQ(std::vector<std::uint8_t>(raw + 2, raw + 2 + c.bytes.size()), c.bytes) << c.what;
  }
}
