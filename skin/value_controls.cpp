// The controls that hold a value: colour swatches, spin boxes, sliders and percentage bars.
#include <algorithm>
#include <string>

#include "common/utf16.h"
#include "skin/skin.h"

namespace skin {
namespace {

// Takes a 64-bit value so sums such as minimum + maximum - position are clamped before narrowing.
// When minimum exceeds maximum the minimum wins, because it is checked last.
int Clamp(std::int64_t v, int minimum, int maximum) {
  if (v > maximum) v = maximum;
  if (v < minimum) v = minimum;
  return int(v);
}

std::u16string Decimal(std::int64_t v) { return utf16::FromUtf8(std::to_string(v)); }

// Gives an empty caption when the bar shows no text and "?" for a negative value. Otherwise it
// gives the value, clamped to the range, as a whole percentage rounded down: 50 of 0 to 200 gives
// "25%". The span is at least 1, so an empty or inverted range gives 0% rather than a division by
// zero.
std::u16string PercentCaption(const TSkinButton& b) {
  if (!b.percentShowsText) return {};
  if (b.percentValue < 0) return u"?";
  const std::int64_t span = std::max<std::int64_t>(1, std::int64_t(b.percentMaximum) - b.percentMinimum);
  const std::int64_t value = Clamp(b.percentValue, b.percentMinimum, b.percentMaximum);
  const std::int64_t percent = std::clamp<std::int64_t>((value - b.percentMinimum) * 100 / span, 0, 100);
  return Decimal(percent) + u"%";
}

}  // namespace

// Names with no control are ignored here and by the other Make and Set calls.
void TSkin::MakeSwatch(std::string_view name, bool whitening) {
  if (TSkinButton* b = FindButton(name)) {
    b->kind = ButtonKind::kSwatch;
    b->swatchWhitening = whitening;
  }
}

// A fixed colour ends rainbow mode. Passing flush as false lets a caller set several swatches and
// show them once.
void TSkin::SetSwatchColor(std::string_view name, Colour colour, bool flush) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  b->swatchColour = colour;
  b->swatchRainbow = false;
  Redraw(*b);
  if (flush) Flush(false);
}

void TSkin::SetSwatchRainbow(std::string_view name, bool rainbow) {
  if (TSkinButton* b = FindButton(name)) b->swatchRainbow = rainbow;
}

void TSkin::MakeSpin(std::string_view name, int minimum, int maximum, int value, bool showsValue,
                     std::u16string_view caption) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  b->kind = ButtonKind::kSpin;
  b->alignment = 0;
  b->spinMinimum = minimum;
  b->spinMaximum = maximum;
  b->spinShowsValue = showsValue;
  // Value area on the left; a 15-pixel arrow column on the right, split at mid.
  const Rect& r = b->skinRect;
  // For skinRect {0,0,60,21}, mid is 11. The value area is {0,0,44,21}, the up arrow {45,0,60,11}
  // and the down arrow {45,12,60,21}. Indices 1 and 2 are the up and down parts that ClickIsDue
  // reads.
  const int mid = r.bottom - r.Height() / 2;
  b->spinParts[0].rect = {r.left, r.top, r.right - 16, r.bottom};
  b->spinParts[1].rect = {r.right - 15, r.top, r.right, mid};
  b->spinParts[2].rect = {r.right - 15, mid + 1, r.right, r.bottom};
  ApplySpinValue(*b, value, caption);
}

// The value is clamped into the range. A spin that shows its value takes the decimal as caption;
// otherwise it takes the given caption.
void TSkin::ApplySpinValue(TSkinButton& b, int value, std::u16string_view caption) {
  b.spinValue = Clamp(value, b.spinMinimum, b.spinMaximum);
  if (b.spinShowsValue)
    ApplyCaption(b, Decimal(b.spinValue));
  else
    ApplyCaption(b, std::u16string(caption));  // a copy: the caption may be the control's own
}

void TSkin::SetSpinValue(std::string_view name, int value, std::u16string_view caption) {
  if (TSkinButton* b = FindButton(name)) ApplySpinValue(*b, value, caption);
}

