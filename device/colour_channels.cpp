/*
 * Implements the channel arithmetic and the event handling of the colour binding. Show writes the
 * owner's colour into the sliders, captions and edits while filling_ is set. Each user action
 * (slider click, edit change, field move) ends in SetChannel or OnField. These store the new
 * colour through the owner, ask it to refresh, and preview it either at once or when the pause
 * timer ticks. Bind supplies the controls, and Show and OnEdit skip whichever of them are null.
 */
#include "device/colour_channels.h"

#include <algorithm>

#include "common/utf16.h"
#include "skin/control_names.h"

namespace device {
namespace {

namespace names = skin_names::colour;

// Indexed by channel number, so index 0 is red, matching the low byte that ChannelOf reads.
constexpr const char* kSliders[3] = {names::kRed, names::kGreen, names::kBlue};
constexpr const char* kCaptions[3] = {names::kRedCaption, names::kGreenCaption,
                                      names::kBlueCaption};
constexpr const char* kEdits[3] = {names::kRedEdit, names::kGreenEdit, names::kBlueEdit};

std::u16string Decimal(int value) { return utf16::FromUtf8(std::to_string(value)); }

}  // namespace

// Shifts by 8 bits per channel: for 0x00336699, channel 1 gives 0x66, which is 102.
int ChannelOf(std::uint32_t colour, int channel) { return int(colour >> (8 * channel) & 0xFF); }

std::uint32_t WithChannel(std::uint32_t colour, int channel, int value) {
  const int shift = 8 * channel;
  // Clears the channel's byte and then ORs in the clamped value: WithChannel(0x00336699, 0, 300)
  // clamps to 255 and gives 0x003366FF.
  return (colour & ~(0xFFu << shift)) | std::uint32_t(std::clamp(value, 0, 255)) << shift;
}

int ChannelValueFromText(std::u16string_view text) {
  int value = 0;
  for (char16_t c : text) {
    // Any non-digit, including a sign or a space, turns the whole text into 0.
    if (c < u'0' || c > u'9') return 0;
    value = std::min(value * 10 + (c - u'0'), 1000);  // no overflow on long texts
  }
  // An empty text leaves 0; "0042" gives 42; "99999" stops at 1000 in the loop and returns 255.
  return std::min(value, 255);
}

ColourChannels::ColourChannels(Owner owner, ValueCaptions captions)
    : owner_(std::move(owner)), captions_(captions) {}

void ColourChannels::MakeSliders(skin::TSkin& skin) {
  // Each slider spans 0 to 255, the same range that ChannelValueFromText and WithChannel keep.
  for (const char* slider : kSliders) skin.MakeSlider(slider, 0, 255, 0, false, true, false, {});
}

void ColourChannels::Bind(skin::TSkin* skin, ColourPanelGroup* panel, RuntimeTimer* pause) {
  skin_ = skin;
  panel_ = panel;
  pause_ = pause;
}

void ColourChannels::Embed() {
  if (!panel_) return;
  panel_->EmbedField(skin_, names::kColorSelect);
  panel_->EmbedSlider(skin_, names::kColorSelectBar);
  for (int c = 0; c < 3; ++c)
    panel_->Edit(ColourPanelGroup::Channel(c)).Embed(skin_, kEdits[c], false);
}

void ColourChannels::Show(std::uint32_t colour, bool enabled, bool moveField) {
  enabled_ = enabled;
  // Stays set while the edits are written, so OnEdit ignores the text changes that Show itself
  // causes.
  filling_ = true;
  for (int c = 0; c < 3; ++c) {
    const int value = ChannelOf(colour, c);
    if (skin_) {
      skin_->SetSliderPosition(kSliders[c], value);
      skin_->SetEnabled(kSliders[c], enabled);
      if (captions_ == ValueCaptions::kWrite) {
        skin_->SetCaption(kCaptions[c], Decimal(value));
        skin_->SetEnabled(kCaptions[c], enabled);
      }
    }
    if (!panel_) continue;
    RuntimeEdit& edit = panel_->Edit(ColourPanelGroup::Channel(c));
    const std::u16string text = Decimal(value);
    if (edit.Text() != text) edit.SetText(text);
    edit.SetEnabled(enabled);
  }
  filling_ = false;
  if (panel_) {
    // The field receives only the low 24 bits of the colour.
    if (moveField) panel_->SetColour(colour & 0xFFFFFF);
    panel_->SetEnabled(enabled);
  }
}

bool ColourChannels::OnClick(const skin::TSkinButton& button) {
  for (int c = 0; c < 3; ++c)
    if (button.name == kSliders[c]) {
      // A disabled binding still claims clicks on its sliders by returning true, but changes
      // nothing.
      if (enabled_) SetChannel(c, button.sliderPosition);
      return true;
    }
  return false;
}

void ColourChannels::OnEdit(ColourPanelGroup::Channel channel) {
  // Ignores text written by Show, and any text change while disabled or without a panel.
  if (filling_ || !enabled_ || !panel_) return;
  const int value = ChannelValueFromText(panel_->Edit(channel).Text());
  // The slider shows the clamped value, so a text of "300" puts it at 255.
  if (skin_) skin_->SetSliderPosition(kSliders[channel], value);
  SetChannel(channel, value);
}

void ColourChannels::SetChannel(int channel, int value) {
  CancelPause();  // the channel's preview also shows any field move before it
  // The new colour is built from the owner's current colour, so the other two channels keep their
  // values.
  owner_.store(WithChannel(owner_.colour(), channel, value));
  owner_.refresh(true);
  owner_.preview();
}

void ColourChannels::OnField(skin::Colour colour) {
  colour &= 0xFFFFFF;
  // Only the 24 colour bits are compared, so a field move back to the current colour neither
  // stores nor previews.
  if (!enabled_ || colour == (owner_.colour() & 0xFFFFFF)) return;
  owner_.store(colour);
  owner_.refresh(false);  // the field stays where the user put it
  if (!pause_) return owner_.preview();
  // Turning the timer off and on again starts the pause anew from this move; OnPause then previews
  // once.
  pause_->SetEnabled(false);
  pause_->SetEnabled(true);
}

void ColourChannels::OnPause() {
  // Only a pending pause, with the timer enabled, previews; a tick after CancelPause or after a
  // channel change does nothing.
  if (!pause_ || !pause_->Enabled()) return;
  pause_->SetEnabled(false);
  owner_.preview();
}

void ColourChannels::CancelPause() {
  if (pause_) pause_->SetEnabled(false);
}

}  // namespace device
