#pragma once
// What a skin needs from the window it paints: the image control that shows the composite, the
// owner window, the cursor, the balloon hint and the screen. The Qt view (skin/qt/skin_view.h)
// provides it; tests use a recording fake.
#include <string>
#include <vector>

#include "skin/bitmap.h"

namespace skin {

class SkinHost {
 public:
  virtual ~SkinHost() = default;

  // The composite changed; show it. The bitmap stays valid until the skin is destroyed.
  virtual void ShowComposite(const Bitmap& composite) = 0;
  // Places the image control in the owner's client area.
  virtual void PlaceImage(int left, int top, int width, int height) = 0;
  virtual void BringImageToFront() = 0;
  virtual void SetHandCursor(bool hand) = 0;

  // A balloon with a title only, anchored at a point of the owner's client area, opening down
  // and right, or up and right.
  virtual void ShowBalloon(const std::u16string& title, Point anchor, bool downward) = 0;
  virtual void CancelBalloon() = 0;
  virtual bool BalloonShowing() const = 0;

  // Screen coordinates of the cursor; the owner window's frame and the screen.
  virtual Point CursorPos() const = 0;
  virtual Rect OwnerBounds() const = 0;
  virtual Size ScreenSize() const = 0;
  virtual void MoveOwnerBy(int dx, int dy) = 0;
  virtual void PlaceOwner(const Rect& bounds) = 0;
  // Tells the owner that the user dragged it (the main window moves its pop-ups along).
  virtual void NotifyWindowMoved() = 0;
  // The owner's outline in client coordinates; no rectangles: a rectangular window.
  virtual void SetWindowRegion(const std::vector<Rect>& rects) = 0;

  // For the hover-leave timer: whether owner and image still exist, whether the primary button
  // is down, and whether the pointer still rests on the image of the foreground owner window.
  virtual bool OwnerAlive() const = 0;
  virtual bool PrimaryButtonDown() const = 0;
  virtual bool PointerOverImage() const = 0;

  // The skin is going away: stop delivering its mouse events.
  virtual void SkinDestroyed() {}
};

}  // namespace skin
