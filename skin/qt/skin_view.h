#pragma once
// The image control of a skin in a Qt window: shows the composite, feeds its mouse events to the
// skin's mouse pass, and (through SkinViewHost) sets the cursor, shows the balloon hint, drags
// and shapes the owner window.
#include <QPointer>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "skin/skin.h"

namespace skin {

class SkinView : public QWidget {
  Q_OBJECT
 public:
  explicit SkinView(QWidget* owner);

  void Attach(TSkin* skin) { skin_ = skin; }
  void ShowComposite(const Bitmap* composite);
  TSkin* Skin() const { return skin_; }
  // Draws the skin for the device-pixel ratio of the screen the view is on.
  void FollowScreen();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Pass(QMouseEvent* event);

  TSkin* skin_ = nullptr;
  const Bitmap* composite_ = nullptr;
};

// SkinHost on Qt widgets. Holds the view and owner weakly: either may be destroyed first.
class SkinViewHost : public SkinHost {
 public:
  // How long a balloon hint stays up when the pointer rests.
  static constexpr int kBalloonShowMs = 5000;

  SkinViewHost(QWidget* owner, SkinView* view, bool ownsView);

  void ShowComposite(const Bitmap& composite) override;
  void PlaceImage(int left, int top, int width, int height) override;
  void BringImageToFront() override;
  void SetHandCursor(bool hand) override;
  void ShowBalloon(const std::u16string& title, Point anchor, bool downward) override;
  void CancelBalloon() override;
  bool BalloonShowing() const override;
  Point CursorPos() const override;
  Rect OwnerBounds() const override;
  Size ScreenSize() const override;
  void MoveOwnerBy(int dx, int dy) override;
  void PlaceOwner(const Rect& bounds) override;
  void NotifyWindowMoved() override;
  void SetWindowRegion(const std::vector<Rect>& rects) override;
  bool OwnerAlive() const override;
  bool PrimaryButtonDown() const override;
  bool PointerOverImage() const override;
  void SkinDestroyed() override;

  SkinView* View() const { return view_; }
  QWidget* Owner() const { return owner_; }

 private:
  QPointer<QWidget> owner_;
  QPointer<SkinView> view_;
  bool ownsView_;
};

// Creates a skin on `owner`. Without an image control one is created on the owner and freed
// with the skin. Captions use `text` (the Qt renderer when none) and the application font;
// the hover-leave timer runs on `pump`. A skin made `outOfSight` decodes and draws nothing until
// it comes in sight. Nothing when the skin file or its "Normal" picture is missing.
std::unique_ptr<TSkin> CreateSkin(const std::filesystem::path& skinFolder,
                                  const std::string& fileName, QWidget* owner, SkinView* image,
                                  ClickHandler onClick, int imageLeft, int imageTop,
                                  platform::Pump* pump, TextRenderer* text = nullptr,
                                  bool outOfSight = false);

// Makes `window` the active window again when it is on the screen, after a pop-up or dialog of
// it closed: without a window manager nobody else does, and a skin takes clicks only in the
// active window.
void GiveActivationBack(QWidget* window);

}  // namespace skin
