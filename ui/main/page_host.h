#pragma once
// The page area of the main window, below the function-page bar. The current device's page
// skins live here, each on its own image control, with the run-time controls (edits, colour
// groups, menus, timers) the pages create on the window. A hidden window lets the pages'
// pictures go; shown, the page in sight takes its pictures back as it paints.
#include <filesystem>
#include <memory>
#include <string>

#include "device/page_skin.h"
#include "platform/pump.h"
#include "ui/main/qt_page_skin.h"
#include "ui/main/runtime_control_factory.h"

class QWidget;

namespace ui {

class PageHost {
 public:
  PageHost(QWidget& window, platform::Pump& pump);

  // A page skin at (left, top) of the window; nothing when the skin cannot load.
  std::unique_ptr<device::PageSkin> CreatePageSkin(const std::filesystem::path& skinDir,
                                                   const std::string& skinFile, int left, int top,
                                                   device::PageClickHandler onClick);
  // Hides every edit, list and colour control of the window; the pages show theirs again when
  // one needs them.
  void HideNativeControls();
  // Window hidden: every page out of sight. Shown: the pages in view in sight, the others
  // covered (they keep only their composites).
  void SetInSight(bool windowShown);
  void ResetHover();

  PageArea& Area() { return *area_; }
  const PageArea& Area() const { return *area_; }
  RuntimeControlFactory& Controls() { return controls_; }

 private:
  QWidget& window_;
  platform::Pump& pump_;
  std::shared_ptr<PageArea> area_ = std::make_shared<PageArea>();
  RuntimeControlFactory controls_;
};

}  // namespace ui
