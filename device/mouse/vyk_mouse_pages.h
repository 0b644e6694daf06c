#pragma once
// The mouse's three pages in the main window: the button page, the sensitivity page with its
// five sub-pages and the lighting page. They edit the mouse's current profile, preview settings
// on the mouse and leave writing it to the main window's commit.
#include <memory>

#include "device/mouse/button_page.h"
#include "device/mouse/lighting_page.h"
#include "device/mouse/mouse_page_context.h"
#include "device/mouse/mouse_pages_port.h"
#include "device/mouse/sensitivity_page.h"

namespace mouse {

class VykMousePages : public MousePagesPort {
 public:
  enum Page { kButtonPage = 0, kSensitivityPage = 1, kLightingPage = 2 };

  // `buttonWindow` edits the button functions that need more than a block; it outlives the pages.
  VykMousePages(TClassDeviceVykMouse& mouse, macro::ButtonFunctionWindow& buttonWindow);

  bool Build(const std::filesystem::path& skinDir, device::MainWindowPort& window, int pageLeft,
             int pageTop) override;
  void OnPageShown(int page) override;
  void SetFont(const std::u16string& fontName, int size) override;
  void RefreshAll() override;
  void RefreshDpiTable() override;
  void RefreshStatusParts() override;
  void RefreshLighting() override;

  // Language-dependent captions of every page.
  void RefreshTexts();
  ButtonPage& Buttons() { return buttons_; }
  SensitivityPage& Sensitivity() { return sensitivity_; }
  LightingPage& Lighting() { return lighting_; }
  skin::TSkin* PageSkin(Page page) const;

 private:
  MousePageContext context_;
  ButtonPage buttons_{context_};
  SensitivityPage sensitivity_{context_};
  LightingPage lighting_{context_};
};

}  // namespace mouse
