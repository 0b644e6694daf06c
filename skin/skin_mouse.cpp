// The mouse pass: every mouse sample of the image control updates the parts of the controls,
// redraws what changed, shows the composite once, then dispatches the clicks that are due.
#include <algorithm>
#include <cstdlib>

#include "skin/skin.h"

namespace skin {

// Tests a point against a part. The part is a plain rectangle, or, when the control has a slant, a
// parallelogram whose left edge shifts by up to sx over the height and whose top edge by up to sy
// over the width. An empty part never hits.
bool TSkin::HitTest(const TSkinButton& b, PartId id, const SkinPart& part, int x, int y) const {
  const Rect& r = part.rect;
  const int sx = b.slant.x, sy = b.slant.y;
  bool inside = false;
  if (r.Empty()) {
    inside = false;
  } else if (sx == 0 && sy == 0) {
    inside = r.Contains(x, y);
  } else {
    Rect grown{r.left - std::abs(sx), r.top - std::abs(sy), r.right + std::abs(sx),
               r.bottom + std::abs(sy)};
    if (grown.Contains(x, y)) {
      // The left edge at row y moves right the nearer y is to the top. With r = {0,0,10,20} and sx
      // = 4, row 20 starts at x 0 and row 0 at x 4, so row 0 covers x 4 to 13. Likewise wy lowers
      // the top edge towards the left.
      int rx = sx ? r.left + RoundHalfUp(double(r.bottom - y) * sx / r.Height()) : r.left;
      int wy = sy ? r.top + RoundHalfUp(double(r.right - x) * sy / r.Width()) : r.top;
      inside = rx <= x && x < r.right + rx - r.left && wy <= y && y < r.bottom + wy - r.top;
    }
  }
  // The main part also answers for its companion rectangle when that is clickable, so a press
  // there counts as a press on the control.
  if (!inside && id == PartId::kMain && b.companionClickable && !b.companionRect.Empty())
    inside = b.companionRect.Contains(x, y);
  return inside;
}

// Steps one part through hover, press and release and returns whether its look changed. A click
// needs a press and a release inside the part, with the button held in between. A held non-main
// part captures the control's mouse.
bool TSkin::UpdatePart(TSkinButton& b, PartId id, SkinPart& part, int x, int y, bool down,
                       bool active) {
  bool changed = false;
  // While the thumb is dragged it follows every sample. It is marked clicked only when the pointer
  // maps to a new position, since PointerToPosition returns nothing otherwise.
  if (id == PartId::kThumb && b.capturedPart == PartId::kThumb && b.visible &&
      b.EffectivelyEnabled() && part.held) {
    // The thumb follows the pointer; the position itself changes when the click is dispatched.
    DragThumb(b, x, y);
    if (PointerToPosition(b, x, y)) part.clicked = true;
    // Holding the main part keeps captured_ on this control, and copying clicked makes
    // DispatchClicks visit it.
    if (down && active) {
      b.main.held = true;
      b.main.clicked = part.clicked;
    }
    changed = true;
  }
  if (id != PartId::kMain && b.capturedPart != PartId::kNone && b.capturedPart != id)
    return changed;  // another part of this control holds the mouse
  // During a thumb drag the other parts see the pointer at their own centre, so the main part
  // stays hovered and held wherever the pointer goes.
  if (b.capturedPart == PartId::kThumb && id != PartId::kThumb && down) {
    Point c = part.rect.Centre();
    x = c.x;
    y = c.y;
  }
  if (active && b.visible && HitTest(b, id, part, x, y)) {
    if (!part.hover) {
      part.hover = true;
      changed = true;
    }
    // A release inside after a press inside is the click. Leaving and coming back with the button
    // still down presses the part again, so that release still counts.
    if (part.pressed && !down && part.held) {
      part.pressed = part.held = false;
      part.clicked = true;
      changed = true;
    } else if (!part.pressed && down) {
      part.pressed = part.held = true;
      changed = true;
    }
  } else {
    if (part.pressed || part.hover) changed = true;
    part.pressed = part.hover = false;
    // Held survives leaving the part only while the button stays down in an active window.
    if (!down || !active) part.held = false;
  }
  if (id != PartId::kMain) {
    if (part.held)
      b.capturedPart = id;
    else if (b.capturedPart == id)
      b.capturedPart = PartId::kNone;
  }
  return changed;
}

// Runs the main part first, then the parts of a spin box or slider, and stores in needsRedraw
// whether any look changed.
bool TSkin::ControlPass(TSkinButton& b, int x, int y, bool down, bool active) {
  bool changed = UpdatePart(b, PartId::kMain, b.main, x, y, down, active);
  if (b.kind == ButtonKind::kSpin) {
    const PartId ids[3] = {PartId::kSpinValue, PartId::kSpinUp, PartId::kSpinDown};
    for (int i = 0; i < 3; ++i) changed |= UpdatePart(b, ids[i], b.spinParts[i], x, y, down, active);
  } else if (b.kind == ButtonKind::kSlider) {
    bool thumb = UpdatePart(b, PartId::kThumb, b.sliderThumb, x, y, down, active);
    changed |= thumb;
    // When the thumb's look changed on this sample, the track is passed an up button, so a thumb
    // press never also presses the track beneath it.
    changed |= UpdatePart(b, PartId::kTrack, b.sliderTrack, x, y, thumb ? false : down, active);
  }
  b.needsRedraw = changed;
  return changed;
}

// Shows the balloon only for a hovered control that has no press, hold or pending click, has its
// hint enabled and has text, while no balloon is showing. Anything else cancels the balloon.
void TSkin::HandleHint(TSkinButton& b) {
  const std::u16string& text = b.hintUsesCaption ? b.caption : b.hintText;
  const SkinPart& m = b.main;
  if (m.hover && !m.pressed && !m.held && !m.clicked && b.hintEnabled && !text.empty() &&
      !host_->BalloonShowing()) {
    // Near the top of the screen the balloon opens downward from the control's bottom edge.
    bool downward = host_->OwnerBounds().top + m.rect.top + imageTop_ < host_->ScreenSize().height / 8;
    // The anchor moves from image to owner client coordinates by the image offset. With a screen
    // 800 high the limit is 100, so owner top 50 plus control top 30 plus image top 0 gives 80 and
    // the balloon opens downward.
    Point anchor{m.rect.Centre().x + imageLeft_, (downward ? m.rect.bottom : m.rect.top) + imageTop_};
    host_->ShowBalloon(text, anchor, downward);
  } else {
    host_->CancelBalloon();
  }
}

// The hand shows over a visible, enabled control that is hovered or pressed. While a control holds
// the capture only it counts, and the host is called only when the cursor changes.
void TSkin::UpdateCursor() {
  auto hot = [](const TSkinButton& b) {
    return b.visible && b.EffectivelyEnabled() && (b.main.hover || b.main.pressed);
  };
  bool hand = captured_ ? hot(*captured_)
                        : std::any_of(buttons_.begin(), buttons_.end(), [&](auto& b) { return hot(*b); });
  if (hand == handCursor_) return;
  handCursor_ = hand;
  host_->SetHandCursor(hand);
}

void TSkin::MousePass(int x, int y, bool down, bool active) {
  // After a click dispatched on a release, a held button counts as up until it is released.
  if (!down)
    suppressPress_ = false;
  else if (suppressPress_)
    down = false;

  // A window drag follows the host's screen cursor rather than x and y, which are relative to the
  // image and so move with the owner. Releasing the button or losing activation ends the drag.
  if (dragging_) {
    if (!down || !active) {
      dragging_ = false;
      return;
    }
    Point p = host_->CursorPos();
    if (p != lastCursor_) {
      if (draggable_) host_->MoveOwnerBy(p.x - lastCursor_.x, p.y - lastCursor_.y);
      host_->NotifyWindowMoved();
      lastCursor_ = p;
    }
    return;
  }

  bool changed = false;
  // With a captured control only that control is updated. The capture ends once its main part is
  // no longer held.
  if (captured_) {
    TSkinButton& b = *captured_;
    if (ControlPass(b, x, y, down, active)) {
      changed = true;
      UpdateCursor();
      Redraw(b);
    }
    if (!b.main.held) captured_ = nullptr;
  } else {
    for (auto& p : buttons_) {
      TSkinButton& b = *p;
      if (ControlPass(b, x, y, down, active)) {
        changed = true;
        // Controls the pointer left are drawn first, so the one it entered ends on top.
        if (!b.main.hover) {
          Redraw(b);
          host_->CancelBalloon();
          b.needsRedraw = false;
        }
      }
      // The first control found held takes the capture for the following samples.
      if (!captured_ && b.main.held) captured_ = &b;
    }
    for (auto& p : buttons_)
      if (p->needsRedraw) {
        Redraw(*p);
        HandleHint(*p);
      }
    UpdateCursor();
    // A press that lands on no control starts dragging the owner, measured from the current
    // cursor.
    if (draggable_ && active && down && !captured_) {
      dragging_ = true;
      lastCursor_ = host_->CursorPos();
    }
  }
  // The composite is shown once, for all redraws, before any handler runs.
  Flush(false);
  // Dispatch may destroy this skin, so a copy of the alive token is kept for checking afterwards
  // without touching members.
  std::shared_ptr<bool> alive = alive_;
  DispatchClicks(x, y, down, active);
  if (!*alive) return;
  // Any change restarts the 100 ms timer that clears hover once the pointer has left.
  if (changed) RestartHoverTimer();
}

// Applies a control's click and says whether it changed anything. Push buttons and swatches always
// report, and an ungrouped toggle flips. A grouped toggle only checks an unchecked member, and
// percentage bars never report.
bool TSkin::ClickIsDue(TSkinButton& b, int x, int y, bool down, bool active) {
  switch (b.kind) {
    case ButtonKind::kPushButton:
    case ButtonKind::kSwatch:
      return true;
    case ButtonKind::kToggle:
      if (b.toggleGroup == -1) {
        b.checked = !b.checked;
        return true;
      }
      if (b.checked) return false;  // the checked member of a group stays checked
      CheckButton(b, true);
      return true;
    case ButtonKind::kSpin: {
      // Widened to 64 bits so value + 1 cannot overflow at the largest int. With maximum 10 and
      // value 10, an up click leaves 10 and reports nothing. Up and down together cancel out.
      std::int64_t value = b.spinValue;
      if (b.spinParts[1].clicked && value + 1 <= b.spinMaximum) ++value;
      if (b.spinParts[2].clicked && value - 1 >= b.spinMinimum) --value;
      b.spinParts[1].clicked = b.spinParts[2].clicked = false;
      if (value == b.spinValue) return false;
      ApplySpinValue(b, int(value), b.caption);
      return true;
    }
    case ButtonKind::kSlider: {
      const int before = b.sliderPosition;
      if (b.sliderThumb.clicked) {
        b.sliderThumb.clicked = false;
        if (auto p = PointerToPosition(b, x, y)) ApplySliderPosition(b, *p);
        if (!down || !active) PositionThumb(b);  // released: the thumb snaps to its place
      }
      if (b.sliderTrack.clicked) {
        b.sliderTrack.clicked = false;
        if (auto p = PointerToPosition(b, x, y)) ApplySliderPosition(b, *p);
      }
      // A slider reports a click only when its position moved.
      return b.sliderPosition != before;
    }
    case ButtonKind::kPercentBar:
      return false;
  }
  return false;
}

void TSkin::DispatchClicks(int x, int y, bool down, bool active) {
  // By index: a handler's nested wait may run passes of this skin meanwhile.
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    TSkinButton& b = *buttons_[i];
    if (!b.main.clicked) continue;
    b.main.clicked = false;
    // A disabled control drops its pending sub-part clicks so they do not fire once it is enabled
    // again.
    if (!b.EffectivelyEnabled()) {
      for (SkinPart* p : {&b.spinParts[1], &b.spinParts[2], &b.sliderThumb, &b.sliderTrack})
        p->clicked = false;
      continue;
    }
    if (!ClickIsDue(b, x, y, down, active)) continue;
    Redraw(b);
    if (!onClick_) continue;
    // Only a click dispatched on a release arms suppressPress_. A click with the button down in an
    // inactive window clears it.
    if (!down || !active) suppressPress_ = !down;
    ++clickRunning_;
    // A one-shot control is drawn blocked, and flushed so the blocking shows, for as long as its
    // handler runs.
    if (b.oneShot) {
      b.notBlocked = false;
      Redraw(b);
      Flush(false);
    }
    // The handler may destroy this skin (closing its window): keep the handler and a token.
    ClickHandler handler = onClick_;
    std::shared_ptr<bool> alive = alive_;
    handler(*this, b);
    // The skin was destroyed inside the handler, so return at once without touching anything.
    if (!*alive) {
      --clickRunning_;
      return;
    }
    if (b.oneShot) {
      b.notBlocked = true;
      Redraw(b);
      Flush(false);
    }
    --clickRunning_;
  }
  Flush(false);  // a toggled or moved control shows at once
}

// Stopping first keeps at most one hover timer running. Without a pump there is no timer.
void TSkin::RestartHoverTimer() {
  if (!pump_) return;
  StopHoverTimer();
  hoverTimer_ = pump_->StartTimer(100, [this] { HoverLeaveTick(); });
}

void TSkin::StopHoverTimer() {
  if (pump_ && hoverTimer_) pump_->StopTimer(hoverTimer_);
  hoverTimer_ = 0;
}

void TSkin::HoverLeaveTick() {
  if (!host_->OwnerAlive()) {
    StopHoverTimer();
    return;
  }
  // While the button is down the hover stays, so a press dragged off the image is not cut short.
  // Once the pointer is off the image, the hover is reset and the timer stops.
  if (host_->PrimaryButtonDown()) return;
  if (!host_->PointerOverImage()) {
    ResetHover();
    StopHoverTimer();
  }
}

}  // namespace skin
