#pragma once
// One 16-bit event word of a macro: a key or mouse-button press or release, or a delay.
//   bits 15-14  action: 00 press, 01 release, 11 delay (10 is never produced)
//   bits 13-12  source of a press/release: 00 keyboard usage, 01 consumer-control usage (low 12
//               bits), 10 mouse button
//   bits 11-0   key code; for a mouse button one button bit in bits 7-0
//   bits 13-0   delay in milliseconds (1 to 16383)
#include <cstdint>

namespace macro {

class MacroEvent {
 public:
  enum class Action : std::uint8_t { kPress = 0, kRelease = 1, kInvalid = 2, kDelay = 3 };
  enum class Source : std::uint8_t { kKey = 0, kConsumer = 1, kMouse = 2, kInvalid = 3 };

  // Mouse button bits.
  static constexpr std::uint16_t kLeft = 0x01;
  static constexpr std::uint16_t kRight = 0x02;
  static constexpr std::uint16_t kMiddle = 0x04;
  static constexpr std::uint16_t kBackward = 0x08;
  static constexpr std::uint16_t kForward = 0x10;

  static constexpr std::uint16_t kMaxDelayMs = 0x3FFF;
  static constexpr std::uint16_t kCodeMask = 0x0FFF;

  constexpr MacroEvent() = default;
  constexpr explicit MacroEvent(std::uint16_t word) : word_(word) {}

  // A key press or release; `code` is a keyboard usage or, for kConsumer, a consumer usage whose
  // low 12 bits are kept.
  static constexpr MacroEvent Key(Action action, Source source, std::uint16_t code) {
    return MacroEvent(std::uint16_t(std::uint16_t(action) << 14 | std::uint16_t(source) << 12 |
                                    (code & kCodeMask)));
  }
  static constexpr MacroEvent Mouse(Action action, std::uint16_t buttonBit) {
    return Key(action, Source::kMouse, buttonBit & 0xFF);
  }
  // Delays outside 1..16383 ms are clamped into that range.
  static constexpr MacroEvent Delay(std::uint32_t ms) {
    if (ms < 1) ms = 1;
    if (ms > kMaxDelayMs) ms = kMaxDelayMs;
    return MacroEvent(std::uint16_t(0xC000 | ms));
  }

  constexpr std::uint16_t Word() const { return word_; }
  constexpr Action GetAction() const { return Action(word_ >> 14); }
  constexpr Source GetSource() const { return Source((word_ >> 12) & 3); }
  constexpr bool IsDelay() const { return GetAction() == Action::kDelay; }
  constexpr bool IsPress() const { return GetAction() == Action::kPress; }
  constexpr bool IsRelease() const { return GetAction() == Action::kRelease; }
  constexpr std::uint16_t Code() const { return word_ & kCodeMask; }
  constexpr std::uint16_t MouseButton() const { return word_ & 0xFF; }
  constexpr std::uint16_t DelayMs() const { return word_ & kMaxDelayMs; }

  constexpr bool operator==(const MacroEvent&) const = default;

 private:
  std::uint16_t word_ = 0;
};

}  // namespace macro
