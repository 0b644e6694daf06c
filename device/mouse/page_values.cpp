/*
 * Converts between the mouse pages' controls and the values stored in a profile. Each conversion
 * clamps at both ends, so a stored value outside a control's range shows at the nearest end. It
 * also parses the smart-key delay typed as text.
 */
#include "device/mouse/page_values.h"

#include <algorithm>
#include <optional>

#include "device/mouse/mouse_profile.h"

namespace mouse {
namespace {

// The decimal number the whole text spells, saturated far above every range used here; none
// for an empty text or any other character.
std::optional<long> DecimalNumber(std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  long value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    // Capping at 1000000 on every digit keeps value * 10 from overflowing long, so "99999999999"
    // yields 1000000.
    value = std::min(value * 10 + (c - u'0'), 1000000L);
  }
  return value;
}

}  // namespace

int DoubleClickTimeForPosition(int position) {
  if (position <= 0) return 200;
  if (position >= 10) return 900;
  // Position 5 gives 200 + 350 = 550 ms, the factory double-click time.
  return 200 + 70 * position;
}

int DoubleClickPosition(int milliseconds) {
  if (milliseconds <= 200) return 0;
  // Integer division drops to the lower step: 550 ms gives 5, and 269 ms gives 0.
  if (milliseconds < 900) return (milliseconds - 200) / 70;
  return 10;
}

int PointerSpeedForPosition(int position) {
  // The formula would give 0 at -5, so anything below -4 is held at the desktop minimum of 1.
  if (position < -4) return 1;
  if (position >= 5) return 20;
  return 10 + 2 * position;
}

int PointerSpeedPosition(int speed) {
  if (speed <= 1) return -5;
  if (speed >= 20) return 5;
  // Odd speeds land on the step nearer 10: 7 gives -1 and 13 gives 1.
  return (speed - 10) / 2;  // truncates toward zero
}

// Positions 0 and 1 both give step 0, and position 9 gives step 8.
int DpiStepForPosition(int position) { return std::clamp(position - 1, 0, 8); }

int DpiSliderPosition(int step) { return std::clamp(step, 0, 8) + 1; }

std::uint8_t KnownReportRate(std::uint8_t code) {
  switch (code) {
    case kRate125Hz:
    case kRate250Hz:
    case kRate500Hz:
    case kRate1000Hz:
      return code;
    default:
      return kRate1000Hz;
  }
}

std::uint8_t SmartKeyDelayFromText(std::u16string_view text) {
  const std::optional<long> value = DecimalNumber(text);
  // An empty text, "abc" or "0" gives 1, and "300" is capped to 255.
  if (!value || *value < 1) return 1;
  return std::uint8_t(std::min(*value, 255L));
}

}  // namespace mouse
