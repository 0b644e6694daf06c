/*
 * Drives the lighting page from the current profile's settings block and host colours. Clicks
 * change the profile, redraw the page through Refresh and send a live preview. The colour panel
 * and the colour sliders and edits go through one ColourChannels object, which always edits the
 * selected user colour. The LED swatches are mapped to settings.leds by their position in
 * LedSwatches.
 */
#include "device/mouse/lighting_page.h"

#include "device/language_text.h"
#include "device/page_captions.h"
#include "device/light_mode.h"
#include "device/mouse/page_values.h"
#include "device/mouse/profile_defaults.h"
#include "skin/control_names.h"

namespace mouse {
namespace {

namespace names = skin_names::mouse;
namespace light = skin_names::light;
namespace colour = skin_names::colour;
namespace entry = language_entry;
using device::LanguageText;

// Index e matches LightEffect value e, so a toggle's position is the effect it sets.
constexpr const char* kEffects[5] = {names::kLightEffectOff, names::kLightEffectLighted,
                                     names::kLightEffectBreath, names::kLightEffectBlink,
                                     names::kLightEffectPulse};
// Names of effects 0-4: "OFF", "FULL LIGHTENED", "BREATHING CYCLE", "BLINK", "FLUID".
constexpr int kEffectTexts[5] = {entry::kLightOff, entry::kFullLightened, entry::kBreathingCycle,
                                 entry::kBlink, entry::kFluid};
// Toggle group numbers keep the effect toggles and the two LED mode toggles as separate exclusive
// sets.
constexpr int kEffectGroup = 0, kModeGroup = 1;
constexpr int kUserColours = 9, kLeds = 5;

using device::Caption;
constexpr Caption kCaptions[] = {
    {light::kEffectCaption, entry::kLightingEffect},
    {light::kSpeedCaption, entry::kPulsation},
    {light::kSpeedFastCaption, entry::kFast},
    {light::kSpeedSlowCaption, entry::kSlow},
    {light::kLightCaption, entry::kBrightness},
    {names::kLightOffCaption, entry::kLightOff},
    {light::kBrightCaption, entry::kBrightest},
    {light::kLedSetupCaption, entry::kLedSetting},
    {light::kLedSingleModeCaption, entry::kSingleLedSetting},
    {light::kLedRgbModeCaption, entry::kRandom},
    {light::kLedLogoColor, entry::kLogo},
    {names::kResetSingleLedSetup, entry::kResetDefault},
};
// Captions that may take two lines in the longer languages.
constexpr Caption kWrappedCaptions[] = {
    {light::kLedSingleMode, entry::kSingleLedSetting},
    {light::kLedRgbMode, entry::kRandom},
    {names::kResetSingleLedSetupCaption, entry::kResetSingleLedSetting},
};

}  // namespace

// The channel callbacks read the selected user colour, store into it and into all LEDs, redraw the
// page and preview, so panel and slider edits go through the same paths as clicks.
LightingPage::LightingPage(MousePageContext& context)
    : context_(context),
      channels_({.colour = [this] { return SelectedUserColour(); },
                 .store = [this](std::uint32_t c) { StoreUserColour(c); },
                 .refresh = [this](bool moveField) { Refresh(moveField); },
                 .preview = [this] { context_.Preview(); }}) {}

// Bind also runs at the end of CreateControls, so the channels get both the skin and the panel
// whichever of the two runs last; before CreateControls, panel_ is still null here.
void LightingPage::SetUp(skin::TSkin& skin) {
  skin_ = &skin;
  skin.MakeToggle({kEffects[0], kEffects[1], kEffects[2], kEffects[3], kEffects[4]}, kEffectGroup);
  skin.MakeSlider(light::kSpeedTrackBar, 1, 3, 1, false, true, false, {});
  skin.MakeSlider(light::kBrightTrackBar, 0, 3, 3, false, true, false, {});
  skin.MakeToggle({light::kLedSingleMode, light::kLedRgbMode}, kModeGroup);
  // The LED swatches show their colour as stored, without whitening.
  for (skin::TSkinButton* led : LedSwatches()) {
    led->kind = skin::ButtonKind::kSwatch;
    led->swatchWhitening = false;
  }
  // The selected user colour shows checked; the page sets the check, not the click.
  for (int i = 1; i <= kUserColours; ++i) skin.MakeSwatch(colour::kUserDef.Name(i), false);
  device::ColourChannels::MakeSliders(skin);
  channels_.Bind(skin_, panel_.get(), nullptr);
}

// Empty before SetUp. The logo comes first when found, then scroll swatches in skin order until
// five are collected; without a logo, five scroll swatches are taken and each moves one LED index
// down.
std::vector<skin::TSkinButton*> LightingPage::LedSwatches() const {
  std::vector<skin::TSkinButton*> leds;
  if (!skin_) return leds;
  if (skin::TSkinButton* logo = skin_->FindButton(light::kLedLogoColor)) leds.push_back(logo);
  for (const auto& b : skin_->Buttons())
    if (b->name == names::kLedScrollColor && leds.size() < kLeds) leds.push_back(b.get());
  return leds;
}

// Needs the main window, which the context only has from BuildPages on. The menu and the panel are
// each created only when not there yet, so repeated calls after a skin rebuild keep the existing
// ones.
void LightingPage::CreateControls() {
  device::MainWindowPort* window = context_.window;
  if (!window) return;
  // Menu items hold effects 1-4 with the effect value as tag; "off" is only reached through its
  // toggle.
  if (!effectMenu_ && window->CreateRuntimeMenu(effectMenu_, nullptr))
    for (int effect = kLightOn; effect <= kFluid; ++effect)
      effectMenu_->AddItem(LanguageText(kEffectTexts[effect]), effect);
  if (!panel_)
    window->CreateColourPanelGroup(
        panel_, [this](device::ColourPanelGroup&, skin::Colour c) { channels_.OnField(c); },
        nullptr,
        [this](device::ColourPanelGroup&, device::ColourPanelGroup::Channel channel) {
          channels_.OnEdit(channel);
        });
  channels_.Bind(skin_, panel_.get(), nullptr);
}

// Does nothing until CreateControls has made the panel; Refresh(true) then moves the panel to the
// selected user colour.
void LightingPage::OnShown() {
  if (!panel_) return;
  channels_.Embed();
  Refresh(true);
}

// The logo swatch takes its caption from kCaptions; each scroll swatch from LedSwatches is
// captioned directly.
void LightingPage::RefreshTexts() {
  if (!skin_) return;
  for (const Caption& c : kCaptions) skin_->SetCaption(c.name, LanguageText(c.text));
  for (const Caption& c : kWrappedCaptions) skin_->SetWrappedCaption(c.name, LanguageText(c.text));
  for (skin::TSkinButton* led : LedSwatches())
    if (led->name == names::kLedScrollColor) led->caption = LanguageText(entry::kScroll);
  if (effectMenu_)
    for (int effect = kLightOn; effect <= kFluid; ++effect)
      effectMenu_->SetItemCaption(effect, LanguageText(kEffectTexts[effect]));
  Refresh(false);
}

// Keeps a stored index inside the nine user colours, e.g. 12 reads as 8 and -3 as 0.
int LightingPage::SelectedUserIndex() {
  return std::clamp<int>(context_.Profile().host.selectedUserColour, 0, kUserColours - 1);
}

// Only the low 24 bits count (0x00BBGGRR); the top byte is dropped.
std::uint32_t LightingPage::SelectedUserColour() {
  return context_.Profile().host.userColours[SelectedUserIndex()] & 0xFFFFFF;
}

void LightingPage::Refresh(bool movePanel) {
  if (!skin_) return;
  skin::TSkin& s = *skin_;
  const MouseSettingsBlock& settings = context_.Settings();
  const MouseHostSettings& host = context_.Profile().host;
  const device::LightMode mode(settings.lightingMode);
  // An effect above 4 shows as fluid, e.g. 6 becomes 4, keeping the table lookups in range.
  const int effect = std::min<int>(mode.Effect(), kFluid);
  const bool random = mode.Random();
  for (int e = 0; e < 5; ++e) s.SetChecked(kEffects[e], e == effect);
  s.SetCaption(light::kEffectSelect, LanguageText(kEffectTexts[effect]));
  s.SetSliderPosition(light::kSpeedTrackBar, std::clamp<int>(settings.lightSpeed, 1, 3));
  // The stored brightness (0, 1, 2 or 4) becomes a slider position 0-3 here; OnClick converts a
  // position back.
  s.SetSliderPosition(light::kBrightTrackBar, BrightnessPosition(settings.lightBrightness));
  s.SetChecked(light::kLedRgbMode, random);
  s.SetChecked(light::kLedSingleMode, !random);
  // Single LED colours only count while each LED has its own colour.
  const std::vector<skin::TSkinButton*> leds = LedSwatches();
  // At most five swatches, one per entry of settings.leds.
  for (std::size_t j = 0; j < leds.size(); ++j) {
    leds[j]->swatchColour = ColourValue(settings.leds[j]);
    leds[j]->enabled = !random;
  }
  s.SetEnabled(names::kResetSingleLedSetup, !random);
  const int selected = SelectedUserIndex();
  // Swatch names are 1-based: user colour i is named with i + 1.
  for (int i = 0; i < kUserColours; ++i) {
    const std::string name = colour::kUserDef.Name(i + 1);
    s.SetSwatchColor(name, host.userColours[i] & 0xFFFFFF, false);
    s.SetChecked(name, i == selected);
  }
  channels_.Show(SelectedUserColour(), true, movePanel);
  s.RedrawAll();
  s.Flush(false);
}

// Dispatches on the clicked control's name; a name that matches nothing here is passed to the
// colour channels.
void LightingPage::OnClick(skin::TSkin& skin, skin::TSkinButton& button) {
  const std::string& name = button.name;
  MouseSettingsBlock& settings = context_.Settings();
  for (int e = 0; e < 5; ++e)
    if (name == kEffects[e]) return SetEffect(std::uint8_t(e));
  if (name == light::kEffectSelect) {
    if (effectMenu_ && context_.window)
      context_.window->PopupSkinMenu(*effectMenu_, skin, name,
                                     [this](int tag) { SetEffect(std::uint8_t(tag)); }, false);
  } else if (name == light::kSpeedTrackBar) {
    // Clamped to 1-3 before narrowing to a byte.
    settings.lightSpeed = std::uint8_t(std::clamp(button.sliderPosition, 1, 3));
    context_.Preview();
  } else if (name == light::kBrightTrackBar) {
    settings.lightBrightness = BrightnessForPosition(button.sliderPosition);
    context_.Preview();
  } else if (name == light::kLedSingleMode || name == light::kLedRgbMode) {
    const bool random = name == light::kLedRgbMode;
    // Rebuilds the mode byte with the random flag taken from which of the two toggles was clicked.
    settings.lightingMode = device::LightMode(settings.lightingMode).WithRandom(random).Byte();
    // Switching to one colour for all sets every LED to the selected user colour; switching back
    // to single LEDs keeps those colours until they are chosen again or reset.
    if (random)
      for (Rgb& led : settings.leds) led = RgbOf(SelectedUserColour());
    Refresh(false);
    context_.Preview();
  } else if (name == names::kResetSingleLedSetup) {
    ResetLedColours(context_.Profile());
    Refresh(false);
    context_.Preview();
  } else if (name == light::kLedLogoColor || name == names::kLedScrollColor) {
    const std::vector<skin::TSkinButton*> leds = LedSwatches();
    for (std::size_t j = 0; j < leds.size(); ++j)
      if (leds[j] == &button) return ChooseLedColour(int(j));
  } else {
    // Selecting user colour i also applies it to all LEDs through SetUserColour, and Refresh(true)
    // moves the panel to it.
    for (int i = 0; i < kUserColours; ++i)
      if (name == colour::kUserDef.Name(i + 1)) {
        context_.Profile().host.selectedUserColour = i;
        SetUserColour(context_.Profile().host.userColours[i] & 0xFFFFFF);
        return;
      }
    channels_.OnClick(button);
  }
}

void LightingPage::SetEffect(std::uint8_t effect) {
  MouseSettingsBlock& settings = context_.Settings();
  settings.lightingMode = device::LightMode(settings.lightingMode).WithEffect(effect).Byte();
  Refresh(false);
  context_.Preview();
}

// Unlike StoreUserColour, which the channels call before their own refresh, this also redraws and
// previews.
void LightingPage::SetUserColour(std::uint32_t colour) {
  StoreUserColour(colour);
  Refresh(true);
  context_.Preview();
}

void LightingPage::StoreUserColour(std::uint32_t colour) {
  MouseProfile& profile = context_.Profile();
  profile.host.userColours[SelectedUserIndex()] = colour & 0xFFFFFF;
  // Every LED follows the new colour, also while single LED colours are shown.
  for (Rgb& led : profile.settings.leds) led = RgbOf(colour);
}

// `led` is the LedSwatches position 0-4 and indexes settings.leds.
void LightingPage::ChooseLedColour(int led) {
  Rgb& rgb = context_.Settings().leds[led];
  skin::Colour colour = ColourValue(rgb);
  // Each LED has its own dialog target, e.g. LED 2 uses kLedColourTarget + 2. Without a window, or
  // when the dialog returns false, the LED keeps its colour and nothing is redrawn.
  if (!context_.window || !context_.window->ChooseColor(colour, nullptr, kLedColourTarget + led))
    return;
  rgb = RgbOf(colour);
  Refresh(false);
  context_.Preview();
}

}  // namespace mouse
