/*
 * Builds the Qt side of the lighting pages' colour panel: a colour field with the track bar it
 * owns, and three centred, digit-only edits of at most three characters. A change in the field is
 * cut to 24 bits, stored and passed to onColour. An edit change is first rewritten to a clamped
 * number, under the clamping_ guard, and then passed to onEdit with its channel. The field and the
 * bar start hidden and appear only when EmbedField or EmbedSlider places them over a skin control.
 */
#include "ui/controls/colour_panel.h"

#include <algorithm>

#include "common/utf16.h"
#include "device/colour_channels.h"
#include "skin/skin.h"

namespace ui {
namespace {

// An embedded colour control takes the control's text area; it needs no font or colours.
bool Place(skin::TSkin* skin, std::string_view control, QWidget* widget) {
  // With no skin, or no button of that name, the widget is hidden and false returned, so a skin
  // without the control never shows a stray widget.
  if (!widget) return false;
  skin::TSkinButton* b = skin ? skin->FindButton(control) : nullptr;
  if (!b) {
    widget->hide();
    return false;
  }
  // The button's text area is moved by the skin image's left and top offsets before it becomes the
  // widget's geometry.
  const skin::Rect box = b->textArea.Offset(skin->ImageLeft(), skin->ImageTop());
  skin->SetEnabled(control, false);
  widget->setGeometry(box.left, box.top, box.Width(), box.Height());
  widget->show();
  // raise() puts the widget above its siblings, so it is not drawn under the skin.
  widget->raise();
  return true;
}

}  // namespace

// ---- Group ----

QtColourPanelGroup::QtColourPanelGroup(QWidget* parent, QWidget* mainWindow,
                                       device::ColourHandler onColour,
                                       device::ColourEditHandler onEdit,
                                       std::shared_ptr<void> slot)
    : field_(new skin::ColourField(parent)),
      slider_(field_->TrackBar()),
      onColour_(std::move(onColour)),
      onEdit_(std::move(onEdit)),
      slot_(std::move(slot)) {
  const RuntimeEditStyle style{.centred = true, .digitsOnly = true, .maxLength = 3};
  for (int i = 0; i < 3; ++i) {
    const auto channel = Channel(i);
    edits_[i] = std::make_unique<QtRuntimeEdit>(
        parent, mainWindow, style, nullptr,
        [this, channel](device::RuntimeEdit&) { EditChanged(channel); }, nullptr);
  }
  field_->SetChangeHandler([this](skin::Colour colour) {
    colour_ = colour & 0xFFFFFF;
    if (onColour_) onColour_(*this, colour_);
  });
  field_->hide();
  slider_->hide();
}

// QPointer::data() is null once Qt has already destroyed a widget, for example together with its
// parent, and deleting null does nothing.
QtColourPanelGroup::~QtColourPanelGroup() {
  delete field_.data();
  delete slider_.data();
}

// Only the low 24 bits are kept: 0xFF336699 is stored as 0x336699.
void QtColourPanelGroup::SetColour(skin::Colour colour) {
  colour_ = colour & 0xFFFFFF;
  if (field_) field_->SetColour(colour_);
}

// The text becomes a number 0..255 ("0" for no number) before the handler sees it.
void QtColourPanelGroup::EditChanged(Channel channel) {
  // SetText below raises textChanged again, which would run this method inside itself; the flag
  // makes that inner call return at once.
  if (clamping_) return;
  QtRuntimeEdit& edit = *edits_[channel];
  const std::u16string text = edit.Text();
  const std::u16string clamped =
      utf16::FromUtf8(std::to_string(device::ChannelValueFromText(text)));
  // The text is rewritten only when it differs, so a valid entry such as "128" causes no second
  // change.
  if (clamped != text) {
    clamping_ = true;
    edit.SetText(clamped);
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
