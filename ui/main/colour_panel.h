#pragma once
// The colour-panel group drawn by us: a two-dimensional colour field (hue across, saturation
// down; both axes run the other way round, so red sits at the right and full colour at the
// bottom), a companion slider for the brightness beside it, and three digit-only edits for red,
// green and blue whose text is clamped to 0..255 before their handler runs.
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

#include "device/runtime_controls.h"
#include "ui/main/runtime_edit.h"

namespace ui {

// Hue, saturation and value, each 0..255 (hue covers the circle).
struct Hsv {
  int hue = 0;
  int saturation = 0;
  int value = 255;
};
Hsv ToHsv(skin::Colour colour);
skin::Colour FromHsv(const Hsv& hsv);

class ColourField : public QWidget {
 public:
  explicit ColourField(QWidget* parent);
  void SetHsv(const Hsv& hsv);
  std::function<void(int hue, int saturation)> onPick;
  // The field's point for a hue and saturation, and back (exposed for tests).
  QPoint PointOf(int hue, int saturation) const;
  void PickAt(QPoint p);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  Hsv hsv_;
};

class ColourSlider : public QWidget {
 public:
  explicit ColourSlider(QWidget* parent);
  void SetHsv(const Hsv& hsv);
  std::function<void(int value)> onPick;
  int YOf(int value) const;
  void PickAt(int y);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  static constexpr int kArrow = 5;  // width of the white arrows on both sides
  Hsv hsv_;
};

class QtColourPanelGroup : public device::ColourPanelGroup {
 public:
  QtColourPanelGroup(QWidget* parent, QWidget* mainWindow, device::ColourHandler onColour,
                     device::ColourEditHandler onEdit, std::shared_ptr<void> slot);
  ~QtColourPanelGroup() override;

  device::RuntimeEdit& Edit(Channel channel) override { return *edits_[channel]; }
  void SetColour(skin::Colour colour) override;
  skin::Colour Colour() const override { return colour_; }
  void SetEnabled(bool enabled) override;
  bool EmbedField(skin::TSkin* skin, std::string_view control) override;
  bool EmbedSlider(skin::TSkin* skin, std::string_view control) override;
  void Hide() override;

  ColourField* Field() const { return field_; }
  ColourSlider* Slider() const { return slider_; }

 private:
  void Picked(const Hsv& hsv);
  void EditChanged(Channel channel);

  QPointer<QWidget> mainWindow_;
  QPointer<ColourField> field_;
  QPointer<ColourSlider> slider_;
  std::array<std::unique_ptr<QtRuntimeEdit>, 3> edits_;
  device::ColourHandler onColour_;
  device::ColourEditHandler onEdit_;
  std::shared_ptr<void> slot_;
  Hsv hsv_;
  skin::Colour colour_ = 0;
  bool clamping_ = false;
};

}  // namespace ui
