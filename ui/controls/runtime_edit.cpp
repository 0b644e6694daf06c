/*
 * Provides the Qt line edit behind device::RuntimeEdit, set up from a RuntimeEditStyle and hidden
 * until embedded; its keys go first to an optional handler. QtRuntimeEdit owns that widget through
 * a QPointer and wraps the plain handlers so they receive the handle itself. Every forwarding
 * method does nothing, or returns empty or false, once the widget is gone. Embedding passes the
 * main window to the skin's embedding functions.
 */
#include "ui/controls/runtime_edit.h"

#include <QKeyEvent>
#include <QValidator>

#include "skin/qt/embed_control.h"
#include "skin/qt/qt_text_renderer.h"

namespace ui {
namespace {

// Takes a text of ASCII digits only. A regular-expression validator would do the same, but
// brings in the regular expression engine and its compiled pattern when a hidden page first
// sets a number.
class DigitsValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // An empty text passes, since the loop never runs; any character outside '0'..'9' makes the
  // whole input Invalid, so that keystroke or paste is rejected.
  State validate(QString& input, int&) const override {
    for (QChar c : input)
      if (c < u'0' || c > u'9') return Invalid;
    return Acceptable;
  }
};

}  // namespace

RuntimeLineEdit::RuntimeLineEdit(QWidget* parent, const RuntimeEditStyle& style)
    : QLineEdit(parent) {
  setFrame(false);
  setContextMenuPolicy(Qt::NoContextMenu);
  setReadOnly(style.readOnly);
  if (style.maxLength > 0) setMaxLength(style.maxLength);
  if (style.centred) setAlignment(Qt::AlignCenter);
  // Typing and pasting alike: anything but digits is refused.
  if (style.digitsOnly)
    setValidator(new DigitsValidator(this));
  // With this attribute Qt does not erase the background before painting, because the widget
  // paints every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  hide();
}

void RuntimeLineEdit::keyPressEvent(QKeyEvent* event) {
  // When the handler returns true the key is consumed; otherwise the QLineEdit keeps its normal
  // editing.
  if (onKey && onKey(event->key())) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

QtRuntimeEdit::QtRuntimeEdit(QWidget* parent, QWidget* mainWindow, const RuntimeEditStyle& style,
                             device::EditKeyHandler onKey, device::EditChangeHandler onChange,
                             std::shared_ptr<void> slot)
    : edit_(new RuntimeLineEdit(parent, style)), mainWindow_(mainWindow), slot_(std::move(slot)) {
  if (onKey) edit_->onKey = [this, onKey = std::move(onKey)](int key) { return onKey(*this, key); };
  // textChanged fires for setText as well as for typing, so programmatic changes also reach the
  // handler.
  if (onChange)
    QObject::connect(edit_, &QLineEdit::textChanged,
                     [this, onChange = std::move(onChange)] { onChange(*this); });
}

// If Qt has already destroyed the widget, data() is null and the delete does nothing.
QtRuntimeEdit::~QtRuntimeEdit() { delete edit_.data(); }

std::u16string QtRuntimeEdit::Text() const {
  return edit_ ? edit_->text().toStdU16String() : std::u16string();
}

void QtRuntimeEdit::SetText(std::u16string_view text) {
  if (edit_) edit_->setText(skin::ToQString(text));
}

void QtRuntimeEdit::SetReadOnly(bool readOnly) {
  if (edit_) edit_->setReadOnly(readOnly);
}

void QtRuntimeEdit::SetEnabled(bool enabled) {
  if (edit_) edit_->setEnabled(enabled);
}

void QtRuntimeEdit::SelectAll() {
  if (edit_) edit_->selectAll();
}

bool QtRuntimeEdit::Embed(skin::TSkin* skin, std::string_view control, bool focus,
                          skin::Colour textColour, skin::Colour background) {
  return skin::EmbedControl(mainWindow_, skin, control, edit_, focus, textColour, background);
}

bool QtRuntimeEdit::EmbedSampled(skin::TSkin* skin, std::string_view control, int sampleX,
                                 int sampleY, bool focus) {
  return skin::EmbedControlSampled(mainWindow_, skin, control, edit_, sampleX, sampleY, focus);
}

void QtRuntimeEdit::Hide() {
  if (edit_) edit_->hide();
}

// Returns false, not an error, once the widget has been destroyed.
bool QtRuntimeEdit::IsVisible() const { return edit_ && edit_->isVisible(); }

bool QtRuntimeEdit::HasFocus() const { return edit_ && edit_->hasFocus(); }

}  // namespace ui
