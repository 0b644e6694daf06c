/*
 * Runs the mouse's button page. SetUp binds the skin and the hover pictures, CreateControls adds
 * the smart-key edit that OnShown embeds, and RefreshTexts and Refresh fill captions and the delay
 * from the current profile and settings. A click on a button or its picture area opens the
 * assignment menu, and the chosen catalogue entry goes through ChooseButtonFunction before the
 * captions are refreshed. The filling_ flag keeps text the page writes itself from being treated
 * as user input. Most methods do nothing until SetUp has stored the skin.
 */
#include "device/mouse/button_page.h"

#include "common/utf16.h"
#include "device/button_function_choice.h"
#include "device/language_text.h"
#include "device/reset_question.h"
#include "device/mouse/button_catalogue.h"
#include "device/mouse/page_values.h"
#include "skin/control_names.h"

namespace mouse {
namespace {

namespace names = skin_names::mouse;
using device::LanguageText;

// This is the action ID of the catalogue's "MouseBtnLeft" item.
constexpr std::uint8_t kLeftClickAction = 13;  // "Left Click"
constexpr int kSmartKeyDigits = 3;

// The window mode whose description names a button of this kind; none for the other kinds.
std::optional<macro::ButtonFunctionMode> DescribedKind(const macro::FunctionBlock& block) {
  // Kinds that return nullopt here fall through to the launch check or to the plain language text
  // in ButtonCaption.
  switch (block.Kind()) {
    case macro::FunctionKind::kMouseButton: return macro::ButtonFunctionMode::kMouseRepeat;
    case macro::FunctionKind::kKeyCombination: return macro::ButtonFunctionMode::kShortcut;
    case macro::FunctionKind::kRepeatedKey: return macro::ButtonFunctionMode::kKeyRepeat;
    case macro::FunctionKind::kMacro: return macro::ButtonFunctionMode::kMacroManager;
    default: return std::nullopt;
  }
}

// Example: j = 3 gives the stem, then "3", then the extension; j = 0 names the base picture.
std::string PictureName(int j) {
  return std::string(names::kMouseImageStem) + std::to_string(j) + names::kMouseImageExtension;
}

}  // namespace

void ButtonPage::SetUp(skin::TSkin& skin, const std::filesystem::path& imageDir) {
  skin_ = &skin;
  skin::Rect picture;
  // When the skin has no picture-area control, the rectangle stays empty and no overlays are set.
  if (skin::TSkinButton* area = skin.FindButton(names::kMouseImageExtArea)) picture = area->skinRect;
  for (int j = 1; j <= names::kMouseButtons; ++j) {
    const std::string button = names::kBtn.Name(j);
    // Hovering the button or its area on the picture highlights both, with button j's picture.
    skin.LinkCompanion(button, names::kExtBtn.Name(j), true, false);
    if (!picture.Empty())
      skin.SetOverlayImages(button, imageDir, PictureName(0), PictureName(j), PictureName(j),
                            picture);
  }
}

void ButtonPage::CreateControls() {
  // The control is created at most once. Without a window it is never created, and the later
  // smartKey_ checks skip it.
  if (smartKey_ || !context_.window) return;
  // The centre edit takes onChange before onKey, the reverse of CreateRuntimeEdit, so the lambda
  // here is the change handler and {} is the key handler.
  context_.window->CreateRuntimeCenterEdit(
      smartKey_, false, nullptr, [this](device::RuntimeEdit& edit) { OnSmartKeyChanged(edit); },
      {}, kSmartKeyDigits);
}

void ButtonPage::OnShown() {
  // The edit is embedded again each time the page shows.
  if (smartKey_) smartKey_->Embed(skin_, names::kSmartKey, false);
}

void ButtonPage::RefreshTexts() {
  if (!skin_) return;
  skin_->SetCaption(names::kMacroManager, LanguageText(language_entry::kMacroManager));
  skin_->SetCaption(names::kResetDefaultString, LanguageText(language_entry::kResetDefaultString));
  skin_->SetCaption(names::kResetDefault, LanguageText(language_entry::kResetDefault));
  skin_->SetCaption(names::kSmartKeyCaption, LanguageText(language_entry::kSmartKey));
  RefreshButtonCaptions(-1);
}

// For described kinds an empty description falls back to the action's language text. Launch
// actions show only the file name of the launch path. Everything else uses the language entry
// numbered by the action ID.
std::u16string ButtonPage::ButtonCaption(int button) const {
  const macro::FunctionRecord& record = context_.Profile().Button(button);
  if (const auto mode = DescribedKind(record.block)) {
    std::u16string text = context_.buttonWindow.Describe(*mode, record);
    if (!text.empty()) return text;
  } else if (record.block.action == kLaunchAction) {
    return std::filesystem::path(context_.Profile().LaunchPath(button)).filename().u16string();
  }
  return LanguageText(record.block.action);
}

void ButtonPage::RefreshButtonCaptions(int button) {
  if (!skin_) return;
  // -1 refreshes every button. Control names are 1-based, so button b uses name b + 1.
  for (int b = 0; b < kButtonCount; ++b)
    if (button < 0 || b == button) skin_->SetCaption(names::kBtn.Name(b + 1), ButtonCaption(b));
}

void ButtonPage::Refresh() {
  RefreshButtonCaptions(-1);
  if (smartKey_) {
    // filling_ makes OnSmartKeyChanged ignore the change this SetText triggers.
    filling_ = true;
    smartKey_->SetText(NumberText(context_.Settings().smartKeyDelay));
    filling_ = false;
  }
}

bool ButtonPage::AnotherButtonClicks(int button) const {
  // Only the first 8 buttons are checked. Example: if button 0 is the only left click, clicking
  // button 0 returns false and the message box shows.
  for (int b = 0; b < 8; ++b)
    if (b != button && context_.Profile().Button(b).block.action == kLeftClickAction) return true;
  return false;
}

void ButtonPage::OnClick(skin::TSkin& skin, skin::TSkinButton& control) {
  const std::string& name = control.name;
  for (int j = 1; j <= names::kMouseButtons; ++j)
    if (name == names::kBtn.Name(j) || name == names::kExtBtn.Name(j)) return OnButton(j - 1);
  // The remaining controls need the window.
  if (!context_.window) return;
  if (name == names::kMacroManager) {
    if (device::ChooseButtonFunction(context_.mouse, "MacroManagement", -1,
                                     CatalogueBlock("MacroManagement"), context_.buttonWindow))
      Refresh();
  } else if (name == names::kResetDefault) {
    if (device::ConfirmFactoryReset(*context_.window)) {
      // A reset changes every profile value, so all of the device's pages are rebuilt instead of
      // only this one.
      context_.mouse.ResetProfile();
      context_.window->RefreshDevicePages();
    }
  }
}

void ButtonPage::OnButton(int button) {
  device::MainWindowPort* window = context_.window;
  if (!window || !skin_) return;
  // The refusal applies to any new choice for this button, including another left click.
  if (!AnotherButtonClicks(button)) {
    // Without a left click elsewhere the mouse could no longer click.
    window->MessageBox(u"", LanguageText(language_entry::kNeedsClickButton), u"");
    return;
  }
  // The callback runs after the menu has closed, with the chosen item's name; it captures `this`.
  window->PopupButtonAssignmentMenu(*skin_, names::kBtn.Name(button + 1), [this, button](std::string_view item) {
    const CatalogueEntry* entry = FindCatalogueEntry(item);
    // Unknown names and sub-menu headers change nothing.
    if (!entry || entry->isSubMenu) return;
    if (device::ChooseButtonFunction(context_.mouse, item, button, entry->block,
                                     context_.buttonWindow)) {
      RefreshButtonCaptions(button);
      Refresh();
    }
  });
}

void ButtonPage::OnSmartKeyChanged(device::RuntimeEdit& edit) {
  if (filling_) return;
  // The typed text is parsed, and the result is stored in the settings at once.
  const std::uint8_t delay = SmartKeyDelayFromText(edit.Text());
  context_.Settings().smartKeyDelay = delay;
  const std::u16string shown = NumberText(delay);
  // When the typed text differs from the stored value's text, the edit is rewritten to show what
  // was saved; filling_ stops that rewrite from calling back into this handler.
  if (edit.Text() != shown) {
    filling_ = true;
    edit.SetText(shown);
    filling_ = false;
  }
}

}  // namespace mouse
