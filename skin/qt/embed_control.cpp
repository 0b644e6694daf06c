/*
 * Places a native widget over a named skin control. EmbedControl finds the button, disables it in
 * the skin, moves the widget onto the button's text area shifted by the image's position, gives it
 * the button's normal font size and style in the window's font family, and sets a palette from the
 * given or default colours; EmbedControlSampled only takes the background from the composite
 * first.
 */
#include "skin/qt/embed_control.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPalette>

#include "skin/qt/qt_text_renderer.h"

namespace skin {
namespace {

QColor ToQColor(Colour c) { return QColor(Red(c), Green(c), Blue(c)); }

bool IsEdit(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// Focus only what can take it: the application active and not closing, the control and its
// parents shown and enabled, its window in the foreground.
bool CanFocus(const QWidget* w) {
  return !QCoreApplication::closingDown() && QApplication::activeWindow() &&
         w->isVisible() && w->isEnabled() && w->window()->isActiveWindow();
}

}  // namespace

bool EmbedControl(QWidget* mainWindow, TSkin* skin, std::string_view name, QWidget* native,
                  bool focus, Colour textColour, Colour background) {
  if (!native) return false;
  TSkinButton* b = skin ? skin->FindButton(name) : nullptr;
  if (!b) {
    native->hide();
    return false;
  }
  // The text area is in skin-image coordinates; adding the image's offset in the owner puts it in
  // the coordinates of the native widget's parent.
  Rect box = b->textArea.Offset(skin->ImageLeft(), skin->ImageTop());
  skin->SetEnabled(name, false);

  const FontRecord& record = b->fonts[kFontNormal];
  TextFont textFont{mainWindow ? mainWindow->font().family().toStdString()
                               : QApplication::font().family().toStdString(),
                    skin->Font().charset, record.size, record.style};
  QFont font = QtTextRenderer::ToQFont(textFont);
  if (IsEdit(native)) {
    // An edit is as high as its text, centred in the area.
    int height = QFontMetrics(font).boundingRect(QStringLiteral("jqglih")).height();
    height = std::max(height, QFontMetrics(font).height());
    box.top += (box.Height() - height) / 2;
    box.bottom = box.top + height;
  }
  const Colour text = textColour != kNoColour ? textColour : record.colour;
  const Colour back = background != kNoColour ? background : b->backgroundColour;

  native->setGeometry(box.left, box.top, box.Width(), box.Height());
  native->setFont(font);
  QPalette palette = native->palette();
  // A disabled control greys its text, as the system's controls do: halfway to the background.
  const QColor shown = ToQColor(text), under = ToQColor(back);
  // White text on black greys to (127, 127, 127).
  const QColor greyed((shown.red() + under.red()) / 2, (shown.green() + under.green()) / 2,
                      (shown.blue() + under.blue()) / 2);
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
    palette.setColor(role, shown);
    palette.setColor(QPalette::Disabled, role, greyed);
  }
  for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
    palette.setColor(role, under);
  native->setPalette(palette);
  // So that the widget fills itself with its background role's colour from this palette.
  native->setAutoFillBackground(true);
  native->show();
  native->raise();
  if (focus && CanFocus(native)) native->setFocus();
  return true;
}

bool EmbedControlSampled(QWidget* mainWindow, TSkin* skin, std::string_view name,
                         QWidget* native, int sampleX, int sampleY, bool focus) {
  TSkinButton* b = skin ? skin->FindButton(name) : nullptr;
  Colour background = kNoColour;
  // Sampled relative to the control's skin rectangle, not its text area; without the control the
  // background stays kNoColour, and EmbedControl then hides the widget and returns false.
  if (b) background = skin->ShownPixel(b->skinRect.left + sampleX, b->skinRect.top + sampleY);
  return EmbedControl(mainWindow, skin, name, native, focus, kNoColour, background);
}

}  // namespace skin
