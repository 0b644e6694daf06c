/*
 * Runs the sensitivity page: a tab group on the page skin picks one of five sub-page skins, which
 * BuildSubPages creates at the page's "Page Posi" button. Each sub-page's clicks reach
 * OnSubPageClick tagged with its tab. They write straight into the current profile's settings
 * block or host settings through the page context, and only the DPI and report-rate tabs call
 * Preview. Refresh and its DPI and rate parts push the profile values back into the controls.
 * SetUp must run before BuildSubPages to place the sub-pages; without it they sit at the page's
 * corner.
 */
#include "device/mouse/sensitivity_page.h"

#include <cstring>

#include "device/language_text.h"
#include "device/mouse/page_values.h"
#include "skin/control_names.h"

namespace mouse {
namespace {

namespace names = skin_names::mouse;
using device::LanguageText;

// These three tables are indexed by Tab, so their order must follow the enum.
constexpr const char* kTabs[SensitivityPage::kTabCount] = {
    names::kTabDpi, names::kTabReportRate, names::kTabDoubleClick, names::kTabPointSpeed,
    names::kTabScrollSpeed};
constexpr const char* kSubPageFiles[SensitivityPage::kTabCount] = {
    names::kDpiFile, names::kPollingRateFile, names::kDoubleClickFile, names::kPointerSpeedFile,
    names::kScrollSpeedFile};
constexpr int kTabTexts[SensitivityPage::kTabCount] = {
    language_entry::kDpiSetting, language_entry::kPollingRate, language_entry::kDoubleClick,
    language_entry::kPointerSpeed, language_entry::kScrollSpeed};

// Indexed in step with kRateCodes: button i selects code i.
constexpr const char* kRates[4] = {names::k125Hz, names::k250Hz, names::k500Hz, names::k1000Hz};
constexpr std::uint8_t kRateCodes[4] = {kRate125Hz, kRate250Hz, kRate500Hz, kRate1000Hz};

// Six DPI levels, each choosing one of nine DPI steps.
constexpr int kLevels = 6, kSteps = 9;

// Toggle groups of the DPI sub-page: modes, captions, then one per level's step checks.
constexpr int kModeGroup = 1, kCaptionGroup = 2, kFirstStepGroup = 3;
// The rate group lives on its own sub-page skin, so its number may repeat the DPI sub-page's.
constexpr int kRateGroup = 1;
constexpr int kTabGroup = 0;

}  // namespace

void SensitivityPage::SetUp(skin::TSkin& skin) {
  skin_ = &skin;
  skin.MakeToggle({kTabs[0], kTabs[1], kTabs[2], kTabs[3], kTabs[4]}, kTabGroup);
  // "Page Posi" only marks where the sub-pages go and is never shown.
  skin.SetVisible(names::kPagePosi, false);
}

bool SensitivityPage::BuildSubPages(const std::filesystem::path& skinDir, int pageLeft,
                                    int pageTop) {
  // Drops any earlier sub-pages so that a rebuild does not leave old skins behind.
  ReleaseSubPages();
  skin::TSkinButton* posi = skin_ ? skin_->FindButton(names::kPagePosi) : nullptr;
  // Without a "Page Posi" button, the sub-pages are placed at the page image's own corner.
  const int left = pageLeft + (posi ? posi->skinRect.left : 0);
  const int top = pageTop + (posi ? posi->skinRect.top : 0);
  for (int t = 0; t < kTabCount; ++t) {
    const Tab tab = Tab(t);
    // The tab is captured by value, so each sub-page's clicks arrive tagged with the tab it was
    // built for.
    subPages_[t] = context_.window->CreatePageSkin(
        skinDir, kSubPageFiles[t], left, top,
        [this, tab](skin::TSkin& s, skin::TSkinButton& b) { OnSubPageClick(tab, s, b); });
    // Stops at the first sub-page that fails; later slots stay empty, and SubPage returns nullptr
    // for them.
    if (!subPages_[t] || !subPages_[t]->Skin()) return false;
    subPages_[t]->Hide();
  }
  skin::TSkin& dpi = *SubPage(kDpiTab);
  for (int k = 1; k <= kLevels; ++k) {
    dpi.MakeToggle(names::kDpiMode.Name(k), kModeGroup);
    dpi.MakeToggle(names::kDpiCaption.Name(k), kCaptionGroup);
    dpi.MakeToggle(names::kDpiEnable.Name(k), -1);
    dpi.MakeSwatch(names::kDpiColor.Name(k), false);
    // The range 0-9 matches DpiStepForPosition, where positions 0 and 1 both mean step 0.
    dpi.MakeSlider(names::kDpiLevelTrackBar.Name(k), 0, kSteps, 1, false, true, false, {});
    for (int n = 1; n <= kSteps; ++n)
      dpi.MakeToggle(names::kDpiLevelCheck.Name(k, n), kFirstStepGroup + k - 1);
  }
  skin::TSkin& rate = *SubPage(kReportRateTab);
  rate.MakeToggle({kRates[0], kRates[1], kRates[2], kRates[3]}, kRateGroup);
  SubPage(kDoubleClickTab)->MakeSlider(names::kDoubleClickTrackBar, 0, 10, 0, false, true, false, {});
  skin::TSkin& pointer = *SubPage(kPointerTab);
  pointer.MakeSlider(names::kPointSpeedTrackBar, -5, 5, 0, false, true, false, {});
  pointer.MakeToggle(names::kEnhancePointPrecision, -1);
  skin::TSkin& scroll = *SubPage(kScrollTab);
  // Range 1-11 with a start of 3, the factory number of scroll lines.
  scroll.MakeSlider(names::kScrollSpeedTrackBar, 1, 11, 3, false, true, false, {});
  scroll.MakeToggle(names::kScroll1Page, -1);
  return true;
}

void SensitivityPage::ReleaseSubPages() {
  for (auto& page : subPages_) page.reset();
}

skin::TSkin* SensitivityPage::SubPage(Tab tab) const {
  return subPages_[tab] ? subPages_[tab]->Skin() : nullptr;
}

void SensitivityPage::ShowTab(int tab) {
  // An out-of-range tab such as -1 keeps tab_, so the tab chosen last comes back.
  if (tab >= 0 && tab < kTabCount) tab_ = tab;
  if (skin_) skin_->SetChecked(kTabs[tab_], true);
  for (int t = 0; t < kTabCount; ++t)
    if (subPages_[t] && t != tab_) subPages_[t]->Hide();
  if (subPages_[tab_]) subPages_[tab_]->BringUp();
}

void SensitivityPage::HideSubPages() {
  for (auto& page : subPages_)
    if (page) page->Hide();
}

void SensitivityPage::SetSubPagesFont(const std::u16string& fontName, int size) {
  for (auto& page : subPages_)
    if (page) page->SetFont(fontName, size);
}

void SensitivityPage::OnClick(skin::TSkin&, skin::TSkinButton& button) {
  for (int t = 0; t < kTabCount; ++t)
    if (button.name == kTabs[t]) return ShowTab(t);
}

void SensitivityPage::RefreshTexts() {
  if (skin_)
    for (int t = 0; t < kTabCount; ++t) skin_->SetCaption(kTabs[t], LanguageText(kTabTexts[t]));
  // The rates read the same in every language: the controls' names ("125 Hz") are their captions.
  if (skin::TSkin* s = SubPage(kReportRateTab))
    for (const char* rate : kRates) s->SetCaption(rate, std::u16string(rate, rate + std::strlen(rate)));
  for (Tab t : {kDoubleClickTab, kPointerTab, kScrollTab})
    if (skin::TSkin* s = SubPage(t)) {
      s->SetCaption(names::kLowCaption, LanguageText(language_entry::kLow));
      s->SetCaption(names::kHighCaption, LanguageText(language_entry::kHigh));
    }
  if (skin::TSkin* s = SubPage(kPointerTab))
    s->SetCaption(names::kEnhancePointPrecisionCaption,
                  LanguageText(language_entry::kEnhancePointerPrecision));
  if (skin::TSkin* s = SubPage(kScrollTab))
    s->SetCaption(names::kScroll1PageCaption, LanguageText(language_entry::kScrollOnePage));
}

void SensitivityPage::Refresh() {
  RefreshDpi();
  RefreshReportRate();
  const MouseHostSettings& host = context_.Profile().host;
  if (skin::TSkin* s = SubPage(kDoubleClickTab))
    s->SetSliderPosition(names::kDoubleClickTrackBar, DoubleClickPosition(host.doubleClickTime));
  if (skin::TSkin* s = SubPage(kPointerTab)) {
    s->SetSliderPosition(names::kPointSpeedTrackBar, PointerSpeedPosition(host.pointerSpeed));
    s->SetChecked(names::kEnhancePointPrecision, host.enhancePrecision != 0);
  }
  if (skin::TSkin* s = SubPage(kScrollTab)) {
    // Slider positions equal line counts directly, and the caption shows the same number.
    s->SetSliderPosition(names::kScrollSpeedTrackBar, host.scrollLines);
    s->SetCaption(names::kScrollLineCaption, NumberText(host.scrollLines));
    s->SetChecked(names::kScroll1Page, host.scrollOnePage != 0);
  }
  for (auto& page : subPages_)
    if (page) page->Repaint();
}

void SensitivityPage::RefreshDpi() {
  skin::TSkin* s = SubPage(kDpiTab);
  if (!s) return;
  MouseSettingsBlock& settings = context_.Settings();
  // Clamped for display only: a stored level of 7 shows level 6 as selected, and the record keeps
  // 7.
  const int selected = std::min<int>(settings.dpiLevel, kLevels - 1);
  // Empty until the mouse has reported its DPI values, so captions read "---" until then.
  const auto values = context_.mouse.DpiValues();
  auto dpiText = [&](int step) {
    // The step is clamped to 0-8 before indexing the nine values.
    return values ? NumberText((*values)[std::size_t(std::clamp(step, 0, kSteps - 1))])
                  : std::u16string(u"---");
  };
  for (int k = 0; k < kLevels; ++k) {
    const DpiLevel& level = settings.dpiLevels[k];
    const bool isSelected = k == selected;
    // The selected level shows as on even when its enabled flag is 0.
    const bool on = isSelected || level.enabled;
    const std::string mode = names::kDpiMode.Name(k + 1), caption = names::kDpiCaption.Name(k + 1);
    const std::string enable = names::kDpiEnable.Name(k + 1);
    // The selected level cannot be switched off, and a level that is off cannot be selected.
    s->SetChecked({mode, caption}, isSelected);
    s->SetEnabled({mode, caption}, on);
    s->SetChecked(enable, on);
    s->SetEnabled(enable, !isSelected);
    s->SetCaption(caption, dpiText(level.step));
    for (int n = 1; n <= kSteps; ++n) {
      const std::string check = names::kDpiLevelCheck.Name(k + 1, n);
      // A level at step 2 checks box n = 3.
      s->SetChecked(check, n == level.step + 1);
      s->SetCaption(check, dpiText(n - 1));
    }
    s->SetSliderPosition(names::kDpiLevelTrackBar.Name(k + 1), DpiSliderPosition(level.step));
    s->SetSwatchColor(names::kDpiColor.Name(k + 1), ColourValue(level.colour), false);
  }
  s->Flush(false);
}

void SensitivityPage::RefreshReportRate() {
  skin::TSkin* s = SubPage(kReportRateTab);
  MouseSettingsBlock& settings = context_.Settings();
  // An unknown code is rewritten as 1000 Hz in the profile itself, even when the sub-page is
  // missing.
  settings.reportRate = KnownReportRate(settings.reportRate);
  if (!s) return;
  for (int i = 0; i < 4; ++i) s->SetChecked(kRates[i], settings.reportRate == kRateCodes[i]);
  s->Flush(false);
}

void SensitivityPage::OnSubPageClick(Tab tab, skin::TSkin& skin, skin::TSkinButton& button) {
  const std::string& name = button.name;
  MouseHostSettings& host = context_.Profile().host;
  switch (tab) {
    case kDpiTab:
      return OnDpiClick(name, button);
    case kReportRateTab:
      for (int i = 0; i < 4; ++i)
        if (name == kRates[i]) {
          context_.Settings().reportRate = kRateCodes[i];
          RefreshReportRate();
          // Only DPI and report-rate changes are sent for preview; the other tabs wait until the
          // profile is written.
          context_.Preview();
        }
      return;
    case kDoubleClickTab:
      if (name == names::kDoubleClickTrackBar)
        host.doubleClickTime = DoubleClickTimeForPosition(button.sliderPosition);
      return;
    case kPointerTab:
      if (name == names::kPointSpeedTrackBar)
        host.pointerSpeed = PointerSpeedForPosition(button.sliderPosition);
      else if (name == names::kEnhancePointPrecision)
        host.enhancePrecision = button.checked ? 1 : 0;
      return;
    case kScrollTab:
      if (name == names::kScrollSpeedTrackBar) {
        // Clamped to the slider's 1-11 range; the caption is updated here because Refresh is not
        // called.
        host.scrollLines = std::clamp(button.sliderPosition, 1, 11);
        skin.SetCaption(names::kScrollLineCaption, NumberText(host.scrollLines));
        skin.Flush(false);
      } else if (name == names::kScroll1Page) {
        host.scrollOnePage = button.checked ? 1 : 0;
      }
      return;
    // Not a real tab; it is listed so that every enum value has a case.
    case kTabCount:
      return;
  }
}

void SensitivityPage::OnDpiClick(const std::string& name, skin::TSkinButton& button) {
  MouseSettingsBlock& settings = context_.Settings();
  // Levels are tried in order; the first control name that matches updates that level, then
  // refreshes and previews once.
  for (int k = 0; k < kLevels; ++k) {
    DpiLevel& level = settings.dpiLevels[k];
    if (name == names::kDpiMode.Name(k + 1) || name == names::kDpiCaption.Name(k + 1)) {
      settings.dpiLevel = std::uint8_t(k);
    } else if (name == names::kDpiEnable.Name(k + 1)) {
      level.enabled = button.checked ? 1 : 0;
    } else if (name == names::kDpiColor.Name(k + 1)) {
      // Returns without refreshing here, because ChooseDpiColour refreshes only when a colour was
      // picked.
      return ChooseDpiColour(k);
    } else if (name == names::kDpiLevelTrackBar.Name(k + 1)) {
      level.step = std::uint8_t(DpiStepForPosition(button.sliderPosition));
    } else {
      // The step checks are tried last, after the other per-level controls.
      bool matched = false;
      for (int n = 1; n <= kSteps && !matched; ++n)
        if (name == names::kDpiLevelCheck.Name(k + 1, n)) {
          level.step = std::uint8_t(n - 1);
          matched = true;
        }
      // A name that belongs to no control of this level moves on to the next level; if no level
      // matches, nothing is refreshed.
      if (!matched) continue;
    }
    RefreshDpi();
    context_.Preview();
    return;
  }
}

void SensitivityPage::ChooseDpiColour(int level) {
  DpiLevel& dpi = context_.Settings().dpiLevels[level];
  skin::Colour colour = ColourValue(dpi.colour);
  // A missing window or a dialog that returns false leaves the colour unchanged, with no refresh
  // or preview.
  if (!context_.window || !context_.window->ChooseColor(colour, nullptr, kDpiColourTarget + level))
    return;
  // The chosen colour is converted back into the Rgb stored in the level.
  dpi.colour = RgbOf(colour);
  RefreshDpi();
  context_.Preview();
}

}  // namespace mouse
