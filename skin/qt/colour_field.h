#pragma once
// A two-dimensional colour field and its companion track bar, the native colour pickers that
// the colour window and the lighting pages place on their colour elements. The field chooses hue
// (across) and saturation (down), the track bar the brightness; both axes of the field run
// reversed, so full hue and full saturation sit at the top left and white along the bottom.
// Only moves made by the user are reported; SetColour moves both silently. Disabled, each lies
// under a veil without its markers: its colours stay recognisable, but it no longer looks usable.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "skin/colour.h"

namespace skin {

class ColourTrackBar;

class ColourField : public QWidget {
  Q_OBJECT
 public:
  // Called with the new colour whenever the user moves the field or its track bar.
  using ChangeHandler = std::function<void(Colour colour)>;

  explicit ColourField(QWidget* parent);
  // The track bar that sets the brightness; created with the field, same parent.
  ColourTrackBar* TrackBar() const { return trackBar_; }
  void SetChangeHandler(ChangeHandler handler) { changed_ = std::move(handler); }

  // Moves the cross-hair and the track bar to `colour` without reporting it. Greys keep the hue
  // shown, black also the saturation: they have none of their own.
  void SetColour(Colour colour);
  Colour CurrentColour() const;
  // Hue 0-359, saturation and value 0-255 of the current position.
  int Hue() const { return hue_; }
  int Saturation() const { return saturation_; }
  int Value() const { return value_; }

  // What a press or drag at (x, y) in the field, or at `value` of the track bar, does.
  void PickAt(int x, int y);
  void PickValue(int value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Report();
  int hue_ = 0, saturation_ = 255, value_ = 255;
  QPointer<ColourTrackBar> trackBar_;
  ChangeHandler changed_;
  QImage field_;  // the field's colours at full brightness, drawn once per size
};

// Bright at the top (or left, when wider than tall), black at the other end.
class ColourTrackBar : public QWidget {
  Q_OBJECT
 public:
  ColourTrackBar(QWidget* parent, ColourField* field);
  ~ColourTrackBar() override = default;
  bool Vertical() const { return height() > width(); }
  // What a press or drag at `p` does.
  void PickAt(QPoint p);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QPointer<ColourField> field_;
};

}  // namespace skin
