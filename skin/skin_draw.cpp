// Drawing controls into the composite picture, and the caption layout that decides a control's
// hit area when it follows its caption.
#include <algorithm>

#include "skin/skin.h"

namespace skin {

// Chooses the picture a control's area is copied from. A checked visible control always shows
// "Down". A visible enabled one shows "Down" only while the part is both hovered and pressed,
// "Over" while only hovered, and Base otherwise; a pressed part that is not hovered shows Base.
// Only the disabled and hidden pictures fall back to Base, so the checked and hover cases can
// return null and callers must test for it.
const Bitmap* TSkin::PictureFor(const TSkinButton& b, const SkinPart& part) {
  if (b.visible && b.checked) return StateOf(kStateDown);
  if (b.visible && b.EffectivelyEnabled()) {
    if (part.hover) return StateOf(part.pressed ? kStateDown : kStateOver);
    return &Base();
  }
  const Bitmap* p = StateOf(b.visible ? kStateDisable : kStateHide);
  return p ? p : &Base();
}

// The state index shared by overlays and companions: 0 normal, 1 hover, 2 pressed.
int TSkin::OverlayStateOf(const TSkinButton& b) {
  // Unlike PictureFor this ignores visibility, and checked wins even over a disabled control.
  // Example: enabled, hover and pressed gives 2; enabled, pressed without hover gives 0.
  if (b.checked) return 2;
  if (!b.EffectivelyEnabled() || !b.main.hover) return 0;
  return b.main.pressed ? 2 : 1;
}

// "Over" and "Down" may be absent, so the result can be null while state 0 never is.
const Bitmap* TSkin::StatePicture(const TSkinButton& b) {
  switch (OverlayStateOf(b)) {
    case 0: return &Base();
    case 1: return StateOf(kStateOver);
    default: return StateOf(kStateDown);
  }
}

// Same order as OverlayStateOf, but a disabled control that is not checked gets its own record
// instead of the normal one.
int TSkin::FontStateOf(const TSkinButton& b) {
  if (b.checked) return kFontPressed;
  if (!b.EffectivelyEnabled()) return kFontDisabled;
  if (b.main.hover) return b.main.pressed ? kFontPressed : kFontHover;
  return kFontNormal;
}

// The family and charset are the skin's and shared by every record. The record's colour is not
// part of the font; callers pass it to Draw separately.
TextFont TSkin::FontOf(const FontRecord& record) const {
  return {font_.family, font_.charset, record.size, record.style};
}

// Copies the control's skin rectangle from `from` into the composite, sheared when the control has
// a horizontal slant. A vertical slant on its own is ignored.
void TSkin::CopyArea(const Bitmap& from, const TSkinButton& b) {
  Bitmap& canvas = Canvas();
  const Rect& r = b.skinRect;
  const int sx = b.slant.x, sy = b.slant.y;
  if (sx == 0) {
    canvas.CopySame(from, Px(r));
    return;
  }
  // A parallelogram: each row's run starts further right the higher the row (for sx > 0).
  const int lastRow = r.bottom + sy;
  // Rows are shifted down by sy and clamped to the picture's height. A zero-height rectangle gives
  // no rows, so the division below never divides by zero.
  const int first = std::max(r.top + sy, 0), end = std::min(lastRow, size_.height);
  for (int row = first; row < end; ++row) {
    // The shift runs from about sx on the top row down to about 0 on the bottom row. Example: top
    // 0, bottom 10, sx 5, sy 0: row 0 starts at left+5, row 9 at left+RoundHalfUp(0.5) = left+1.
    int start = r.left + RoundHalfUp(double(lastRow - row) * sx / r.Height());
    canvas.CopySame(from, Px(Rect{start, row, start + r.Width(), row + 1}));
  }
}

void TSkin::DrawCaption(TSkinButton& b, const FontRecord& record) {
  // Cleared before the empty-caption return, so a caption that becomes empty no longer reports a
  // cut.
  b.captionCut = false;
  if (b.caption.empty()) return;
  Bitmap& canvas = Canvas();
  const double scale = DrawScale();
  const TextFont font = FontOf(record);
  // One line fits when its full advance fits the box; the renderer elides it otherwise.
  auto lineCut = [&](const Rect& box) {
    // Width 0 measures the caption as one unwrapped line, which is then compared with the box
    // width.
    return text_->Measure(font, b.caption, 0, kTextLeft).width > box.Width();
  };
  switch (b.kind) {
    case ButtonKind::kSpin: {
      const Rect& area = b.spinParts[0].rect;
      b.captionCut = lineCut(area);
      text_->Draw(canvas, scale, font, record.colour, b.caption, area, area,
                  kTextCentre | kTextSingleLineVCentre | kTextEndEllipsis);
      return;
    }
    // The record's colour is not used here. Only contrastColour and its complement colour the
    // bar's text.
    case ButtonKind::kPercentBar: {
      // Outlined text: four shifted copies in the opposite colour, then the text itself.
      const Rect& r = b.skinRect;
      Size s = text_->Measure(font, b.caption, 0, kTextLeft);
      b.captionCut = s.width > r.Width();
      // The text box is centred on the skin rectangle and clipped to it, so a caption wider than
      // the bar starts at its left edge.
      Rect box = Rect::FromSize(r.left + (r.Width() - s.width) / 2,
                                r.top + (r.Height() - s.height) / 2, s.width, s.height)
                     .Intersect(r);
      const Colour outline = Complement(b.contrastColour);
      for (Point d : {Point{-1, -1}, Point{-1, 1}, Point{1, 1}, Point{1, -1}})
        text_->Draw(canvas, scale, font, outline, b.caption, box.Offset(d.x, d.y), r, kTextLeft);
      text_->Draw(canvas, scale, font, b.contrastColour, b.caption, box, r, kTextLeft);
      return;
    }
    default: {
      Rect area = b.textArea;
      unsigned align = kTextCentre;
      // The 4-pixel inset on the aligned side matches the one ApplyCaption assumes for the hit
      // area. The clip passed to Draw stays the uninset textArea.
      if (b.alignment < 0) {
        area.left += 4;
        align = kTextLeft;
      } else if (b.alignment > 0) {
        area.right -= 4;
        align = kTextRight;
      }
      if (b.multiLine) {
        Size s = text_->Measure(font, b.caption, area.Width(), kTextWordWrap | align);
        b.captionCut = s.width > area.Width() || s.height > area.Height();
        // Centres the wrapped block vertically. Example: area height 40, text height 20 moves top
        // down by 10. Text taller than the area moves top up, and the textArea clip cuts it.
        area.top += (area.Height() - s.height) / 2;
        text_->Draw(canvas, scale, font, record.colour, b.caption, area, b.textArea,
                    kTextWordWrap | align);
      } else {
        b.captionCut = lineCut(area);
        text_->Draw(canvas, scale, font, record.colour, b.caption, area, b.textArea,
                    align | kTextSingleLineVCentre | kTextEndEllipsis);
      }
    }
  }
}

void TSkin::DrawSwatch(const TSkinButton& b) {
  Bitmap& canvas = Canvas();
  const Rect& area = b.textArea;
  const double scale = DrawScale();
  const Rect clip = Px(area).Intersect(canvas.Bounds());
  // Returns when the area is empty in skin units or lies wholly outside the canvas once converted
  // with Px.
  if (clip.Empty() || area.Empty()) return;
  if (b.swatchRainbow) {
    // A hue ramp along the top row, repeated on every row.
    std::vector<Colour> ramp(std::size_t(area.Width()));
    double running = 0;
    int segment = 0;
    // One ramp entry per skin pixel of width, stepping through 768 units. Each time the running
    // value passes 255 it wraps and the next colour segment starts: red to blue, then blue to
    // green, then green to red. Example: width 768 gives step 1, so segment 1 starts at the 257th
    // entry.
    const double step = 768.0 / area.Width();
    for (Colour& c : ramp) {
      int v = int(running);
      switch (segment) {
        case 1: c = Rgb(0, v, 255 - v); break;
        case 2: c = Rgb(v, 255 - v, 0); break;
        default: c = Rgb(255 - v, 0, v); break;
      }
      running += step;
      while (running > 255) {
        running -= 255;
        ++segment;
      }
    }
    // Device pixels take the ramp entry of the skin pixel they lie in.
    const int last = area.Width() - 1;
    for (int y = clip.top; y < clip.bottom; ++y)
      for (int x = clip.left; x < clip.right; ++x)
        canvas.SetPixel(x, y, ramp[std::size_t(std::clamp(int(x / scale) - area.left, 0, last))]);
  }
  if (b.swatchWhitening) {
    // Near-white pixels take the swatch colour; with no colour they stay as they are.
    if (b.swatchColour == kNoColour) return;
    for (int y = clip.top; y < clip.bottom; ++y)
      for (int x = clip.left; x < clip.right; ++x) {
        Colour c = canvas.Pixel(x, y);
        if (Red(c) >= 230 && Green(c) >= 230 && Blue(c) >= 230)
          canvas.SetPixel(x, y, b.swatchColour);
      }
  }
  // A plain swatch fills the whole visible part of the text area with its colour.
  if (!b.swatchRainbow && !b.swatchWhitening && b.swatchColour != kNoColour)
    canvas.Fill(clip, b.swatchColour);
}

void TSkin::DrawSlider(const TSkinButton& b) {
  Bitmap& canvas = Canvas();
  const Rect& track = b.sliderTrack.rect;
  const Rect& thumb = b.sliderThumb.rect;
  // The track is first restored from Base, erasing the previous fill and thumb. A disabled slider
  // therefore shows only the bare track.
  canvas.CopySame(Base(), Px(track));
  if (!b.EffectivelyEnabled()) return;
  Rect filled;
  // Without a marker the fill always starts at the track's left or top edge. It ends at the
  // thumb's centre, or at the end point when there is no thumb.
  if (b.sliderMarker.Empty()) {
    if (!b.sliderVertical) {
      int end = b.sliderHasThumb ? thumb.left + thumb.Width() / 2 : b.sliderEndPoint.x;
      filled = {track.left, track.top, end, track.bottom};
    } else {
      int end = b.sliderHasThumb ? thumb.top + thumb.Height() / 2 : b.sliderEndPoint.y;
      filled = {track.left, track.top, track.right, end};
    }
  } else {
    const Rect& m = b.sliderMarker;
    Point origin = b.sliderHasThumb ? Point{thumb.left, thumb.top} : b.sliderEndPoint;
    bool downOrRight = b.sliderThumbPicture == 1 || b.sliderThumbPicture == 3;
    int left = origin.x + m.left;
    // For the down and right thumb pictures the marker's y offset counts upwards from the origin.
    int top = downOrRight ? origin.y - m.top : origin.y + m.top;
    filled = Rect::FromSize(left, top, m.Width(), m.Height());
  }
  if (const Bitmap* down = StateOf(kStateDown)) canvas.CopySame(*down, Px(filled));
  // Doubling the picture number selects the even, enabled arrow of each direction. The disabled
  // ones are never reached because disabled sliders returned above.
  const int arrow = b.sliderThumbPicture * 2;
  // At a scale other than 1 the arrows and keys come from screen_ when it exists; otherwise they
  // come from the skin data. A missing key copies with kNoColour.
  const bool screen = DrawScale() != 1 && screen_;
  const auto& arrows = screen ? screen_->arrows : data_.arrows;
  const auto& keys = screen ? screen_->arrowKeys : data_.arrowKeys;
  if (b.sliderHasThumb && arrows[arrow])
    canvas.CopyKeyed(*arrows[arrow], Px(thumb), keys[arrow].value_or(kNoColour));
}

void TSkin::DrawPercentBar(const TSkinButton& b) {
  Bitmap& canvas = Canvas();
  const Rect& r = b.skinRect;
  canvas.CopySame(Base(), Px(r));
  // A span of at least 1 avoids dividing by zero or by a negative span when maximum ≤ minimum. The
  // 64-bit arithmetic keeps the multiplication by 100 from overflowing.
  const std::int64_t span = std::max<std::int64_t>(1, std::int64_t(b.percentMaximum) - b.percentMinimum);
  // Rounds the percentage up for non-negative offsets. Example: min 0, max 200, value 1 gives
  // (100+199)/200 = 1. The default value -1 with min 0 truncates to 0.
  std::int64_t fill = ((std::int64_t(b.percentValue) - b.percentMinimum) * 100 + span - 1) / span;
  fill = std::clamp<std::int64_t>(fill, 0, 100);
  Rect box = r;
  // A bar wider than tall fills from the left, or from the right when reversed. Otherwise it fills
  // from the bottom, or from the top when reversed. Example: width 80, fill 25 cuts 60 from the
  // right, leaving 20 filled.
  if (r.Width() >= r.Height()) {
    int cut = int((100 - fill) * r.Width() / 100);
    (b.percentReverse ? box.left : box.right) += b.percentReverse ? cut : -cut;
  } else {
    int cut = int((100 - fill) * r.Height() / 100);
    (b.percentReverse ? box.bottom : box.top) += b.percentReverse ? -cut : cut;
  }
  // Above the threshold the filled part comes from "Over", otherwise from "Down"; with no such
  // picture only the empty bar remains.
  if (const Bitmap* from = StateOf(fill > b.percentThreshold ? kStateOver : kStateDown))
    canvas.CopySame(*from, Px(box));
}

void TSkin::Redraw(TSkinButton& b) {
  if (!b.visible && !b.drawWhenHidden) return;
  if (!replaying_) {
    // Kept so that a composite drawn again from scratch (at another ratio) ends up the same.
    auto at = std::find(drawOrder_.begin(), drawOrder_.end(), &b);
    if (at != drawOrder_.end()) drawOrder_.erase(at);
    drawOrder_.push_back(&b);
    if (screen_) ownStale_ = true;
  }
  // While composing is pending only the count changes. The control is already queued in drawOrder_
  // for the later compose.
  if (composePending_) {  // drawn when the composite is next needed
    ++redrawCount_;
    return;
  }
  Bitmap& canvas = Canvas();
  switch (b.kind) {
    case ButtonKind::kSpin:
      // The spin value area is restored from Base because its caption is drawn over it. Each arrow
      // takes its picture from its own part's state.
      canvas.CopySame(Base(), Px(b.spinParts[0].rect));
      for (int i = 1; i < 3; ++i)
        if (const Bitmap* p = PictureFor(b, b.spinParts[i]))
          canvas.CopySame(*p, Px(b.spinParts[i].rect));
      break;
    case ButtonKind::kSlider:
      DrawSlider(b);
      break;
    case ButtonKind::kPercentBar:
      DrawPercentBar(b);
      break;
    default:
      if (const Bitmap* p = PictureFor(b, b.main)) CopyArea(*p, b);
  }
  const int fontState = FontStateOf(b);
  // Every kind gets a caption pass, including sliders and percent bars. An empty caption only
  // clears captionCut.
  DrawCaption(b, b.fonts[fontState]);
  // Drawn after the caption, so it paints over whatever the caption put in the text area.
  if (b.kind == ButtonKind::kSwatch) DrawSwatch(b);
  if (b.overlays && !b.overlayRect.Empty()) {
    // At other scales ScreenOverlays supplies the overlays, and a null result draws none. The
    // overlay is copied from its top-left corner into the overlay rectangle.
    std::array<SkinPicture, 3>* overlays = DrawScale() != 1 ? ScreenOverlays(b) : &*b.overlays;
    if (overlays)
      if (const Bitmap* overlay = (*overlays)[OverlayStateOf(b)].Get())
        canvas.CopyFrom(*overlay, 0, 0, Px(b.overlayRect));
  }
  if (!b.companionRect.Empty()) {
    // The companion area follows this control's state, not the companion's own.
    if (const Bitmap* p = StatePicture(b)) canvas.CopySame(*p, Px(b.companionRect));
    // The companion's caption in its own layout, with the record this control's state selects.
    if (TSkinButton* c = FindButton(b.companionName)) DrawCaption(*c, c->fonts[fontState]);
  }
  dirty_ = true;
  // Replays mark the composite dirty but do not count as new redraws.
  if (!replaying_) ++redrawCount_;
}

void TSkin::ApplyCaption(TSkinButton& b, std::u16string_view caption) {
  const Rect& sr = b.skinRect;
  const Rect& ta = b.textArea;
  // Sets the hit area. Without fitToCaption it is the whole skin rectangle. This runs on every
  // call, even when the caption is unchanged.
  if (!b.fitToCaption) {
    b.main.rect = sr;
  } else if (!caption.empty()) {
    // Only the caption (and the glyph area on its aligned side) stays clickable.
    const FontRecord& record = b.fonts[FontStateOf(b)];
    // Measures the new caption, not b.caption, with the record of the current state. The width is
    // the textArea's, wrapped or elided like the drawing.
    Size s = text_->Measure(FontOf(record), caption, ta.Width(),
                            b.multiLine ? kTextWordWrap : kTextEndEllipsis);
    Rect box;
    box.top = ta.top + (ta.Height() - s.height) / 2;
    box.bottom = box.top + s.height;
    if (b.alignment == 0) {
      box.left = ta.left + (ta.Width() - s.width) / 2;
      box.right = box.left + s.width;
    } else if (b.alignment < 0) {
      box.right = ta.left + 4 + s.width;
      box.left = sr.left;
    } else {
      box.left = ta.right - 4 - s.width;
      box.right = sr.right;
    }
    // A box that sticks out sideways falls back to the whole skin rectangle. Otherwise only its
    // height is clamped to the rectangle.
    if (box.left < sr.left || box.right > sr.right) {
      box = sr;
    } else {
      box.top = std::max(box.top, sr.top);
      box.bottom = std::min(box.bottom, sr.bottom);
    }
    b.main.rect = box;
  } else if (b.alignment == 0 || ta == sr) {
    b.main.rect = {};
  } else if (b.alignment < 0) {
    b.main.rect = {sr.left, sr.top, ta.left, sr.bottom};
  } else {
    b.main.rect = {ta.right, sr.top, sr.right, sr.bottom};
  }
  // Only a changed caption is stored, redrawn and flushed.
  if (caption != b.caption) {
    b.caption = caption;
    Redraw(b);
    Flush(false);
  }
}

}  // namespace skin
