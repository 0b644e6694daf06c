#pragma once
// What the headset device class asks of its four pages (audio, equaliser, virtual 7.1,
// lighting). The headset pages implement it; without them every call does nothing.
#include <filesystem>
#include <string>

namespace device {
class MainWindowPort;
}

namespace headset {

class HeadsetPagesPort {
 public:
  virtual ~HeadsetPagesPort() = default;

  // Builds the page skins into the device's page slots; false when one cannot be made.
  virtual bool Build(const std::filesystem::path& skinDir, device::MainWindowPort& window,
                     int pageLeft, int pageTop) {
    return true;
  }
  virtual void OnPageShown(int page) {}
  // Language captions of every page and of the light-effect menu.
  virtual void RefreshTexts() {}
  // One page (0-3) or all (-1) from the current profile.
  virtual void Refresh(int page) {}
  // The audio page may take the live volumes now: no click of its skin runs and the left button
  // holds none of its controls.
  virtual bool AudioPageIdle() const { return true; }
};

}  // namespace headset
