/*
 * Provides a hue-saturation field and a brightness slider, both painted by hand, and a group that
 * joins them with three numeric edits. The group keeps the shown HSV and the 24-bit colour and
 * pushes every change into both widgets. It reports picks through onColour_ and edit changes
 * through onEdit_. The widgets start hidden and appear only when EmbedField or EmbedSlider places
 * them over a skin control.
 */
#include "ui/main/colour_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "skin/qt/embed_control.h"

namespace ui {
namespace {

constexpr int kMaxHue = 359;

QColor ToQColor(skin::Colour c) { return QColor(skin::Red(c), skin::Green(c), skin::Blue(c)); }

// A disabled field or slider lies under a veil of the disabled controls' colour, without its
// markers: its colours stay recognisable, but it no longer looks as if it could be used.
void VeilWhenDisabled(QPainter& painter, const QWidget& widget) {
  // Alpha 200 lets the colours show through, dimmed.
  painter.fillRect(widget.rect(), QColor(0x1F, 0x22, 0x28, 200));
}

int Scale(int value, int fromMax, int toMax) {
  // Rounds to the nearest value: Scale(128, 255, 99) is (12672 + 127) / 255 = 50. A widget one
  // pixel wide gives fromMax 0 and maps to 0 instead of dividing by zero.
  return fromMax <= 0 ? 0 : (value * toMax + fromMax / 2) / fromMax;
}

// An embedded colour control takes the control's text area; it needs no font or colours.
bool Place(skin::TSkin* skin, std::string_view control, QWidget* widget) {
  if (!widget) return false;
  skin::TSkinButton* b = skin ? skin->FindButton(control) : nullptr;
  if (!b) {
    widget->hide();
    return false;
  }
  const skin::Rect box = b->textArea.Offset(skin->ImageLeft(), skin->ImageTop());
  // The skin's own button is disabled while the widget covers its text area, and raise puts the
  // widget on top of its siblings.
  skin->SetEnabled(control, false);
  widget->setGeometry(box.left, box.top, box.Width(), box.Height());
  widget->show();
  widget->raise();
  return true;
}

}  // namespace

Hsv ToHsv(skin::Colour colour) {
  const QColor c = ToQColor(colour).toHsv();
  // QColor gives hue -1 for greys; that becomes 0.
  return {std::max(0, c.hsvHue()), c.hsvSaturation(), c.value()};
}

skin::Colour FromHsv(const Hsv& hsv) {
  const QColor c = QColor::fromHsv(std::clamp(hsv.hue, 0, kMaxHue),
                                   std::clamp(hsv.saturation, 0, 255),
                                   std::clamp(hsv.value, 0, 255));
  return skin::Rgb(c.red(), c.green(), c.blue());
}

// ---- Field ----

ColourField::ColourField(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setCursor(Qt::CrossCursor);
  hide();
}

void ColourField::SetHsv(const Hsv& hsv) {
  hsv_ = hsv;
  update();
}

QPoint ColourField::PointOf(int hue, int saturation) const {
  // Hue runs backwards across the width, with 359 at the left edge. Saturation grows downwards
  // from 0 at the top.
  return {Scale(kMaxHue - hue, kMaxHue, width() - 1), Scale(saturation, 255, height() - 1)};
}

void ColourField::PickAt(QPoint p) {
  const int x = std::clamp(p.x(), 0, std::max(0, width() - 1));
  const int y = std::clamp(p.y(), 0, std::max(0, height() - 1));
  // Example at width 360: x = 0 gives hue 359, and x = 359 gives hue 0.
  hsv_.hue = kMaxHue - Scale(x, width() - 1, kMaxHue);
  hsv_.saturation = Scale(y, height() - 1, 255);
  update();
  // onPick fires on every press and every drag step, each time with the values of the clamped
  // point.
  if (onPick) onPick(hsv_.hue, hsv_.saturation);
}

void ColourField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  // The field is always drawn at full value; only the slider shows brightness.
  QImage image(width(), height(), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    const int saturation = Scale(y, image.height() - 1, 255);
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      line[x] = QColor::fromHsv(kMaxHue - Scale(x, image.width() - 1, kMaxHue), saturation, 255)
                    .rgb();
  }
  painter.drawImage(0, 0, image);
  if (!isEnabled()) return VeilWhenDisabled(painter, *this);
  // The white cross-hair, with a gap over the chosen point so its colour stays visible.
  const QPoint p = PointOf(hsv_.hue, hsv_.saturation);
  painter.setPen(QPen(Qt::white, 1));
  // Each arm runs from 3 to 8 pixels away from the point.
  painter.drawLine(p.x() - 8, p.y(), p.x() - 3, p.y());
  painter.drawLine(p.x() + 3, p.y(), p.x() + 8, p.y());
  painter.drawLine(p.x(), p.y() - 8, p.x(), p.y() - 3);
  painter.drawLine(p.x(), p.y() + 3, p.x(), p.y() + 8);
}

void ColourField::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PickAt(event->position().toPoint());
}

void ColourField::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) PickAt(event->position().toPoint());
}

// ---- Slider ----

ColourSlider::ColourSlider(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  hide();
}

void ColourSlider::SetHsv(const Hsv& hsv) {
  hsv_ = hsv;
  update();
}

// Bright at the top, black at the bottom.
int ColourSlider::YOf(int value) const { return Scale(255 - value, 255, height() - 1); }

