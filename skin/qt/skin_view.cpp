/*
 * Connects a TSkin to Qt. SkinView paints the skin's screen composite at the skin's scale and
 * passes every mouse press, move and release to the skin's mouse pass; SkinViewHost carries out
 * the skin's requests on the owner and the view, both held by QPointer. CreateSkin makes the view
 * when none is given, builds the host and services, creates the skin and only then attaches it to
 * the view; SkinDestroyed detaches the view again and deletes it when it was made here.
 */
#include "skin/qt/skin_view.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QToolTip>

#include "skin/qt/qt_text_renderer.h"
#include "skin/qt/window_moved_event.h"

namespace skin {

SkinView::SkinView(QWidget* owner) : QWidget(owner) {
  setMouseTracking(true);  // hover needs moves without a button
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SkinView::ShowComposite(const Bitmap* composite) {
  composite_ = composite;
  update();
}

void SkinView::FollowScreen() {
  if (skin_) skin_->SetScale(devicePixelRatioF());
}

bool SkinView::event(QEvent* event) {
  // A window moved to a screen with another ratio (or a screen whose ratio changed) is drawn
  // again for it; the paint event checks too, for platforms that send neither.
  if (event->type() == QEvent::ScreenChangeInternal) FollowScreen();
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
  if (event->type() == QEvent::DevicePixelRatioChange) FollowScreen();
#endif
  return QWidget::event(event);
}

void SkinView::paintEvent(QPaintEvent*) {
  if (skin_) {
    FollowScreen();
    // Takes the pictures back after they were let go, or draws the composite let go.
    composite_ = &skin_->ScreenComposite();
  }
  // Without a skin the composite last passed to ShowComposite is drawn, if any.
  if (!composite_ || composite_->Empty()) return;
  QImage image(composite_->Data(), composite_->Width(), composite_->Height(),
               composite_->Stride(), QImage::Format_BGR888);
  // One picture pixel per device pixel: the picture was drawn at the screen's ratio.
  image.setDevicePixelRatio(skin_ ? skin_->Scale() : 1);
  QPainter(this).drawImage(0, 0, image);
}

void SkinView::Pass(QMouseEvent* event) {
  if (!skin_) return;
  // Qt reports the primary button as the left one, also with swapped buttons.
  bool down = event->buttons() & Qt::LeftButton;
  QPoint p = event->position().toPoint();
  skin_->MousePass(p.x(), p.y(), down, window()->isActiveWindow());
}

// A release also reaches Pass, where buttons() no longer holds the released button, so the skin
// sees it as up.
void SkinView::mousePressEvent(QMouseEvent* event) { Pass(event); }
void SkinView::mouseMoveEvent(QMouseEvent* event) { Pass(event); }
void SkinView::mouseReleaseEvent(QMouseEvent* event) { Pass(event); }

SkinViewHost::SkinViewHost(QWidget* owner, SkinView* view, bool ownsView)
    : owner_(owner), view_(view), ownsView_(ownsView) {}

void SkinViewHost::ShowComposite(const Bitmap& composite) {
  if (view_) view_->ShowComposite(&composite);
}

void SkinViewHost::PlaceImage(int left, int top, int width, int height) {
  if (view_) view_->setGeometry(left, top, width, height);
}

void SkinViewHost::BringImageToFront() {
  if (view_) view_->raise();
}

void SkinViewHost::SetHandCursor(bool hand) {
  if (view_) view_->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SkinViewHost::ShowBalloon(const std::u16string& title, Point anchor, bool downward) {
  if (!owner_) return;
  QPoint at = owner_->mapToGlobal(QPoint(anchor.x, anchor.y));
  // Raised by one tooltip line and 8 pixels of margin.
  if (!downward) at.ry() -= QFontMetrics(QToolTip::font()).height() + 8;  // open upward
  // The view is the tooltip's widget, and the tip hides after kBalloonShowMs.
  QToolTip::showText(at, ToQString(title), view_, QRect(), kBalloonShowMs);
}

void SkinViewHost::CancelBalloon() {
  if (QToolTip::isVisible()) QToolTip::hideText();
}

bool SkinViewHost::BalloonShowing() const { return QToolTip::isVisible(); }

Point SkinViewHost::CursorPos() const {
  QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

Rect SkinViewHost::OwnerBounds() const {
  if (!owner_) return {};
  QRect r = owner_->window()->frameGeometry();
  // The right and bottom edges are left plus width and top plus height, one past the last pixel.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

Size SkinViewHost::ScreenSize() const {
  // Without an owner the primary screen's size is given.
  QScreen* screen = owner_ ? owner_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return {};
  return {screen->geometry().width(), screen->geometry().height()};
}

void SkinViewHost::MoveOwnerBy(int dx, int dy) {
  if (!owner_) return;
  QWidget* window = owner_->window();
  // The top-level window moves, not the owner widget inside it.
  window->move(window->pos() + QPoint(dx, dy));
}

void SkinViewHost::PlaceOwner(const Rect& bounds) {
  if (!owner_) return;
  QWidget* window = owner_->window();
  window->move(bounds.left, bounds.top);
  window->resize(bounds.Width(), bounds.Height());
}

void SkinViewHost::NotifyWindowMoved() {
  if (!owner_) return;
  WindowMovedEvent event;
  // sendEvent delivers it before this returns.
  QCoreApplication::sendEvent(owner_, &event);
}

void SkinViewHost::SetWindowRegion(const std::vector<Rect>& rects) {
  if (!owner_) return;
  if (rects.empty()) {
    // No rectangles removes the shape, so the whole window shows.
    owner_->clearMask();
    return;
  }
  // The rectangles come in rows from the top, each row left to right: the banded order
  // QRegion takes directly.
  std::vector<QRect> qrects;
  qrects.reserve(rects.size());
  for (const Rect& r : rects) qrects.emplace_back(r.left, r.top, r.Width(), r.Height());
  QRegion region;
  region.setRects(qrects.data(), int(qrects.size()));
  owner_->setMask(region);
}

bool SkinViewHost::OwnerAlive() const { return owner_ && view_; }

bool SkinViewHost::PrimaryButtonDown() const {
  return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

bool SkinViewHost::PointerOverImage() const {
  if (!owner_ || !view_ || !owner_->window()->isActiveWindow()) return false;
  // True only when the view itself is under the pointer, not a widget placed over it, and only in
  // the active window.
  return QApplication::widgetAt(QCursor::pos()) == view_;
}

void SkinViewHost::SkinDestroyed() {
  if (!view_) return;
  // Detached first, so that a later paint or mouse event of the view cannot reach the destroyed
  // skin.
  view_->Attach(nullptr);
  view_->ShowComposite(nullptr);
  if (ownsView_) {
    // The skin may be destroyed from inside one of the view's own mouse events.
    view_->hide();
    // Hidden at once, deleted once control is back in the event loop.
    view_->deleteLater();
  }
}

std::unique_ptr<TSkin> CreateSkin(const std::filesystem::path& skinFolder,
                                  const std::string& fileName, QWidget* owner, SkinView* image,
                                  ClickHandler onClick, int imageLeft, int imageTop,
                                  platform::Pump* pump, TextRenderer* text, bool outOfSight) {
  if (!owner) return nullptr;
  const bool ownsView = image == nullptr;
  SkinView* view = image ? image : new SkinView(owner);
  auto host = std::make_shared<SkinViewHost>(owner, view, ownsView);
  SkinServices services{host, text ? text : &QtTextRenderer::Instance(), pump,
                        QApplication::font().family().toStdString(), 1, outOfSight};
  auto skin = TSkin::Create(skinFolder, fileName, std::move(services), std::move(onClick),
                            imageLeft, imageTop);
  if (!skin) {
    // A view made here is freed on failure; a given one is left to its caller.
    if (ownsView) delete view;
    return nullptr;
  }
  // Attached before FollowScreen, which does nothing without a skin.
  view->Attach(skin.get());
  view->FollowScreen();
  view->setEnabled(true);
  view->setCursor(Qt::ArrowCursor);
  view->show();
  return skin;
}

void GiveActivationBack(QWidget* window) {
  // A null or hidden window is left alone.
  if (window && window->isVisible()) window->activateWindow();
}

}  // namespace skin
