#pragma once
// What the mouse device class asks of its pages (the button, sensitivity and lighting pages and
// their pop-ups). The mouse pages implement it; without them every call does nothing.
#include <filesystem>
#include <string>

namespace device {
class MainWindowPort;
}

namespace mouse {

class MousePagesPort {
 public:
  virtual ~MousePagesPort() = default;

  // Builds the page skins into the device's page slots; false aborts start-up.
  virtual bool Build(const std::filesystem::path& skinDir, device::MainWindowPort& window,
                     int pageLeft, int pageTop) {
    return true;
  }
  virtual void OnPageShown(int page) {}
  // The pop-up skins that the base class does not know of.
  virtual void SetFont(const std::u16string& fontName, int size) {}

  // Every page from the current profile.
  virtual void RefreshAll() {}
  // DPI captions and choices of the sensitivity page, once the mouse reported its DPI values.
  virtual void RefreshDpiTable() {}
  // The report-rate, lighting and DPI parts, after the mouse reported a change of its own.
  virtual void RefreshStatusParts() {}
  // The lighting page, after light synchronisation changed the lighting.
  virtual void RefreshLighting() {}
};

}  // namespace mouse
