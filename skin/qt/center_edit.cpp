/*
 * A centred line edit with an optional numeric mode. In numeric mode keyPressEvent drops typed
 * printable non-digits, and every text change runs Clamp, which keeps only ASCII digits, clamps
 * them into minimum..maximum, rewrites the field silently when that differs, and emits
 * ValueChanged.
 */
#include "skin/qt/center_edit.h"

#include <QKeyEvent>
#include <algorithm>

namespace skin {

CenterEdit::CenterEdit(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignCenter);
  setFrame(false);
}

CenterEdit::CenterEdit(QWidget* parent, int minimum, int maximum, int digits) : CenterEdit(parent) {
  numeric_ = true;
  minimum_ = minimum;
  maximum_ = maximum;
  setMaxLength(digits);
  // Set before the textChanged connection, so construction emits no ValueChanged.
  setText(QString::number(minimum));
  connect(this, &QLineEdit::textChanged, this, [this] { Clamp(); });
}

int CenterEdit::Value() const {
  bool ok = false;
  int value = text().toInt(&ok);
  return ok ? std::clamp(value, minimum_, maximum_) : minimum_;
}

void CenterEdit::SetValue(int value) {
  setText(QString::number(std::clamp(value, minimum_, maximum_)));
}

void CenterEdit::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  Clamp();
}

void CenterEdit::keyPressEvent(QKeyEvent* event) {
  if (numeric_) {
    const QString text = event->text();
    bool printable = !text.isEmpty() && text.at(0).isPrint();
    if (printable && !text.at(0).isDigit()) {
      event->accept();  // typed letters and signs never reach the field
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
}

void CenterEdit::Clamp() {
  // Digits only, whatever arrived (a paste included).
  QString digits;
  for (QChar c : text())
    if (c.isDigit() && c.unicode() < 128) digits += c;
  bool ok = false;
  // At most ten digits are parsed, which a long long always holds; an empty field takes the
  // minimum. With range 1..255, "300" becomes 255, "0" becomes 1 and "" becomes 1.
  long long value = digits.isEmpty() ? minimum_ : digits.left(10).toLongLong(&ok);
  if (!ok) value = digits.isEmpty() ? minimum_ : maximum_;
  int clamped = int(std::clamp<long long>(value, minimum_, maximum_));
  QString corrected = QString::number(clamped);
  if (corrected != text()) {
    int cursor = cursorPosition();
    // Blocked so that the corrective setText does not run Clamp again through textChanged; the
    // cursor is then kept within the shorter text.
    QSignalBlocker quiet(this);
    setText(corrected);
    setCursorPosition(std::min<int>(cursor, corrected.size()));
  }
  Q_EMIT ValueChanged(clamped);
}

}  // namespace skin