void ColourSlider::PickAt(int y) {
  y = std::clamp(y, 0, std::max(0, height() - 1));
  // Example at height 256: y = 0 gives value 255, and y = 255 gives 0.
  hsv_.value = 255 - Scale(y, height() - 1, 255);
  update();
  if (onPick) onPick(hsv_.value);
}

void ColourSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  // The bar leaves kArrow + 1 pixels on each side for the arrows.
  const QRect bar = rect().adjusted(kArrow + 1, 0, -(kArrow + 1), 0);
  QLinearGradient gradient(bar.topLeft(), bar.bottomLeft());
  // The top shows the current hue and saturation at full value.
  gradient.setColorAt(0, ToQColor(FromHsv({hsv_.hue, hsv_.saturation, 255})));
  gradient.setColorAt(1, Qt::black);
  painter.fillRect(bar, gradient);
  if (!isEnabled()) return VeilWhenDisabled(painter, *this);
  // White arrows on both sides point at the chosen brightness.
  const int y = YOf(hsv_.value);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  const QPoint left[] = {{0, y - kArrow}, {kArrow, y}, {0, y + kArrow}};
  const QPoint right[] = {{width() - 1, y - kArrow}, {width() - 1 - kArrow, y},
                          {width() - 1, y + kArrow}};
  painter.drawPolygon(left, 3);
  painter.drawPolygon(right, 3);
}

void ColourSlider::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PickAt(int(event->position().y()));
}

void ColourSlider::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) PickAt(int(event->position().y()));
}

// ---- Group ----

QtColourPanelGroup::QtColourPanelGroup(QWidget* parent, QWidget* mainWindow,
                                       device::ColourHandler onColour,
                                       device::ColourEditHandler onEdit,
                                       std::shared_ptr<void> slot)
    : mainWindow_(mainWindow),
      field_(new ColourField(parent)),
      slider_(new ColourSlider(parent)),
      onColour_(std::move(onColour)),
      onEdit_(std::move(onEdit)),
      slot_(std::move(slot)) {
  // Each edit takes at most three digits, centred.
  const RuntimeEditStyle style{.centred = true, .digitsOnly = true, .maxLength = 3};
  for (int i = 0; i < 3; ++i) {
    const auto channel = Channel(i);
    edits_[i] = std::make_unique<QtRuntimeEdit>(
        parent, mainWindow, style, nullptr,
        [this, channel](device::RuntimeEdit&) { EditChanged(channel); }, nullptr);
  }
  // A field pick keeps the current value, and a slider pick keeps the hue and saturation.
  field_->onPick = [this](int hue, int saturation) {
    Picked({hue, saturation, hsv_.value});
  };
  slider_->onPick = [this](int value) { Picked({hsv_.hue, hsv_.saturation, value}); };
}

QtColourPanelGroup::~QtColourPanelGroup() {
  // Deleting through a QPointer does nothing for a widget its parent has already destroyed.
  delete field_.data();
  delete slider_.data();
}

void QtColourPanelGroup::SetColour(skin::Colour colour) {
  // Bits above the low 24 are dropped.
  colour_ = colour & 0xFFFFFF;
  const Hsv hsv = ToHsv(colour_);
  // Black and greys have no hue of their own: keep the one shown.
  hsv_ = {hsv.saturation == 0 ? hsv_.hue : hsv.hue, hsv.value == 0 ? hsv_.saturation
                                                                   : hsv.saturation,
          hsv.value};
  if (field_) field_->SetHsv(hsv_);
  if (slider_) slider_->SetHsv(hsv_);
}

void QtColourPanelGroup::Picked(const Hsv& hsv) {
  hsv_ = hsv;
  colour_ = FromHsv(hsv);
  if (field_) field_->SetHsv(hsv_);
  if (slider_) slider_->SetHsv(hsv_);
  // The handler runs after both widgets show the new colour.
  if (onColour_) onColour_(*this, colour_);
}

// The text becomes a number 0..255 ("0" for no number) before the handler sees it.
void QtColourPanelGroup::EditChanged(Channel channel) {
  // If rewriting the text below calls this handler again, the flag makes that call return at once,
  // so onEdit_ runs once per change.
  if (clamping_) return;
  QtRuntimeEdit& edit = *edits_[channel];
  const QString text = QString::fromStdU16String(edit.Text());
  bool ok = false;
  int value = text.toInt(&ok);
  // "300" becomes 255 and "" becomes 0. "007" becomes 7 and is rewritten, since it differs from
  // its number's text.
  value = ok ? std::clamp(value, 0, 255) : 0;
  const QString clamped = QString::number(value);
  if (clamped != text) {
    clamping_ = true;
    edit.SetText(clamped.toStdU16String());
    clamping_ = false;
  }
  if (onEdit_) onEdit_(*this, channel);
}

void QtColourPanelGroup::SetEnabled(bool enabled) {
  if (field_) field_->setEnabled(enabled);
  if (slider_) slider_->setEnabled(enabled);
  for (auto& edit : edits_) edit->SetEnabled(enabled);
}

bool QtColourPanelGroup::EmbedField(skin::TSkin* skin, std::string_view control) {
  return Place(skin, control, field_);
}

bool QtColourPanelGroup::EmbedSlider(skin::TSkin* skin, std::string_view control) {
  return Place(skin, control, slider_);
}

void QtColourPanelGroup::Hide() {
  if (field_) field_->hide();
  if (slider_) slider_->hide();
  for (auto& edit : edits_) edit->Hide();
}

}  // namespace ui
