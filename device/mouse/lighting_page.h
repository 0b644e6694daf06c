#pragma once
// The lighting page: effect, speed and brightness, single LED colours or one colour for all, the
// nine user colours and the colour panel with its red, green and blue controls. Every change is
// previewed on the mouse at once.
#include <memory>
#include <vector>

#include "device/mouse/mouse_page_context.h"
#include "device/colour_channels.h"
#include "device/runtime_controls.h"
#include "skin/skin.h"

namespace mouse {

class LightingPage {
 public:
  explicit LightingPage(MousePageContext& context);

  void SetUp(skin::TSkin& skin);
  // The light-effect menu and the colour panel group, created once and kept across rebuilds.
  void CreateControls();
  void OnClick(skin::TSkin& skin, skin::TSkinButton& button);
  // Places the colour panel, its bar and the three colour edits on their controls.
  void OnShown();
  void RefreshTexts();
  // `movePanel` also moves the colour panel to the selected user colour.
  void Refresh(bool movePanel);

  device::ColourPanelGroup* Panel() const { return panel_.get(); }
  // The LED swatches in LED order: "Led Logo Color", then the four "Led Scroll Color".
  std::vector<skin::TSkinButton*> LedSwatches() const;

 private:
  void SetEffect(std::uint8_t effect);
  void SetUserColour(std::uint32_t colour);
  // The selected user colour and all five LEDs take `colour`.
  void StoreUserColour(std::uint32_t colour);
  void ChooseLedColour(int led);
  std::uint32_t SelectedUserColour();
  int SelectedUserIndex();

  MousePageContext& context_;
  skin::TSkin* skin_ = nullptr;
  std::unique_ptr<device::RuntimeMenu> effectMenu_;
  std::unique_ptr<device::ColourPanelGroup> panel_;
  // The colour sliders, edits and field edit the selected user colour; the mouse shows every
  // move of the field at once.
  device::ColourChannels channels_;
};

}  // namespace mouse
