/*
 * A hue-saturation field and a brightness track bar that share one colour. ColourField holds hue,
 * saturation and value; its paintEvent caches the field at full brightness in field_, rebuilt
 * after a resize or a change of device-pixel ratio, and draws a cross-hair over it. The track bar
 * reads the field's hue, saturation and value through its QPointer to draw its gradient and
 * arrows, and writes back through PickValue. User picks go through Report to the change handler;
 * SetColour only stores the colour and repaints both.
 */
#include "skin/qt/colour_field.h"

#include <QColor>
#include <QImage>
#include <cmath>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace skin {
namespace {

constexpr int kArrow = 5;  // width of the track bar's arrows

QColor ToQColor(Colour c) { return QColor(Red(c), Green(c), Blue(c)); }

void Veil(QPainter& painter, const QWidget& widget) {
  painter.fillRect(widget.rect(), QColor(0x1F, 0x22, 0x28, 200));
}

}  // namespace

ColourField::ColourField(QWidget* parent)
    : QWidget(parent), trackBar_(new ColourTrackBar(parent, this)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
}

void ColourField::SetColour(Colour colour) {
  const QColor c = ToQColor(colour).toHsv();
  // Grey has no hue of its own: keep the one the field shows.
  if (c.hsvHue() >= 0) hue_ = c.hsvHue();
  // At value 0 the saturation means nothing, so the one shown stays.
  if (c.value() > 0) saturation_ = c.hsvSaturation();
  value_ = c.value();
  update();
  if (trackBar_) trackBar_->update();
}

Colour ColourField::CurrentColour() const {
  const QColor c = QColor::fromHsv(hue_, saturation_, value_).toRgb();
  return Rgb(c.red(), c.green(), c.blue());
}

void ColourField::PickAt(int x, int y) {
  // One less than the size, so the last pixel reaches the end of the range; at least 1 so that a
  // size of 0 or 1 never divides by zero.
  const int w = std::max(1, width() - 1), h = std::max(1, height() - 1);
  x = std::clamp(x, 0, w);
  y = std::clamp(y, 0, h);
  // With w = 360: x = 0 gives 360 % 360 = 0, x = 90 gives 270 and x = 360 gives 0, so both edges
  // are red.
  hue_ = (w - x) * 360 / w % 360;  // reversed: hues run backwards from red at both ends
  saturation_ = (h - y) * 255 / h;          // reversed: full saturation at the top
  update();
  if (trackBar_) trackBar_->update();
  Report();
}

void ColourField::PickValue(int value) {
  value_ = std::clamp(value, 0, 255);
  if (trackBar_) trackBar_->update();
  Report();
}

void ColourField::Report() {
  if (changed_) changed_(CurrentColour());
}

// Dropped so that the next paint rebuilds it at the new size.
void ColourField::resizeEvent(QResizeEvent*) { field_ = QImage(); }

void ColourField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  const int w = std::max(1, width() - 1), h = std::max(1, height() - 1);
  const qreal ratio = devicePixelRatioF();
  if (field_.isNull() || field_.devicePixelRatio() != ratio) {
    // One colour per device pixel: smooth on high-density screens too.
    const int dw = int(std::lround(width() * ratio)), dh = int(std::lround(height() * ratio));
    field_ = QImage(dw, dh, QImage::Format_RGB32);
    field_.setDevicePixelRatio(ratio);
    // The pick range in device pixels; columns and rows past it are clamped by std::min to hue 0
    // and saturation 0.
    const int fw = std::max(1, int(std::lround(w * ratio))), fh = std::max(1, int(std::lround(h * ratio)));
    for (int y = 0; y < dh; ++y)
      for (int x = 0; x < dw; ++x)
        field_.setPixelColor(x, y, QColor::fromHsv((fw - std::min(x, fw)) * 360 / fw % 360,
                                                     (fh - std::min(y, fh)) * 255 / fh, 255));
  }
  painter.drawImage(0, 0, field_);
  if (!isEnabled()) return Veil(painter, *this);
  // The inverse of PickAt: hue 0 lands at the right edge and saturation 255 at the top, so a pick
  // at the left edge shows its cross-hair at the right, which is red too.
  const int cx = w - hue_ * w / 360, cy = h - saturation_ * h / 255;
  painter.setPen(Qt::white);
  painter.drawLine(cx - 6, cy, cx - 2, cy);
  painter.drawLine(cx + 2, cy, cx + 6, cy);
  painter.drawLine(cx, cy - 6, cx, cy - 2);
  painter.drawLine(cx, cy + 2, cx, cy + 6);
}

void ColourField::mousePressEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const QPoint p = event->position().toPoint();
  PickAt(p.x(), p.y());
}

void ColourField::mouseMoveEvent(QMouseEvent* event) {
  // A drag repeats the press while the left button is held.
  if (event->buttons() & Qt::LeftButton) mousePressEvent(event);
}

ColourTrackBar::ColourTrackBar(QWidget* parent, ColourField* field)
    : QWidget(parent), field_(field) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColourTrackBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (!field_) return;
  const bool vertical = Vertical();
  const int length = std::max(1, (vertical ? height() : width()) - 1);
  // The space between the two rows of arrows, kArrow wide on each side.
  const int thickness = (vertical ? width() : height()) - 2 * kArrow;
  // Bright at the top (or left), dark at the other end, in the field's hue and saturation.
  for (int i = 0; i <= length; ++i) {
    painter.setPen(QColor::fromHsv(field_->Hue(), field_->Saturation(), 255 - i * 255 / length));
    if (vertical)
      painter.drawLine(kArrow, i, kArrow + thickness - 1, i);
    else
      painter.drawLine(i, kArrow, i, kArrow + thickness - 1);
  }
  if (!isEnabled()) return Veil(painter, *this);
  // Value 255 sits at position 0 and value 0 at length.
  const int at = (255 - field_->Value()) * length / 255;
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  if (vertical) {
    const QPoint left[3] = {{0, at - kArrow}, {kArrow, at}, {0, at + kArrow}};
    const QPoint right[3] = {{width() - 1, at - kArrow}, {width() - 1 - kArrow, at},
                             {width() - 1, at + kArrow}};
    painter.drawPolygon(left, 3);
    painter.drawPolygon(right, 3);
  } else {
    const QPoint top[3] = {{at - kArrow, 0}, {at, kArrow}, {at + kArrow, 0}};
    const QPoint bottom[3] = {{at - kArrow, height() - 1}, {at, height() - 1 - kArrow},
                              {at + kArrow, height() - 1}};
    painter.drawPolygon(top, 3);
    painter.drawPolygon(bottom, 3);
  }
}

void ColourTrackBar::PickAt(QPoint p) {
  if (!field_) return;
  const bool vertical = Vertical();
  const int length = std::max(1, (vertical ? height() : width()) - 1);
  const int at = std::clamp(vertical ? p.y() : p.x(), 0, length);
  // With length 100, position 50 gives 255 - 127 = 128.
  field_->PickValue(255 - at * 255 / length);
}

void ColourTrackBar::mousePressEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) PickAt(event->position().toPoint());
}

void ColourTrackBar::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) PickAt(event->position().toPoint());
}

}  // namespace skin
