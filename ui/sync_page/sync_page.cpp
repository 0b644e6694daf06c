/*
 * The lighting synchronisation page edits the shared working light settings and previews each
 * change on the devices. It applies those settings, or resets them to the defaults, on request.
 * Build creates the effect menu (once), the colour panel group, the pause timer and the page skin
 * through the main window, then binds them to channels_. channels_ reads and stores the colour
 * through the lambdas given in the constructor. Show reloads the working copy from the saved
 * settings before refreshing. Preview sends only while active_, which Show sets and EndPreview and
 * Release clear.
 */
#include "ui/sync_page/sync_page.h"

#include <QGuiApplication>
#include <algorithm>

#include "common/utf16.h"
#include "device/class_device.h"
#include "device/device_manager.h"
#include "device/language_text.h"
#include "device/light_settings.h"
#include "skin/caption_look.h"
#include "skin/control_names.h"
#include "skin/skin.h"

namespace ui {

namespace {

namespace sp = skin_names::sync_page;
namespace light = skin_names::light;
namespace colour = skin_names::colour;
namespace entry = language_entry;
using device::LanguageText;
using Channel = device::ColourPanelGroup::Channel;

using skin::kGray;
using skin::kRed;
using skin::kWhite;
// Values for CaptionStyle::alignment.
constexpr int kLeft = -1, kCentre = 0, kRight = 1;
// Bit k of a kind mask belongs to sp::kDeviceIcons[k], as RefreshKinds and OnClick use it.
constexpr int kKinds = 8;
constexpr int kUserSwatches = 8;  // "UserDef1" to "UserDef8"; "UserDef9" is not editable
// The two LED mode toggles share this group; the device icons are made with -1 instead.
constexpr int kModeGroup = 1;

// Language entries of the effects, by effect number.
constexpr int kEffectTexts[3] = {entry::kFullLightened, entry::kBreathingCycle, entry::kBlink};

// The page's text controls: white, bold, with the alignment and size of each.
struct TextControl {
  const char* name;
  int text;  // language entry; -1: no caption
  int alignment;
  int size;
  // True sets both disable and fitToCaption in Style; only the three colour captions are false.
  bool isStatic;
};
// Entries with -1 get an empty caption from Style, and RefreshTexts leaves their text as it is.
constexpr TextControl kTextControls[] = {
    {light::kEffectCaption, entry::kLightingEffect, kLeft, 10, true},
    {light::kSpeedCaption, entry::kPulsation, kCentre, 10, true},
    {light::kSpeedSlowCaption, entry::kSlow, kLeft, 12, true},
    {light::kSpeedFastCaption, entry::kFast, kRight, 12, true},
    {light::kBrightCaption, entry::kBrightness, kCentre, 10, true},
    {sp::kBrightOffCaption, entry::kLightOff, kLeft, 12, true},
    {sp::kBrightBrightCaption, entry::kBrightest, kRight, 12, true},
    {light::kLedSetupCaption, entry::kLedSetting, kLeft, 10, true},
    {light::kLedRgbModeCaption, entry::kRandom, kLeft, 12, true},
    {light::kLedSingleModeCaption, entry::kSingleLedSetting, kLeft, 12, true},
    {colour::kRedCaption, -1, kCentre, 8, false},
    {colour::kGreenCaption, -1, kCentre, 8, false},
    {colour::kBlueCaption, -1, kCentre, 8, false},
};

std::u16string Text(int entry) { return entry < 0 ? std::u16string() : LanguageText(entry); }

std::u16string EffectName(int effect) {
  // Effects outside 0..2 are clamped: a stored effect of 5 shows the text of effect 2 instead of
  // reading past kEffectTexts.
  return LanguageText(kEffectTexts[std::clamp(effect, 0, 2)]);
}

// Indexes are zero-based while the names count from 1: index 0 is "UserDef1", index 8 the ninth
// swatch.
std::string UserSwatch(int index) { return colour::kUserDef.Name(index + 1); }

}  // namespace

// The channels read and store the colour in the working settings themselves, so they and the page
// share one value. Their refresh never previews, and their preview goes to every kind (-1).
SyncPage::SyncPage(device::MainWindowPort& window, device::DeviceManager& devices)
    : window_(window),
      devices_(devices),
      channels_({.colour = [] { return device::WorkingLightSettings().color; },
                 .store = [](std::uint32_t c) { device::WorkingLightSettings().color = c; },
                 .refresh = [this](bool moveField) { RefreshColourPart(moveField, false); },
                 .preview = [this] { Preview(-1); }}) {}

SyncPage::~SyncPage() = default;

bool SyncPage::Build(const std::filesystem::path& skinDir, int pageLeft, int pageTop) {
  // A rebuild drops the old skin first; effectMenu_ outlives Release and is filled once, with the
  // effect numbers 0 to 2 as tags.
  Release();
  if (!effectMenu_) {
    if (!window_.CreateRuntimeMenu(effectMenu_, nullptr)) return false;
    for (int effect = 0; effect < 3; ++effect) effectMenu_->AddItem(EffectName(effect), effect);
  }
  if (!window_.CreateColourPanelGroup(
          panel_, [this](device::ColourPanelGroup&, skin::Colour c) { channels_.OnField(c); },
          nullptr,
          [this](device::ColourPanelGroup&, Channel channel) { channels_.OnEdit(channel); }))
    return false;
  if (!window_.CreateRuntimeTimer(
          timer_, kPreviewPauseMs, [this](device::RuntimeTimer&) { channels_.OnPause(); }, false))
    return false;
  page_ = window_.CreatePageSkin(skinDir, sp::kFile, pageLeft, pageTop,
                                 [this](skin::TSkin& s, skin::TSkinButton& b) { OnClick(s, b); });
  // A page without a skin is dropped, so later methods can check page_ alone and then dereference
  // Skin().
  if (!page_ || !page_->Skin()) {
    page_.reset();
    return false;
  }
  // Bound only once the skin exists; Release rebinds to no skin while keeping the panel and timer.
  channels_.Bind(page_->Skin(), panel_.get(), timer_.get());
  Style();
  return true;
}

void SyncPage::Release() {
  // Release also clears active_, so Preview sends nothing until Show runs again.
  channels_.CancelPause();
  if (panel_) panel_->Hide();
  channels_.Bind(nullptr, panel_.get(), timer_.get());
  page_.reset();
  active_ = false;
}

void SyncPage::Style() {
  skin::TSkin& s = *page_->Skin();
  for (const TextControl& c : kTextControls) {
    skin::CaptionStyle style = skin::CaptionStyle::WithFont({c.size, skin::kBold, kWhite});
    style.alignment = c.alignment;
    style.disable = c.isStatic;
    style.fitToCaption = c.isStatic;
    s.SetCaptionStyle(c.name, Text(c.text), style);
  }
  skin::CaptionStyle select = skin::CaptionStyle::WithFonts(
      {10, skin::kBold, kWhite}, {10, skin::kBold, kRed}, {10, skin::kBold, kGray});
  s.SetCaptionStyle(light::kEffectSelect, EffectName(device::WorkingLightSettings().effect),
                    select);

  // Every device icon starts as an ungrouped, disabled toggle; RefreshKinds enables the kinds
  // present.
  for (const char* kind : sp::kDeviceIcons) s.MakeToggle(kind, -1);
  for (const char* kind : sp::kDeviceIcons) s.SetEnabled(kind, false);
  s.MakeSlider(light::kSpeedTrackBar, 0, 2, 1, true, true, false, {});
  s.MakeSlider(light::kBrightTrackBar, 0, 3, 3, false, true, false, {});
  s.MakeToggle({light::kLedRgbMode, light::kLedSingleMode}, kModeGroup);
  device::ColourChannels::MakeSliders(s);
  // The swatches act as one group whose check the page sets: the one holding the current colour.
  for (int i = 0; i < 9; ++i) s.MakeSwatch(UserSwatch(i), false);
}

// ---- Showing and leaving ----

void SyncPage::Show() {
  if (!page_) return;
  LightSyncRecord& working = device::WorkingLightSettings();
  // Unsaved edits are discarded. The current device's kinds are then added, so a saved mask 0b0001
  // with a device mask 0b0100 previews 0b0101.
  working = device::SavedLightSettings();
  if (device::TClassDevice* current = devices_.CurrentDevice())
    working.kindMask |= std::uint32_t(current->LightSyncKindMask());
  // Set before the refreshes so the Preview at the end sends.
  active_ = true;
  RefreshKinds(devices_.PresentKindMask(), false);
  RefreshControls();
  page_->BringUp();
  channels_.Embed();
  RefreshColourPart(true, false);  // the embedded controls take their enabled state
  Preview(-1);
  devices_.SendTickReports(-1);
}

void SyncPage::EndPreview() {
  // A repeated call does nothing; otherwise the settings are sent with no record to every kind
  // (-1).
  if (!active_) return;
  active_ = false;
  channels_.CancelPause();
  device::SendLightSettings(devices_, nullptr, false, -1);
}

void SyncPage::RefreshKinds(int presentKindMask, bool preview) {
  // Kept even without a page.
  presentKinds_ = presentKindMask;
  if (!page_) return;
  skin::TSkin& s = *page_->Skin();
  const std::uint32_t working = device::WorkingLightSettings().kindMask;
  for (int k = 0; k < kKinds; ++k) {
    // Present kinds are enabled; checked ones must also be in the working mask. With present
    // 0b0011 and working 0b0110, kinds 0 and 1 are enabled and only kind 1 is checked.
    const bool present = presentKindMask >> k & 1;
    s.SetEnabled(sp::kDeviceIcons[k], present);
    s.SetChecked(sp::kDeviceIcons[k], present && (working >> k & 1));
  }
  s.Flush(false);
  if (preview) Preview(-1);
}

void SyncPage::Preview(int kind) {
  if (!active_) return;
  device::SendLightSettings(devices_, &device::WorkingLightSettings(), false, kind);
}

void SyncPage::Apply() {
  // A colour-field move still waiting for its preview is part of what is applied now.
  channels_.CancelPause();
  device::ApplyLightSettings(devices_);
}

void SyncPage::ResetToDefaults() {
  // The defaults are saved at once, and Show then reloads them as the working copy and previews
  // them.
  device::ResetLightSettings();
  device::SaveLightSettings();
  Show();
}

// ---- Texts and look ----

void SyncPage::RefreshTexts() {
  // The menu outlives Release, so its texts are refreshed even without a page.
  if (effectMenu_)
    for (int effect = 0; effect < 3; ++effect)
      effectMenu_->SetItemCaption(effect, EffectName(effect));
  if (!page_) return;
  skin::TSkin& s = *page_->Skin();
  for (const TextControl& c : kTextControls)
    if (c.text >= 0) s.SetCaption(c.name, Text(c.text));
  s.SetCaption(light::kEffectSelect, EffectName(device::WorkingLightSettings().effect));
  s.Flush(false);
}

void SyncPage::SetFont(const std::string& fontName, int charset) {
  if (page_) page_->SetFont(utf16::FromUtf8(fontName), charset);
}

void SyncPage::ResetHover() {
  if (page_) page_->Skin()->ResetHover();
}

// ---- Refreshing ----

void SyncPage::RefreshControls() {
  skin::TSkin& s = *page_->Skin();
  const LightSyncRecord& w = device::WorkingLightSettings();
  // Any non-zero randomMode counts as random.
  const bool random = w.randomMode != 0;
  s.SetSliderPosition(light::kBrightTrackBar, w.brightness);
  s.SetChecked(random ? light::kLedRgbMode : light::kLedSingleMode, true);
  s.SetCaption(light::kEffectSelect, EffectName(w.effect));
  s.SetSliderPosition(light::kSpeedTrackBar, w.speed);
  // The full-lit effect has no speed, unless the colours change at random.
  s.SetEnabled(light::kSpeedTrackBar, random || w.effect != kLightEffectFull);
  RefreshColourPart(false, false);
}

void SyncPage::RefreshColourPart(bool movePanel, bool preview) {
  if (!page_) return;
  skin::TSkin& s = *page_->Skin();
  const LightSyncRecord& w = device::WorkingLightSettings();
  const bool single = w.randomMode == 0;
  // Only the low 24 bits are compared or shown, in the colour and in each swatch.
  const std::uint32_t current = w.color & 0xFFFFFF;
  for (int i = 0; i < kUserSwatches; ++i) {
    s.SetSwatchColor(UserSwatch(i), w.swatches[std::size_t(i)] & 0xFFFFFF, false);
    s.SetEnabled(UserSwatch(i), single);
  }
  // The ninth swatch shows what the devices show: the current colour, or a rainbow.
  const std::string ninth = UserSwatch(8);
  s.SetSwatchColor(ninth, current, false);
  s.SetSwatchRainbow(ninth, !single);
  s.SetEnabled(ninth, false);
  // The first stored swatch (0..8) equal to the current colour is checked. If swatches 2 and 5
  // both match, only 2 is checked; if none match, nothing is.
  int checked = -1;
  for (int i = 0; i < 9 && checked < 0; ++i)
    if ((w.swatches[std::size_t(i)] & 0xFFFFFF) == current) checked = i;
  for (int i = 0; i < 9; ++i) s.SetChecked(UserSwatch(i), i == checked);
  channels_.Show(current, single, movePanel);
  s.RedrawAll();
  s.Flush(false);
  if (preview) Preview(-1);
}

// ---- What the user does ----

void SyncPage::OnClick(skin::TSkin& skin, skin::TSkinButton& button) {
  const std::string& name = button.name;
  LightSyncRecord& w = device::WorkingLightSettings();
  if (name == light::kEffectSelect) {
    if (effectMenu_)
      window_.PopupSkinMenu(*effectMenu_, skin, name, [this](int tag) {
        // Ignores tags outside 0..2, the tags Build gave the items.
        if (tag < 0 || tag > 2) return;
        device::WorkingLightSettings().effect = std::uint8_t(tag);
        RefreshControls();
        Preview(-1);
      }, false);
    return;
  }
  if (name == light::kSpeedTrackBar || name == light::kBrightTrackBar ||
      name == light::kLedRgbMode || name == light::kLedSingleMode) {
    // Each control writes its own field, clamped to 0..2 for speed and 0..3 for brightness. The
    // full refresh then lets the speed slider's enabled state follow a mode or effect change.
    if (name == light::kSpeedTrackBar)
      w.speed = std::uint8_t(std::clamp(button.sliderPosition, 0, 2));
    if (name == light::kBrightTrackBar)
      w.brightness = std::uint8_t(std::clamp(button.sliderPosition, 0, 3));
    if (name == light::kLedRgbMode) w.randomMode = 1;
    if (name == light::kLedSingleMode) w.randomMode = 0;
    RefreshControls();
    Preview(-1);
    return;
  }
  // The colour sliders and fields go to channels_ first; true means the click was theirs.
  if (channels_.OnClick(button)) return;
  // Only the eight user swatches react here; a click on the ninth matches nothing below.
  for (int i = 0; i < kUserSwatches; ++i)
    if (name == UserSwatch(i)) {
      std::uint32_t& swatch = w.swatches[std::size_t(i)];
      // Ctrl keeps the current colour in the swatch; a plain click takes the swatch's colour.
      if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier)
        swatch = w.color & 0xFFFFFF;
      else
        w.color = swatch & 0xFFFFFF;
      RefreshColourPart(true, true);
      return;
    }
  for (int k = 0; k < kKinds; ++k)
    if (name == sp::kDeviceIcons[k]) {
      // Toggles only this kind's bit and previews just that kind: unchecking kind 3 clears 0b1000
      // from the mask.
      const std::uint32_t bit = 1u << k;
      w.kindMask = button.checked ? (w.kindMask | bit) : (w.kindMask & ~bit);
      Preview(k);
      return;
    }
}

}  // namespace ui
