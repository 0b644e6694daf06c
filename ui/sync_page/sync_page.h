#pragma once
// The lighting synchronisation page: the main window's extra function page on
// "skin_main_synchronize.ini", where the user picks which kinds of device follow one common
// lighting (effect, speed, brightness, one colour or random colours). While the page is shown the
// chosen devices preview the working copy live; "Apply" and "Ok" store it in
// "config/lightSyncData.bin" and make it the devices' own; leaving the page ends the preview.
#include <filesystem>
#include <memory>
#include <string>

#include "device/colour_channels.h"
#include "device/light_sync_record.h"
#include "device/main_window_port.h"
#include "device/page_skin.h"
#include "device/runtime_controls.h"
#include "ui/pop_up_ports.h"

namespace device {
class DeviceManager;
}

namespace ui {

class SyncPage : public SyncPagePort {
 public:
  // A colour-field move previews only after this pause without another move.
  static constexpr int kPreviewPauseMs = 100;

  SyncPage(device::MainWindowPort& window, device::DeviceManager& devices);
  ~SyncPage() override;

  // ---- SyncPagePort ----
  // Creates the light-effect menu, the colour-panel group and the preview timer once, then the
  // page's skin at the page origin.
  bool Build(const std::filesystem::path& skinDir, int pageLeft, int pageTop) override;
  void Release() override;
  // The working copy starts from the saved one, with the current device's kinds switched on.
  void Show() override;
  bool IsShown() const override { return active_; }
  void EndPreview() override;
  // Enables the kind controls of the present devices and checks those the working copy follows.
  void RefreshKinds(int presentKindMask, bool preview) override;
  void Apply() override;
  void ResetToDefaults() override;
  void RefreshTexts() override;
  void SetFont(const std::string& fontName, int charset) override;
  void ResetHover() override;

  // Sends the working copy to the devices of `kind` (-1: all) as a preview, while shown.
  void Preview(int kind);

  // ---- For tests ----
  skin::TSkin* Skin() const { return page_ ? page_->Skin() : nullptr; }
  device::ColourPanelGroup* Panel() const { return panel_.get(); }
  device::RuntimeMenu* EffectMenu() const { return effectMenu_.get(); }
  device::RuntimeTimer* PreviewTimer() const { return timer_.get(); }

 private:
  void Style();
  void OnClick(skin::TSkin& skin, skin::TSkinButton& button);
  void RefreshControls();
  // `movePanel` also moves the colour field and its slider to the current colour.
  void RefreshColourPart(bool movePanel, bool preview);

  device::MainWindowPort& window_;
  device::DeviceManager& devices_;
  std::unique_ptr<device::PageSkin> page_;
  std::unique_ptr<device::RuntimeMenu> effectMenu_;
  std::unique_ptr<device::ColourPanelGroup> panel_;
  std::unique_ptr<device::RuntimeTimer> timer_;
  int presentKinds_ = 0;
  bool active_ = false;  // syncPageActive
  // The colour sliders, edits and field edit the working colour; field moves preview after
  // kPreviewPauseMs.
  device::ColourChannels channels_;
};

}  // namespace ui
