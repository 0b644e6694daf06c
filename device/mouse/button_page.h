#pragma once
// The button page: sixteen buttons whose captions name their assignments, the mouse picture that
// highlights the hovered button, the assignment menu, the macro manager, the reset to factory
// settings and the smart-key delay edit.
#include <filesystem>
#include <memory>

#include "device/mouse/mouse_page_context.h"
#include "device/runtime_controls.h"
#include "skin/skin.h"

namespace mouse {

class ButtonPage {
 public:
  explicit ButtonPage(MousePageContext& context) : context_(context) {}

  // Roles of the page skin's controls; the hover pictures come from `imageDir`.
  void SetUp(skin::TSkin& skin, const std::filesystem::path& imageDir);
  // The smart-key edit, created once and kept across skin rebuilds.
  void CreateControls();
  void OnClick(skin::TSkin& skin, skin::TSkinButton& button);
  // Places the smart-key edit on its control.
  void OnShown();
  void RefreshTexts();
  // Captions of "Btn1" ... "Btn16" (button 0-15), or all with -1.
  void RefreshButtonCaptions(int button);
  void Refresh();

  device::RuntimeEdit* SmartKeyEdit() const { return smartKey_.get(); }
  // The caption a button's record gives it.
  std::u16string ButtonCaption(int button) const;

 private:
  void OnButton(int button);
  void OnSmartKeyChanged(device::RuntimeEdit& edit);
  bool AnotherButtonClicks(int button) const;

  MousePageContext& context_;
  skin::TSkin* skin_ = nullptr;
  std::unique_ptr<device::RuntimeEdit> smartKey_;
  bool filling_ = false;
};

}  // namespace mouse
