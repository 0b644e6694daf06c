/*
 * Builds the headset's four pages (audio, equaliser, virtual 7.1, lighting) from skin files,
 * stores them in the headset's page slots and keeps them in step with the current profile. A click
 * handler first changes the matching profile field, then sends it to the headset at once through
 * the headset's request methods, and then redraws the page from the profile. The Refresh methods
 * only copy profile values into controls, and RefreshTexts sets every caption from the language
 * texts. Build must run before the other calls; until then PageSkin gives null and each refresh
 * and text step is skipped.
 */
#include "device/headset/headset_pages.h"

#include <algorithm>

#include "common/paths.h"
#include "device/headset/audio_requests.h"
#include "device/language_text.h"
#include "device/page_captions.h"
#include "device/light_mode.h"
#include "device/main_window_port.h"
#include "skin/control_names.h"
#include "skin/skin.h"

namespace headset {
namespace {

namespace names = skin_names::headset;
namespace light = skin_names::light;
namespace entry = language_entry;
using device::LanguageText;

using device::Caption;

// Captions of the volume sliders, set as plain captions by RefreshTexts.
constexpr Caption kAudioCaptions[] = {
    {names::kHeadsetVolumeCaption, entry::kHeadsetVolume},
    {names::kMasterVolumeCaption, entry::kMasterVolume},
    {names::kLeftVolumeCaption, entry::kLeftVolume},
    {names::kRightVolumeCaption, entry::kRightVolume},
    {names::kMicVolumeCaption, entry::kMicVolume},
};
// Captions beside the two mute boxes.
constexpr Caption kMuteCaptions[] = {{names::kHeadsetMuteCaption, entry::kMute},
                                     {names::kMicMuteCaption, entry::kMicMute}};
// Indexed like names::kEqPresets: presets 0-4 take consecutive language entries from kEqDefault,
// and the sixth button takes the surround text.
constexpr int kPresetTexts[6] = {entry::kEqDefault,     entry::kEqDefault + 1,
                                 entry::kEqDefault + 2, entry::kEqDefault + 3,
                                 entry::kEqDefault + 4, entry::kSurround};
// Lighting captions as pairs of control name and language entry, set in one loop by RefreshTexts.
constexpr Caption kLightingCaptions[] = {
    {names::kLightEffectLightedCaption, entry::kFullLightened},
    {names::kLightEffectBreathCaption, entry::kBreathingCycle},
    {names::kLightEffectBlinkCaption, entry::kBlink},
    {light::kSpeedFastCaption, entry::kFast},
    {light::kSpeedSlowCaption, entry::kSlow},
    {names::kLightDimCaption, entry::kLightOff},
    {light::kBrightCaption, entry::kBrightest},
    {light::kLedSingleMode, entry::kSingleLedSetting},
    {light::kLedRgbMode, entry::kRandom},
    {light::kLedLogoColor, entry::kLogo},
    {light::kEffectCaption, entry::kLightingEffect},
    {light::kSpeedCaption, entry::kPulsation},
    {light::kLightCaption, entry::kLightingStep},
    {light::kLedSetupCaption, entry::kLedSetting},
};
// Effects 0-2 of the light controller: full, breathing, blink.
constexpr int kEffectTexts[3] = {entry::kFullLightened, entry::kBreathingCycle, entry::kBlink};
// Bounds the effect menu's tags, the tags SetEffect accepts, and the effects RefreshLighting can
// name; a mode byte with effect 3 or more shows an empty caption.
constexpr int kEffectCount = 3;
// Top of every channel slider's range (0-17); stored levels above it are clamped when shown.
constexpr int kVirtual71Levels = 17;
// Toggles that share a group are exclusive: the two LED modes form one group and the six presets
// another, while -1 makes a box independent.
constexpr int kModeGroup = 1, kPresetGroup = 2;
constexpr int kLeftAligned = -1;

// The light block: byte 0 the levels (a device::LightLevels), byte 1 the light mode (a
// device::LightMode), bytes 2-4 red, green, blue.

// A caption naming the check box on its left starts beside the box, whatever its width.
void SetCaptionBesideBox(skin::TSkin& s, const char* name, const std::u16string& text) {
  skin::TSkinButton* b = s.FindButton(name);
  if (!b) return;
  // Copies the button's current caption style so that only the alignment changes.
  skin::CaptionStyle style = skin::CaptionStyle::Of(*b);
  style.alignment = kLeftAligned;
  s.SetCaptionStyle(b, text, style);
}

// Clamps a slider's position into the given range, so position 5 on the 1-3 speed slider gives 3.
int Position(const skin::TSkinButton& b, int minimum, int maximum) {
  return std::clamp(b.sliderPosition, minimum, maximum);
}

}  // namespace

// Null when Build has not filled the slot or the slot has no skin, and every Refresh method relies
// on this to skip that page.
skin::TSkin* HeadsetPages::PageSkin(Page page) const {
  const auto& slot = headset_.pageSkins[page];
  return slot ? slot->Skin() : nullptr;
}

bool HeadsetPages::Build(const std::filesystem::path& skinDir, device::MainWindowPort& window,
                         int pageLeft, int pageTop) {
  window_ = &window;
  imageDir_ = paths::ImageDir();
  // The effect menu is created only once, with tags 0-2 equal to the effect numbers that SetEffect
  // later receives.
  if (!effectMenu_ && window.CreateRuntimeMenu(effectMenu_, nullptr))
    for (int e = 0; e < kEffectCount; ++e) effectMenu_->AddItem(LanguageText(kEffectTexts[e]), e);

  auto& slots = headset_.pageSkins;
  // Pairs each page with its skin file and its click handler; the handlers capture this, so clicks
  // call back into this object.
  const struct {
    Page page;
    const char* file;
    device::PageClickHandler onClick;
  } pages[] = {
      {kAudioPage, names::kAudioFile,
       [this](skin::TSkin&, skin::TSkinButton& b) { OnAudioClick(b); }},
      {kEqualiserPage, names::kEqFile,
       [this](skin::TSkin&, skin::TSkinButton& b) { OnEqualiserClick(b); }},
      {kVirtual71Page, names::kVirtual7ch1File,
       [this](skin::TSkin&, skin::TSkinButton& b) { OnVirtual71Click(b); }},
      {kLightingPage, names::kLightingFile,
       [this](skin::TSkin& s, skin::TSkinButton& b) { OnLightingClick(s, b); }},
  };
  for (const auto& p : pages) {
    slots[p.page] = window.CreatePageSkin(skinDir, p.file, pageLeft, pageTop, p.onClick);
    // Stops at the first page that fails, which skips every set-up step; slots filled before it
    // stay filled.
    if (!slots[p.page] || !slots[p.page]->Skin()) return false;
  }
  // Set-up runs only after all four skins exist, so the dereferenced PageSkin results are
  // non-null.
  SetUpAudio(*PageSkin(kAudioPage));
  SetUpEqualiser(*PageSkin(kEqualiserPage));
  SetUpVirtual71(*PageSkin(kVirtual71Page));
  SetUpLighting(*PageSkin(kLightingPage));
  return true;
}

// ---- Audio page ----

void HeadsetPages::SetUpAudio(skin::TSkin& s) {
  // Four volume sliders with a range of 0-100, starting at 0.
  for (const char* slider : {names::kMasterVolumeTrackBar, names::kLeftVolumeTrackBar,
                             names::kRightVolumeTrackBar, names::kMicVolumeTrackBar})
    s.MakeSlider(slider, 0, 100, 0, false, true, false, {});
  // Two independent toggles: each its own group.
  s.MakeToggle(names::kHeadsetMute, -1);
  s.MakeToggle(names::kMicMute, -1);
}

void HeadsetPages::OnAudioClick(skin::TSkinButton& b) {
  HeadsetProfile& p = Profile();
  const std::string& name = b.name;
  if (name == names::kMasterVolumeTrackBar) {
    // Master volume is clamped to 0-100 before it is stored and sent.
    p.masterVolume = std::uint8_t(Position(b, 0, 100));
    headset_.SendAudioRequest(kSetMasterVolume, p.masterVolume);
    // The system keeps the balance: left and right follow from it.
    headset_.RefreshAudioState();
    // Redraws the left and right sliders with the values RefreshAudioState has just read back.
    RefreshAudio();
  } else if (name == names::kLeftVolumeTrackBar || name == names::kRightVolumeTrackBar) {
    (name == names::kLeftVolumeTrackBar ? p.leftVolume : p.rightVolume) =
        std::uint8_t(Position(b, 0, 100));
    // Either side's slider sends both volumes together from the profile.
    headset_.SendLeftRight();
  } else if (name == names::kMicVolumeTrackBar) {
    p.micVolume = std::uint8_t(Position(b, 0, 100));
    headset_.SendAudioRequest(kSetMicVolume, p.micVolume);
  } else if (name == names::kHeadsetMute) {
    // Only bit 0 of mute follows the box and other bits are kept: mute 0b10 with the box checked
    // becomes 0b11, and the request sends 1.
    p.mute = std::uint8_t((p.mute & ~1) | (b.checked ? 1 : 0));
    headset_.SendAudioRequest(kSetMute, p.mute & 1);
  } else if (name == names::kMicMute) {
    p.micMute = std::uint8_t((p.micMute & ~1) | (b.checked ? 1 : 0));
    headset_.SendAudioRequest(kSetMicMute, p.micMute & 1);
  }
}

void HeadsetPages::RefreshAudio() {
  skin::TSkin* s = PageSkin(kAudioPage);
  if (!s) return;
  const HeadsetProfile& p = Profile();
  s->SetSliderPosition(names::kMasterVolumeTrackBar, p.masterVolume);
  s->SetSliderPosition(names::kLeftVolumeTrackBar, p.leftVolume);
  s->SetSliderPosition(names::kRightVolumeTrackBar, p.rightVolume);
  s->SetSliderPosition(names::kMicVolumeTrackBar, p.micVolume);
  s->SetChecked(names::kHeadsetMute, p.mute & 1);
  s->SetChecked(names::kMicMute, p.micMute & 1);
}

// False when the audio page is not built, when a skin click is running, or when the page holds the
// mouse capture.
bool HeadsetPages::AudioPageIdle() const {
  skin::TSkin* s = PageSkin(kAudioPage);
  return s && !skin::TSkin::IsClickRunning() && !s->Captured();
}

// ---- Equaliser page ----

void HeadsetPages::SetUpEqualiser(skin::TSkin& s) {
  s.MakeToggle({names::kEqPresets[0], names::kEqPresets[1], names::kEqPresets[2],
                names::kEqPresets[3], names::kEqPresets[4], names::kEqPresets[5]},
               kPresetGroup);
  s.MakeToggle(names::kEqSurroundEnabled, -1);
}

// Preset 0 also switches the equaliser off and any other preset switches it on: clicking preset 3
// sends preset 3, then equaliser on with 1.
void HeadsetPages::OnEqualiserClick(skin::TSkinButton& b) {
  HeadsetProfile& p = Profile();
  for (int preset = 0; preset < 6; ++preset)
    if (b.name == names::kEqPresets[preset]) {
      p.preset = std::uint8_t(preset);
      headset_.SendAudioRequest(kEqualiserPreset, std::uint32_t(preset));
      headset_.SendAudioRequest(kEqualiserOn, preset != 0 ? 1 : 0);
      return RefreshEqualiser();
    }
  if (b.name == names::kEqSurroundEnabled) {
    p.surround = std::uint8_t((p.surround & ~1) | (b.checked ? 1 : 0));
    headset_.SendAudioRequest(kSurround, p.surround & 1);
    RefreshEqualiser();
  }
}

void HeadsetPages::RefreshEqualiser() {
  skin::TSkin* s = PageSkin(kEqualiserPage);
  if (!s) return;
  const HeadsetProfile& p = Profile();
  s->SetChecked(names::kEqSurroundEnabled, p.surround & 1);
  for (int preset = 0; preset < 6; ++preset)
    s->SetChecked(names::kEqPresets[preset], preset == p.preset);
  // The surround preset keeps the curve shown before it.
  if (p.preset < std::size(names::kEqPictures)) {
    // One picture serves all three overlay states and fills the image button's area.
    const std::string picture = names::kEqPictures[p.preset];
    if (skin::TSkinButton* area = s->FindButton(names::kEqImage))
      s->SetOverlayImages(names::kEqImage, imageDir_, picture, picture, picture, area->skinRect);
  }
  // Redraws the whole page, since the overlay and the check states both change here.
  s->RedrawAll();
}

// ---- Virtual 7.1 page ----

void HeadsetPages::SetUpVirtual71(skin::TSkin& s) {
  s.MakeToggle(names::kVirtual7ch1Enabled, -1);
  for (int c = 0; c < kChannelCount; ++c) {
    // Each channel slider runs over 0-17 and starts at 0.
    s.MakeSlider(names::kChannelTrackBars[c], 0, kVirtual71Levels, 0, true, true, false, {});
    // The " Ex" area beside each slider belongs to it (clicks there move it, it hides with it).
    s.LinkCompanion(names::kChannelTrackBars[c], names::kChannelAreas[c], false, true);
  }
}

void HeadsetPages::OnVirtual71Click(skin::TSkinButton& b) {
  HeadsetProfile& p = Profile();
  for (int c = 0; c < kChannelCount; ++c)
    if (b.name == names::kChannelTrackBars[c]) {
      // A change on any one channel sends all eight levels of the profile.
      p.channelLevels[c] = std::uint8_t(Position(b, 0, kVirtual71Levels));
      headset_.SendVirtual71Levels();
      return;
    }
  if (b.name == names::kVirtual7ch1Enabled) {
    // Stored as 0 or 1 whatever the previous value was.
    p.virtual71 = b.checked ? 1 : 0;
    headset_.SendAudioRequest(kVirtual71, p.virtual71);
    RefreshVirtual71();
  }
}

void HeadsetPages::RefreshVirtual71() {
  skin::TSkin* s = PageSkin(kVirtual71Page);
  if (!s) return;
  const HeadsetProfile& p = Profile();
  s->SetChecked(names::kVirtual7ch1Enabled, p.virtual71 != 0);
  for (int c = 0; c < kChannelCount; ++c) {
    // Clamps only the shown position; the profile keeps its stored level.
    s->SetSliderPosition(names::kChannelTrackBars[c],
                         std::min<int>(p.channelLevels[c], kVirtual71Levels));
    // The channel sliders are disabled while virtual 7.1 is off.
    s->SetEnabled(names::kChannelTrackBars[c], p.virtual71 != 0);
  }
}

// ---- Lighting page ----

void HeadsetPages::SetUpLighting(skin::TSkin& s) {
  // Speed runs over 1-3 and starts at 1; brightness runs over 0-3 and starts at 3.
  s.MakeSlider(light::kSpeedTrackBar, 1, 3, 1, false, true, false, {});
  s.MakeSlider(light::kBrightTrackBar, 0, 3, 3, false, true, false, {});
  s.MakeToggle({light::kLedSingleMode, light::kLedRgbMode}, kModeGroup);
  s.MakeSwatch(light::kLedLogoColor, false);
}

// The effect selector only opens the popup, and its choice arrives later through SetEffect. Other
// controls change light bytes 0-4, send them and redraw; names this page does not know return
// without a redraw.
void HeadsetPages::OnLightingClick(skin::TSkin& s, skin::TSkinButton& b) {
  HeadsetProfile& p = Profile();
  const std::string& name = b.name;
  if (name == names::kLightEffectSel) {
    if (effectMenu_ && window_)
      window_->PopupSkinMenu(*effectMenu_, s, name, [this](int tag) { SetEffect(tag); }, false);
    return;
  }
  if (name == light::kSpeedTrackBar) {
    // Speed and brightness share byte 0; each change rewrites only its own part and sends the
    // whole byte.
    p.light[0] = device::LightLevels(p.light[0]).WithSpeed(Position(b, 1, 3)).Byte();
    SendSpeedAndBrightness();
  } else if (name == light::kBrightTrackBar) {
    p.light[0] = device::LightLevels(p.light[0]).WithBrightness(Position(b, 0, 3)).Byte();
    SendSpeedAndBrightness();
  } else if (name == light::kLedSingleMode || name == light::kLedRgbMode) {
    const bool random = name == light::kLedRgbMode;
    // Random mode and effect share byte 1, so both the mode toggles and SetEffect send the same
    // byte.
    p.light[1] = device::LightMode(p.light[1]).WithRandom(random).Byte();
    SendEffectByte();
  } else if (name == light::kLedLogoColor) {
    // Builds 0x00BBGGRR from bytes 2-4: red 0x12, green 0x34 and blue 0x56 give 0x563412. A
    // cancelled chooser returns with the profile unchanged and no redraw.
    skin::Colour colour = p.light[2] | p.light[3] << 8 | p.light[4] << 16;
    if (!window_ || !window_->ChooseColor(colour, nullptr, kLogoColourTarget)) return;
    p.light[2] = std::uint8_t(colour);
    p.light[3] = std::uint8_t(colour >> 8);
    p.light[4] = std::uint8_t(colour >> 16);
    // Sends the three bytes red, green, blue starting at byte 2.
    headset_.SendLightCommand(kLightColour, {&p.light[2], 3});
  } else {
    return;
  }
  RefreshLighting();
}

void HeadsetPages::SetEffect(int effect) {
  // Drops any menu tag outside 0-2.
  if (effect < 0 || effect >= kEffectCount) return;
  HeadsetProfile& p = Profile();
  p.light[1] = device::LightMode(p.light[1]).WithEffect(effect).Byte();
  SendEffectByte();
  RefreshLighting();
}

void HeadsetPages::SendEffectByte() { headset_.SendLightCommand(kLightEffect, {&Profile().light[1], 1}); }

void HeadsetPages::SendSpeedAndBrightness() {
  headset_.SendLightCommand(kLightBlock, {&Profile().light[0], 1});
}

// In random mode the logo swatch is disabled but still shows the stored colour.
void HeadsetPages::RefreshLighting() {
  skin::TSkin* s = PageSkin(kLightingPage);
  if (!s) return;
  const HeadsetProfile& p = Profile();
  const device::LightMode mode(p.light[1]);
  const device::LightLevels levels(p.light[0]);
  const bool random = mode.Random();
  const int effect = mode.Effect();
  s->SetChecked(light::kLedSingleMode, !random);
  s->SetChecked(light::kLedRgbMode, random);
  s->SetEnabled(light::kLedLogoColor, !random);
  s->SetSwatchColor(light::kLedLogoColor, p.light[2] | p.light[3] << 8 | p.light[4] << 16, false);
  s->SetCaption(names::kLightEffectSel,
                effect < kEffectCount ? LanguageText(kEffectTexts[effect]) : std::u16string());
  s->SetSliderPosition(light::kSpeedTrackBar, std::clamp(levels.Speed(), 1, 3));
  s->SetSliderPosition(light::kBrightTrackBar, std::clamp(levels.Brightness(), 0, 3));
}

// ---- All pages ----

void HeadsetPages::RefreshTexts() {
  // The mute captions are left-aligned beside their boxes, while the slider captions keep the
  // style they have.
  if (skin::TSkin* s = PageSkin(kAudioPage)) {
    for (const Caption& c : kAudioCaptions) s->SetCaption(c.name, LanguageText(c.text));
    for (const Caption& c : kMuteCaptions) SetCaptionBesideBox(*s, c.name, LanguageText(c.text));
  }
  if (skin::TSkin* s = PageSkin(kEqualiserPage)) {
    for (int preset = 0; preset < 6; ++preset)
      s->SetCaption(names::kEqPresets[preset], LanguageText(kPresetTexts[preset]));
    SetCaptionBesideBox(*s, names::kEqSurroundEnabled, LanguageText(entry::kSurround));
  }
  if (skin::TSkin* s = PageSkin(kVirtual71Page))
    SetCaptionBesideBox(*s, names::kVirtual7ch1Enabled, LanguageText(entry::kVirtual71));
  if (skin::TSkin* s = PageSkin(kLightingPage))
    for (const Caption& c : kLightingCaptions) s->SetCaption(c.name, LanguageText(c.text));
  // Menu items are found by their effect tags 0-2.
  if (effectMenu_)
    for (int e = 0; e < kEffectCount; ++e) effectMenu_->SetItemCaption(e, LanguageText(kEffectTexts[e]));
}

// -1 refreshes all four pages; any other value outside 0-3 refreshes none.
void HeadsetPages::Refresh(int page) {
  if (page == -1 || page == kAudioPage) RefreshAudio();
  if (page == -1 || page == kEqualiserPage) RefreshEqualiser();
  if (page == -1 || page == kVirtual71Page) RefreshVirtual71();
  if (page == -1 || page == kLightingPage) RefreshLighting();
}

}  // namespace headset
