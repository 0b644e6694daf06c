#pragma once
// The headset's four pages in the main window. Unlike the mouse, every change goes to the
// headset at once as a single request; the main window's commit saves and re-sends the whole
// profile.
#include <memory>

#include "device/headset/class_device_headset.h"
#include "device/headset/headset_pages_port.h"
#include "device/runtime_controls.h"

namespace skin {
class TSkin;
struct TSkinButton;
}  // namespace skin

namespace headset {

// The colour window's preview target of the logo colour (the headset's only colour).
inline constexpr std::uint32_t kLogoColourTarget = TClassDeviceHeadset::kLogoColourTarget;

class HeadsetPages : public HeadsetPagesPort {
 public:
  enum Page { kAudioPage = 0, kEqualiserPage = 1, kVirtual71Page = 2, kLightingPage = 3 };

  explicit HeadsetPages(TClassDeviceHeadset& headset) : headset_(headset) {}

  bool Build(const std::filesystem::path& skinDir, device::MainWindowPort& window, int pageLeft,
             int pageTop) override;
  void OnPageShown(int page) override {}
  void RefreshTexts() override;
  void Refresh(int page) override;
  bool AudioPageIdle() const override;

  skin::TSkin* PageSkin(Page page) const;

 private:
  void SetUpAudio(skin::TSkin& s);
  void SetUpEqualiser(skin::TSkin& s);
  void SetUpVirtual71(skin::TSkin& s);
  void SetUpLighting(skin::TSkin& s);
  void OnAudioClick(skin::TSkinButton& b);
  void OnEqualiserClick(skin::TSkinButton& b);
  void OnVirtual71Click(skin::TSkinButton& b);
  void OnLightingClick(skin::TSkin& s, skin::TSkinButton& b);
  void RefreshAudio();
  void RefreshEqualiser();
  void RefreshVirtual71();
  void RefreshLighting();
  void SetEffect(int effect);
  void SendEffectByte();
  void SendSpeedAndBrightness();

  HeadsetProfile& Profile() { return headset_.Current(); }

  TClassDeviceHeadset& headset_;
  device::MainWindowPort* window_ = nullptr;
  std::filesystem::path imageDir_;
  std::unique_ptr<device::RuntimeMenu> effectMenu_;
};

}  // namespace headset
