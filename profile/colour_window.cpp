/*
 * Drives the modal colour pop-up. Run copies the caller's ColourRecord into state_, loads the user
 * colours, builds the dialog, skin and panel, and runs the dialog modally. Each click handler
 * edits state_, then calls Refresh to redraw and Preview to send the colour to the device.
 * channels_ edits the custom colour through callbacks into Current, state_.customColour, Refresh
 * and Preview, and the pause timer delays its preview of field moves. ReleaseRun tears down the
 * panel, skin and dialog after every run, so the skin-using helpers work only between SetUpSkin
 * and ReleaseRun.
 */
#include "profile/colour_window.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <cstdio>

#include "common/paths.h"
#include "common/utf16.h"
#include "device/class_device.h"
#include "device/language_text.h"
#include "skin/caption_look.h"
#include "skin/qt/colour_field.h"
#include "skin/qt/embed_control.h"
#include "skin/qt/skin_view.h"
#include "ui/controls/colour_panel.h"
#include "ui/controls/runtime_timer.h"

namespace profile {


namespace {

namespace choice = skin_names::color_choice;
namespace colour = skin_names::colour;
namespace popup = skin_names::popup;

// Effect elements of pop-ups that edit more than a colour; this window keeps them disabled.
constexpr const char* kEffectControls[] = {
    skin_names::light::kSpeedTrackBar,   skin_names::light::kBrightTrackBar,
    choice::kDirectionRight,             choice::kDirectionLeft,
    choice::kPlayTimeUpDownBox,          choice::kPlayTimeEdit};

// Passes index / 8 and index % 8 to the skin name, so index 13 gives (1, 5).
std::string StandardColourName(int index) { return choice::kStandard.Name(index / 8, index % 8); }
// Slots are counted from 0 here but named from 1 in the skin, so slot 0 names element 1.
std::string UserColourName(int slot) { return colour::kUserDef.Name(slot + 1); }

// Milliseconds the pause timer waits before channels_.OnPause runs.
constexpr int kPreviewDelayMs = 100;

using device::ChannelOf;

}  // namespace

// Only stores the owner, pump and skin folder and wires the callbacks; no skin or window exists
// until Run. The channel callbacks read and write state_, so they act on the record of the current
// run.
ColourWindow::ColourWindow(QWidget* owner, platform::Pump& pump, std::filesystem::path skinFolder)
    : owner_(owner),
      pump_(pump),
      skinFolder_(std::move(skinFolder)),
      pause_(std::make_unique<ui::QtRuntimeTimer>(
          kPreviewDelayMs, [this](device::RuntimeTimer&) { channels_.OnPause(); }, nullptr)),
      channels_({.colour = [this] { return Current(); },
                 .store = [this](std::uint32_t c) { state_.customColour = c; },
                 .refresh = [this](bool moveField) { Refresh(moveField); },
                 .preview = [this] { Preview(); }},
                device::ColourChannels::ValueCaptions::kWrite) {
  // By default this reads the live keyboard modifiers; SetCtrlQuery can replace it.
  ctrlHeld_ = [] { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; };
}

// Tears down a run that is still open so the dialog and skin are not left behind.
ColourWindow::~ColourWindow() { ReleaseRun(); }

// Null outside a run, because panel_ exists only between SetUpSkin and ReleaseRun.
QLineEdit* ColourWindow::ChannelEdit(int channel) const {
  return panel_ ? static_cast<ui::QtRuntimeEdit&>(
                      panel_->Edit(device::ColourPanelGroup::Channel(channel)))
                      .Widget()
                : nullptr;
}

skin::ColourField* ColourWindow::Field() const { return panel_ ? panel_->Field() : nullptr; }

int ColourWindow::Run(device::TClassDevice* device, const std::string& skinFile,
                      const std::filesystem::path& colourFile, device::ColourRecord& record) {
  if (window_) return 2;  // already open: a nested run would share the state
  device_ = device;
  // Works on a copy; the caller's record changes only on OK.
  state_ = record;
  colours_.Load(colourFile);

  window_ = new skin::SkinnedDialog(owner_, pump_);
  skin_ = skin::CreateSkin(skinFolder_, skinFile, window_, nullptr,
                           [this](skin::TSkin& s, skin::TSkinButton& b) { OnClick(s, b); }, 0, 0,
                           &pump_);
  // A failed skin load still leaves a dialog to delete, so ReleaseRun runs before the cancel code
  // is returned.
  if (!skin_) {
    ReleaseRun();
    return 2;
  }
  SetUpSkin();
  // The skin's own size: asking for the composite would draw one in skin pixels at another ratio.
  const skin::Size size = skin_->SkinSize();
  window_->resize(size.width, size.height);
  if (owner_) {
    const QRect o = owner_->window()->geometry();
    // Centres the window over the owner's top-level window: an owner centre of (500, 400) and a
    // 300 by 200 skin put the corner at (350, 300).
    window_->move(o.center() - QPoint(size.width / 2, size.height / 2));
  }

  // The user colour that holds the current colour is pressed (the ninth for the special choice).
  if (SpecialChosen()) {
    pressedSlot_ = kUserColourSlots - 1;
  } else {
    pressedSlot_ = -1;
    // Picks the first non-empty slot whose stored colour equals the current one; if none matches,
    // pressedSlot_ stays -1 and no user colour is checked.
    for (int slot = 0; slot < kUserColourSlots && pressedSlot_ < 0; ++slot)
      if (!colours_.IsEmpty(slot) && std::uint32_t(colours_.Entry(slot)) == Current())
        pressedSlot_ = slot;
  }
  PressUserColour(pressedSlot_);
  UpdateAppendEnabled();
  // The first draw and preview make the device show the starting colour even if the user changes
  // nothing.
  Refresh(true);
  Preview();

  // Posted to the pump so the handler runs once the modal loop below is processing events.
  if (shown_) pump_.Post(shown_);
  // The owner takes the keyboard and clicks back afterwards, as after any modal pop-up.
  const bool ok =
      window_->RunModal(owner_ ? owner_->window() : nullptr) == skin::SkinnedDialog::kOk;
  // On OK the user colours are saved and the edited copy is written back; on cancel the untouched
  // caller record is previewed to undo the live previews.
  if (ok) {
    colours_.Save(colourFile);
    record = state_;
  } else if (device_) {
    device_->PreviewColour(record);  // the colour from before the window opened
  }
  ReleaseRun();
  return ok ? 1 : 2;
}

// Needs skin_ and window_ to exist. It creates panel_ and binds channels_ to the skin, panel and
// timer, which ReleaseRun later unbinds.
void ColourWindow::SetUpSkin() {
  using skin::CaptionStyle;
  skin::TSkin& s = *skin_;
  s.SetCaptionStyle(choice::kCaptionColorControl,
                    device::LanguageText(language_entry::kColourControl),
                    CaptionStyle::WithFont({18, skin::kBold, skin::kRed}));
  for (const char* ok : {popup::kOk, popup::kAltOkUpper, popup::kAltOk})
    s.SetCaption(ok, device::LanguageText(language_entry::kOk));
  s.SetCaption(popup::kCancel, device::LanguageText(language_entry::kCancel));
  // Groups the standard and custom mode buttons; Refresh sets which of the two is checked.
  s.MakeToggle({choice::kStandardColor, choice::kCustomColor}, 0);
  for (int i = 0; i < device::kStandardColourCount; ++i) {
    const std::string name = StandardColourName(i);
    s.MakeSwatch(name, false);
    s.SetSwatchColor(name, device::StandardColour(i), false);
  }
  device::ColourChannels::MakeSliders(s);
  for (int slot = 0; slot < kUserColourSlots; ++slot) s.MakeSwatch(UserColourName(slot), false);
  s.MakeSwatch(choice::kCurrentColor, false);
  // The current-colour swatch and the RGB text only display; Refresh keeps their content up to
  // date.
  s.SetEnabled(choice::kCurrentColor, false);
  s.SetEnabled(choice::kRgbEdit, false);
  for (const char* effect : kEffectControls) s.SetEnabled(effect, false);

  // Field moves and channel edits go to channels_, which stores the colour and refreshes through
  // its callbacks.
  panel_ = std::make_unique<ui::QtColourPanelGroup>(
      window_, window_, [this](device::ColourPanelGroup&, skin::Colour c) { channels_.OnField(c); },
      [this](device::ColourPanelGroup&, device::ColourPanelGroup::Channel channel) {
        channels_.OnEdit(channel);
      },
      nullptr);
  channels_.Bind(skin_.get(), panel_.get(), pause_.get());
  channels_.Embed();
}

void ColourWindow::OnClick(skin::TSkin&, skin::TSkinButton& button) {
  const std::string& name = button.name;
  // A non-zero answer means a close element was clicked. The checks run in order: close, mode,
  // standard swatches, channel controls, user swatches, append.
  if (const int answer = skin::SkinnedDialog::CloseAnswer(name))
    return Close(answer == skin::SkinnedDialog::kOk);
  if (name == choice::kStandardColor || name == choice::kCustomColor) {
    // Only the mode changes; the stored standard index and custom colour are both kept, and
    // Current follows the new mode.
    state_.mode = name == choice::kStandardColor ? device::ColourRecord::kStandardMode
                                               : device::ColourRecord::kCustomMode;
    Refresh(true);
    Preview();
    return;
  }
  for (int i = 0; i < device::kStandardColourCount; ++i)
    if (name == StandardColourName(i)) {
      state_.standardIndex = std::uint8_t(i);
      Refresh(true);
      Preview();
      return;
    }
  // channels_ handles clicks on its own controls and returns true for them.
  if (channels_.OnClick(button)) return;
  for (int slot = 0; slot < kUserColourSlots; ++slot)
    if (name == UserColourName(slot)) return OnUserColour(slot);
  if (name == choice::kAppendToUser) OnAppend();
}

// A Ctrl+click stores the current colour into the slot before selecting it, except on the ninth
// slot when that slot is the special one. A plain click loads the slot's colour as the custom
// colour.
void ColourWindow::OnUserColour(int slot) {
  const bool special = state_.specialSlot != 0;
  const bool specialSlot = special && slot == kUserColourSlots - 1;
  bool stored = false;
  if (ctrlHeld_ && ctrlHeld_() && !specialSlot) {
    colours_.SetEntry(slot, std::int32_t(Current()));
    stored = true;
  }
  // With a special slot, clicking the ninth chooses the special colour and clicking any other slot
  // clears that choice.
  if (special) state_.specialChosen = specialSlot ? 1 : 0;
  PressUserColour(slot);
  UpdateAppendEnabled();
  if (!specialSlot) {
    // The mode is forced to custom so that Current returns the slot's shown colour.
    state_.mode = device::ColourRecord::kCustomMode;
    state_.customColour = colours_.Shown(slot);
  }
  Refresh(true);
  // After a Ctrl store the colour is unchanged, so no new preview is sent.
  if (!stored) Preview();
}

// Overwrites the pressed slot if it is usable, otherwise fills the first empty usable slot; with a
// special slot the ninth is never written. For example, with nothing pressed and slots 0-2 filled,
// slot 3 gets the current colour and becomes pressed.
void ColourWindow::OnAppend() {
  const int lastUsable = state_.specialSlot ? kUserColourSlots - 1 : kUserColourSlots;
  if (pressedSlot_ >= 0 && pressedSlot_ < lastUsable) {
    colours_.SetEntry(pressedSlot_, std::int32_t(Current()));
  } else {
    int empty = -1;
    for (int slot = 0; slot < lastUsable && empty < 0; ++slot)
      if (colours_.IsEmpty(slot)) empty = slot;
    if (empty < 0) {
      // With no empty usable slot left, the append button is disabled and nothing is overwritten.
      skin_->SetEnabled(choice::kAppendToUser, false);
    } else {
      colours_.SetEntry(empty, std::int32_t(Current()));
      PressUserColour(empty);
    }
  }
  // Passing false redraws the swatches without moving the field or resetting the mode and standard
  // buttons.
  Refresh(false);
}

// A slot of -1 unchecks every user colour.
void ColourWindow::PressUserColour(int slot) {
  pressedSlot_ = slot;
  for (int i = 0; i < kUserColourSlots; ++i)
    skin_->SetChecked(UserColourName(i), i == slot);
}

// Append is enabled when a slot is pressed or a usable empty slot exists, but never while the
// special ninth slot is pressed.
void ColourWindow::UpdateAppendEnabled() {
  const bool ninthIsSpecial = state_.specialSlot && pressedSlot_ == kUserColourSlots - 1;
  bool room = pressedSlot_ >= 0;
  for (int slot = 0; slot < kUserColourSlots && !room; ++slot)
    room = colours_.IsEmpty(slot) && !(state_.specialSlot && slot == kUserColourSlots - 1);
  skin_->SetEnabled(choice::kAppendToUser, !ninthIsSpecial && room);
}

// Redraws everything from state_: the channels, hex text, current swatch and user swatches, plus
// the mode buttons and standard swatches when moveField is set. It ends with a full redraw and
// flush.
void ColourWindow::Refresh(bool moveField) {
  skin::TSkin& s = *skin_;
  const std::uint32_t colour = Current();
  const bool special = SpecialChosen();
  const bool custom = state_.mode == device::ColourRecord::kCustomMode;
  // The channels are editable only in custom mode and only while the special colour is not chosen.
  channels_.Show(colour, custom && !special, moveField);
  char rgb[8];
  // Packs the three channels into six hex digits, so channels 255, 128 and 0 give FF8000; the
  // buffer holds the six digits and the terminating zero.
  std::snprintf(rgb, sizeof rgb, "%06X",
                unsigned(ChannelOf(colour, 0) << 16 | ChannelOf(colour, 1) << 8 | ChannelOf(colour, 2)));
  s.SetCaption(choice::kRgbEdit, std::u16string(rgb, rgb + 6));
  s.SetSwatchColor(choice::kCurrentColor, colour, false);
  s.SetSwatchRainbow(choice::kCurrentColor, special);
  for (int slot = 0; slot < kUserColourSlots; ++slot) {
    const std::string name = UserColourName(slot);
    s.SetSwatchColor(name, colours_.Shown(slot), false);
    // When the record has a special slot, the ninth swatch always draws as a rainbow.
    s.SetSwatchRainbow(name, state_.specialSlot && slot == kUserColourSlots - 1);
  }
  if (moveField) {
    s.SetChecked(custom ? choice::kCustomColor : choice::kStandardColor, true);
    s.SetChecked(custom ? choice::kStandardColor : choice::kCustomColor, false);
    for (int i = 0; i < device::kStandardColourCount; ++i) {
      const std::string name = StandardColourName(i);
      // Only the stored index is checked, and only in standard mode; in custom mode every standard
      // swatch is disabled.
      s.SetChecked(name, !custom && i == state_.standardIndex);
      s.SetEnabled(name, !custom);
    }
  }
  s.RedrawAll();
  s.Flush(false);
}

void ColourWindow::Preview() {
  // Sends the whole record, so the device gets the mode and the special choice along with the
  // colour.
  if (device_) device_->PreviewColour(state_);
}

void ColourWindow::Close(bool ok) {
  // Answers the modal loop started in Run; with no window open it does nothing.
  if (window_) window_->Answer(ok ? skin::SkinnedDialog::kOk : skin::SkinnedDialog::kCancel);
}

// Cancels a pending pause preview and unbinds channels_ before the panel and skin are destroyed,
// so no timer or callback reaches freed objects. It is also reached from the destructor and after
// a failed skin load.
void ColourWindow::ReleaseRun() {
  channels_.CancelPause();
  channels_.Bind(nullptr, nullptr, pause_.get());
  panel_.reset();
  skin_.reset();
  if (window_) {
    window_->hide();
    delete window_;
  }
  window_ = nullptr;
  device_ = nullptr;
  pressedSlot_ = -1;
}

// Builds a custom-colour record, runs the window on the colour skin and the user colour file in
// the config folder, and on OK copies the chosen colour and special choice back.
bool ChooseColour(ColourWindow& window, device::TClassDevice* device, std::uint32_t& colour,
                  std::uint32_t target, std::uint8_t* specialChosen) {
  device::ColourRecord record = device::CustomColourRecord(colour, target);
  if (specialChosen) {
    // A non-null specialChosen adds the special ninth slot and passes the caller's choice in as 0
    // or 1.
    record.specialSlot = 1;
    record.specialChosen = *specialChosen ? 1 : 0;
  }
  // Cancel or a failed skin returns false and leaves colour and specialChosen untouched.
  if (window.Run(device, kColourSkin, paths::ConfigFile(kUserColourFile), record) != 1)
    return false;
  const std::uint32_t chosen = record.Colour();
  bool changed = chosen != colour;
  colour = chosen;
  if (specialChosen) {
    // Any non-zero input counts as chosen, so 2 going in and 1 coming out is not a change.
    changed = changed || record.specialChosen != (*specialChosen ? 1 : 0);
    *specialChosen = record.specialChosen;
  }
  return changed;
}

}  // namespace profile
