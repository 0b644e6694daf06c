#pragma once
// The 300-byte record that holds every mouse-button assignment and every macro-library entry,
// and the 254-byte block inside it that goes to the device unchanged. Both are byte arrays with
// typed accessors, laid out exactly as stored in files and sent to the mouse (little-endian).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "macro/macro_event.h"

namespace macro {

// Low four bits of FunctionBlock::kind.
enum class FunctionKind : std::uint8_t {
  kMouseButton = 2,
  kKeyCombination = 3,
  kRepeatedKey = 4,
  kMacro = 8,
  kSmartKey = 9,
};

// Bit 7 of a macro block's kind: repeat until the button is pressed again.
constexpr std::uint8_t kUntilPressBit = 0x80;
// Action ID (and language-table index) of "Assign Macro".
constexpr std::uint8_t kAssignMacroAction = 7;

struct FunctionBlock {
  static constexpr std::size_t kMaxEvents = 125;

  std::uint8_t kind;
  std::uint8_t action;
  std::uint8_t repeatCount;  // runs of a macro (1..255), 0 = while held
  std::uint8_t eventCount;   // 0..125
  std::uint8_t eventBytes[kMaxEvents * 2];

  FunctionKind Kind() const { return FunctionKind(kind & 0x0F); }
  bool IsMacro() const { return Kind() == FunctionKind::kMacro; }

  // Event word i (0..124), whether or not it lies within the count.
  std::uint16_t Word(std::size_t i) const;
  void SetWord(std::size_t i, std::uint16_t word);
  MacroEvent Event(std::size_t i) const { return MacroEvent(Word(i)); }
  void SetEvent(std::size_t i, MacroEvent e) { SetWord(i, e.Word()); }
  // The bytes of the first eventCount words (count capped at 125).
  std::span<const std::uint8_t> CountedEventBytes() const;
};

struct FunctionRecord {
  static constexpr std::size_t kNameChars = 15;  // stored text; the 16th slot is always zero
  static constexpr std::size_t kHeaderBytes = 46;

  // Recording option bits.
  static constexpr std::uint8_t kRecordDelays = 0x01;
  static constexpr std::uint8_t kUseFixedDelay = 0x02;
  static constexpr std::uint8_t kRecordAfter = 0x04;

  std::uint8_t nameBytes[32];     // UTF-16LE, zero-filled
  std::uint8_t repeatValue;       // as entered in the macro window
  std::uint8_t recordingOptions;  // kRecordDelays | kUseFixedDelay | kRecordAfter
  std::uint8_t fixedDelayBytes[4];
  std::uint8_t repeatTimes;       // exactly one of the three repeat flags is 1
  std::uint8_t untilPress;
  std::uint8_t untilRelease;
  std::uint8_t noModifier;        // key combinations only
  std::uint8_t modifiers[4];      // key combinations only: Ctrl, Shift, Alt, Win
  FunctionBlock block;

  std::u16string Name() const;
  bool HasName() const { return nameBytes[0] != 0 || nameBytes[1] != 0; }
  // Zero-fills the name field and stores at most 15 characters of `name`.
  void SetName(std::u16string_view name);
  std::int32_t FixedDelay() const;
  void SetFixedDelay(std::int32_t ms);

  std::span<std::uint8_t> Bytes();
  std::span<const std::uint8_t> Bytes() const;
};

static_assert(sizeof(FunctionBlock) == 254);
static_assert(offsetof(FunctionBlock, kind) == 0);
static_assert(offsetof(FunctionBlock, action) == 1);
static_assert(offsetof(FunctionBlock, repeatCount) == 2);
static_assert(offsetof(FunctionBlock, eventCount) == 3);
static_assert(offsetof(FunctionBlock, eventBytes) == 4);

static_assert(sizeof(FunctionRecord) == 300);
static_assert(offsetof(FunctionRecord, repeatValue) == 32);
static_assert(offsetof(FunctionRecord, recordingOptions) == 33);
static_assert(offsetof(FunctionRecord, fixedDelayBytes) == 34);
static_assert(offsetof(FunctionRecord, repeatTimes) == 38);
static_assert(offsetof(FunctionRecord, untilPress) == 39);
static_assert(offsetof(FunctionRecord, untilRelease) == 40);
static_assert(offsetof(FunctionRecord, noModifier) == 41);
static_assert(offsetof(FunctionRecord, modifiers) == 42);
static_assert(offsetof(FunctionRecord, block) == FunctionRecord::kHeaderBytes);
static_assert(std::is_trivially_copyable_v<FunctionRecord>);

// A new macro: repeat value 1, options 0x05, fixed delay 20 ms, repeat a counted number of times,
// and a macro block with action 7, one run and no events. Everything else zero.
FunctionRecord DefaultMacroRecord();

// An all-zero record.
FunctionRecord ZeroRecord();

bool operator==(const FunctionRecord& a, const FunctionRecord& b);

// A key-combination record read from the mouse (four or more event words): modifier flag i (Ctrl,
// Shift, Alt, Win) is set when event word i carries a key, and the no-modifier flag is cleared.
// Other records are left alone.
void RefreshModifierFlags(FunctionRecord& record);

// ---- The blocks the macro window builds for one button (kind and action are the caller's) ----

// Key-combination words of the modifiers, in the order of FunctionRecord::modifiers (Ctrl,
// Shift, Alt, Win).
inline constexpr std::uint16_t kModifierWords[4] = {0x0100, 0x0200, 0x0400, 0x0800};

// A press repeated while the button is held: the press, a pause, its release, the pause again,
// `repeatCount` times (0: while held). `pauseMs` is cut to 0..255 (0 is a delay word of 0 ms).
void SetRepeatedPressBlock(FunctionBlock& block, MacroEvent press, int pauseMs,
                           std::uint8_t repeatCount);
// A key combination: the four modifier words (0 for a modifier that is off) and the key word.
void SetKeyCombinationBlock(FunctionBlock& block, const bool (&modifiers)[4], MacroEvent key);

}  // namespace macro
