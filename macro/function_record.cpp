/*
 * Typed access to the packed byte records. Event words and the fixed delay are read and written as
 * little-endian values through the bytes helpers, so both structs stay plain byte arrays that
 * memset clears and memcmp compares. The builders at the end fill the block fields for the macro
 * window's assignments.
 */
#include "macro/function_record.h"

#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "common/utf16.h"

namespace macro {

std::uint16_t FunctionBlock::Word(std::size_t i) const {
  // Indexes past the 125 words read as 0 and writes there are dropped, so callers can go beyond
  // eventCount without their own bounds check.
  return i < kMaxEvents ? bytes::GetU16(eventBytes + 2 * i) : 0;
}

void FunctionBlock::SetWord(std::size_t i, std::uint16_t word) {
  if (i < kMaxEvents) bytes::PutU16(eventBytes + 2 * i, word);
}

std::span<const std::uint8_t> FunctionBlock::CountedEventBytes() const {
  // eventCount is a raw byte that can exceed 125. Capping it keeps the span inside eventBytes: a
  // count of 200 gives 125 words, or 250 bytes.
  std::size_t count = std::min<std::size_t>(eventCount, kMaxEvents);
  return {eventBytes, count * 2};
}

std::u16string FunctionRecord::Name() const { return utf16::ReadField(nameBytes, kNameChars); }

void FunctionRecord::SetName(std::u16string_view name) {
  utf16::WriteField(nameBytes, sizeof(nameBytes) / 2, name);
}

std::int32_t FunctionRecord::FixedDelay() const { return bytes::GetI32(fixedDelayBytes); }

void FunctionRecord::SetFixedDelay(std::int32_t ms) {
  bytes::PutU32(fixedDelayBytes, std::uint32_t(ms));
}

std::span<std::uint8_t> FunctionRecord::Bytes() { return bytes::Of(*this); }
std::span<const std::uint8_t> FunctionRecord::Bytes() const { return bytes::Of(*this); }

FunctionRecord ZeroRecord() {
  FunctionRecord r;
  // memset guarantees that all 300 bytes are zero, which the byte-wise operator== depends on.
  std::memset(&r, 0, sizeof r);
  return r;
}

FunctionRecord DefaultMacroRecord() {
  FunctionRecord r = ZeroRecord();
  r.repeatValue = 1;
  // 0x01 | 0x04 gives 0x05: delays are recorded, and so is the part after the event, while the
  // fixed delay is stored as 20 but not used.
  r.recordingOptions = FunctionRecord::kRecordDelays | FunctionRecord::kRecordAfter;
  r.SetFixedDelay(20);
  // Setting repeatTimes while untilPress and untilRelease stay zero keeps exactly one repeat flag
  // set.
  r.repeatTimes = 1;
  r.block.kind = std::uint8_t(FunctionKind::kMacro);
  r.block.action = kAssignMacroAction;
  r.block.repeatCount = 1;
  return r;
}

bool operator==(const FunctionRecord& a, const FunctionRecord& b) {
  // Compares every byte, so words beyond eventCount and name slots after the text also make
  // records differ.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void RefreshModifierFlags(FunctionRecord& record) {
  // Words 0 to 3 are the positional modifier slots written by SetKeyCombinationBlock. A word
  // carrying a nonzero key code marks that modifier on.
  if (record.block.Kind() != FunctionKind::kKeyCombination || record.block.eventCount < 4) return;
  for (std::size_t i = 0; i < 4; ++i) {
    record.modifiers[i] = (record.block.Word(i) & MacroEvent::kCodeMask) != 0 ? 1 : 0;
  }
  record.noModifier = 0;
}

void SetRepeatedPressBlock(FunctionBlock& block, MacroEvent press, int pauseMs,
                           std::uint8_t repeatCount) {
  constexpr std::uint16_t kReleaseBit = std::uint16_t(MacroEvent::Action::kRelease) << 14;
  constexpr std::uint16_t kDelayBits = std::uint16_t(MacroEvent::Action::kDelay) << 14;
  // A delay word holds the delay action in the top two bits and milliseconds in the low bits. A
  // pause of 300 becomes 255, and -5 becomes 0.
  const auto pause = std::uint16_t(kDelayBits | std::clamp(pauseMs, 0, 255));
  block.SetWord(0, press.Word());
  block.SetWord(1, pause);
  block.SetWord(2, std::uint16_t(press.Word() | kReleaseBit));
  block.SetWord(3, pause);
  block.repeatCount = repeatCount;
  // Words from index 4 on keep their old contents. The count of 4 hides them from
  // CountedEventBytes, but operator== still sees them.
  block.eventCount = 4;
}

void SetKeyCombinationBlock(FunctionBlock& block, const bool (&modifiers)[4], MacroEvent key) {
  // Slot i holds modifier i's fixed word or 0: with only Shift on, the words are 0, 0x0200, 0, 0,
  // then the key.
  for (std::size_t i = 0; i < 4; ++i) block.SetWord(i, modifiers[i] ? kModifierWords[i] : 0);
  block.SetWord(4, key.Word());
  block.repeatCount = 0;
  block.eventCount = 5;
}

}  // namespace macro