// The even entries of data_.arrows hold the thumb pictures. No thumb gives an empty size, so
// positions then span the whole track.
Size TSkin::ThumbSize(const TSkinButton& b) const {
  const auto& arrow = data_.arrows[std::size_t(b.sliderThumbPicture) * 2];
  if (!b.sliderHasThumb || !arrow) return {};
  return {arrow->Width(), arrow->Height()};
}

void TSkin::MakeSlider(std::string_view name, int minimum, int maximum, int position,
                       bool reverse, bool hasThumb, bool thumbSide, const Rect& marker) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  b->kind = ButtonKind::kSlider;
  const Rect track = b->skinRect;
  b->sliderTrack.rect = track;
  b->sliderVertical = track.Width() < track.Height();
  // The index runs from 0 to 3: horizontal or vertical, then which side the thumb stands on. A
  // vertical track with thumbSide picks 3, the picture at arrows[6].
  b->sliderThumbPicture = (b->sliderVertical ? 2 : 0) + (thumbSide ? 1 : 0);
  const auto& arrow = data_.arrows[std::size_t(b->sliderThumbPicture) * 2];
  Size thumb = arrow ? Size{arrow->Width(), arrow->Height()} : Size{};
  // A thumb is used only when its picture exists and fits inside the track.
  b->sliderHasThumb = hasThumb && thumb.width > 0 && thumb.height > 0 &&
                      thumb.width <= track.Width() && thumb.height <= track.Height();
  // Without a thumb the thumb part covers the track, so a press anywhere drags the end point.
  b->sliderThumb.rect = b->sliderHasThumb ? Rect::FromSize(track.left, track.top, thumb.width, thumb.height)
                                          : track;
  // The end point starts at the track's corner; ApplySliderPosition then moves it and the thumb.
  b->sliderEndPoint = {track.left, track.top};
  b->sliderMarker = marker;
  b->sliderReverse = reverse;
  b->sliderMinimum = minimum;
  b->sliderMaximum = maximum;
  ApplySliderPosition(*b, position);
  Redraw(*b);
  Flush(false);
}

// A thumb held by a drag is not moved, so it keeps following the pointer; ClickIsDue snaps it into
// place on release.
void TSkin::ApplySliderPosition(TSkinButton& b, int position) {
  b.sliderPosition = Clamp(position, b.sliderMinimum, b.sliderMaximum);
  if (!b.sliderThumb.held) PositionThumb(b);
}

void TSkin::SetSliderPosition(std::string_view name, int position) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  ApplySliderPosition(*b, position);
  Redraw(*b);
  Flush(false);
}

// Maps the position to the end point and the thumb; an empty range or an empty thumb empties the
// thumb. For track {10,0,110,20}, a thumb 20 wide, range 0 to 10 and position 5: travel is 80,
// offset 40, and the thumb spans x 50 to 70. Reverse mirrors the value first, so 2 of 0 to 10
// becomes 8.
void TSkin::PositionThumb(TSkinButton& b) {
  Rect& thumb = b.sliderThumb.rect;
  const Rect& track = b.sliderTrack.rect;
  if (b.sliderMinimum >= b.sliderMaximum || thumb.Empty()) {
    thumb = {};
    return;
  }
  const std::int64_t v = b.sliderReverse
                             ? std::int64_t(b.sliderMinimum) + b.sliderMaximum - b.sliderPosition
                             : b.sliderPosition;
  const Size size = ThumbSize(b);
  const int travel = b.sliderVertical ? track.Height() - size.height : track.Width() - size.width;
  const int offset = RoundHalfUp(double(v - b.sliderMinimum) * travel /
                                 (double(b.sliderMaximum) - b.sliderMinimum));
  if (!b.sliderVertical) {
    b.sliderEndPoint.x = track.left + offset;
    if (b.sliderHasThumb) thumb = Rect::FromSize(b.sliderEndPoint.x, thumb.top, size.width, size.height);
  } else {
    // Larger values stand higher up.
    b.sliderEndPoint.y = track.bottom - size.height - offset;
    if (b.sliderHasThumb) thumb = Rect::FromSize(thumb.left, b.sliderEndPoint.y, size.width, size.height);
  }
}

