#pragma once
// A single-line edit whose text is centred. The numeric kind accepts only digits (and the
// control keys), and keeps its value inside its range whenever the text changes: a value below
// the minimum, or an empty field, becomes the minimum, one above the maximum the maximum, and the
// text is corrected at once.
#include <QLineEdit>

namespace skin {

class CenterEdit : public QLineEdit {
  Q_OBJECT
 public:
  // A text edit.
  explicit CenterEdit(QWidget* parent = nullptr);
  // A numeric edit of at most `digits` digits within minimum..maximum.
  CenterEdit(QWidget* parent, int minimum, int maximum, int digits);

  bool IsNumeric() const { return numeric_; }
  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  int Value() const;
  // Shows `value`, clamped to the range.
  void SetValue(int value);
  // A new range; the shown value is clamped into it.
  void SetRange(int minimum, int maximum);

 Q_SIGNALS:
  void ValueChanged(int value);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Clamp();

  bool numeric_ = false;
  int minimum_ = 0;
  int maximum_ = 0;
};

}  // namespace skin