// Inverts PositionThumb, measuring between half a thumb in from each end. Track 10 to 110 with a
// 20-wide thumb gives start 20 and end 100, so x 60 maps to 40 × 10 / 80 = 5. Pointers beyond the
// ends clamp, and vertical tracks count upward. Returns nothing for an empty range or an unchanged
// position.
std::optional<int> TSkin::PointerToPosition(const TSkinButton& b, int x, int y) const {
  if (b.sliderMinimum >= b.sliderMaximum) return std::nullopt;
  const Rect& track = b.sliderTrack.rect;
  const Size size = ThumbSize(b);
  const double range = double(b.sliderMaximum) - b.sliderMinimum;
  int p;
  if (!b.sliderVertical) {
    const int start = track.left + size.width / 2, end = track.right - size.width / 2;
    const int length = std::max(end - start, 1);
    p = RoundHalfUp(double(std::clamp(x, start, std::max(start, end)) - start) * range / length);
  } else {
    const int start = track.top + size.height / 2, end = track.bottom - size.height / 2;
    const int length = std::max(end - start, 1);
    p = RoundHalfUp(double(end - std::clamp(y, start, std::max(start, end))) * range / length);
  }
  const int position = int(b.sliderReverse ? std::int64_t(b.sliderMaximum) - p
                                           : std::int64_t(b.sliderMinimum) + p);
  if (position == b.sliderPosition) return std::nullopt;
  return position;
}

// Moves only the drawn thumb, or the end point when there is no thumb, with the pointer. The value
// changes when the click is dispatched.
void TSkin::DragThumb(TSkinButton& b, int x, int y) {
  Rect& thumb = b.sliderThumb.rect;
  const Rect& track = b.sliderTrack.rect;
  if (b.sliderHasThumb) {
    // The thumb's centre follows the pointer, pushed back inside the track.
    if (!b.sliderVertical) {
      const int w = thumb.Width();
      const int left = std::max(track.left, std::min(x - w / 2, track.right - w));
      thumb = Rect::FromSize(left, thumb.top, w, thumb.Height());
    } else {
      const int h = thumb.Height();
      const int top = std::max(track.top, std::min(y - h / 2, track.bottom - h));
      thumb = Rect::FromSize(thumb.left, top, thumb.Width(), h);
    }
  } else if (!b.sliderVertical) {
    b.sliderEndPoint.x = std::clamp(x, track.left, track.right);
  } else {
    b.sliderEndPoint.y = std::clamp(y, track.top, track.bottom);
  }
}

void TSkin::MakePercentBar(std::string_view name, int minimum, int maximum, int value,
                           int threshold, bool showsText, bool reverse) {
  TSkinButton* b = FindButton(name);
  if (!b) return;
  b->kind = ButtonKind::kPercentBar;
  b->percentThreshold = threshold;
  b->percentShowsText = showsText;
  b->percentReverse = reverse;
  ApplyPercentRange(*b, minimum, maximum, value);
}

// The caption is recomputed for the new range, and the bar is shown at once.
void TSkin::ApplyPercentRange(TSkinButton& b, int minimum, int maximum, int value) {
  b.percentMinimum = minimum;
  b.percentMaximum = maximum;
  b.percentValue = value;
  b.caption = PercentCaption(b);
  Redraw(b);
  Flush(false);
}

void TSkin::SetPercentRange(std::string_view name, int minimum, int maximum, int value) {
  if (TSkinButton* b = FindButton(name)) ApplyPercentRange(*b, minimum, maximum, value);
}

// An unchanged value skips the redraw and the flush.
void TSkin::SetPercentValue(std::string_view name, int value) {
  TSkinButton* b = FindButton(name);
  if (!b || b->percentValue == value) return;
  b->percentValue = value;
  b->caption = PercentCaption(*b);
  Redraw(*b);
  Flush(false);
}

}  // namespace skin
