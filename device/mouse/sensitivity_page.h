#pragma once
// The sensitivity page: five tabs, each bringing up its sub-page skin at the page's "Page Posi":
// the six DPI levels, the report rate, the double-click time, the pointer speed and the scroll
// speed. DPI and report-rate changes are previewed on the mouse at once; the desktop settings
// follow when the profile is written.
#include <array>
#include <filesystem>
#include <memory>

#include "device/mouse/mouse_page_context.h"
#include "device/page_skin.h"
#include "skin/skin.h"

namespace mouse {

class SensitivityPage {
 public:
  enum Tab { kDpiTab, kReportRateTab, kDoubleClickTab, kPointerTab, kScrollTab, kTabCount };

  explicit SensitivityPage(MousePageContext& context) : context_(context) {}

  void SetUp(skin::TSkin& skin);
  // Creates the five sub-page skins at "Page Posi" of the page, whose image is at (left, top).
  bool BuildSubPages(const std::filesystem::path& skinDir, int pageLeft, int pageTop);
  void ReleaseSubPages();
  void OnClick(skin::TSkin& skin, skin::TSkinButton& button);
  void OnSubPageClick(Tab tab, skin::TSkin& skin, skin::TSkinButton& button);

  // Checks the tab and brings its sub-page up; -1 for the tab chosen last.
  void ShowTab(int tab);
  void HideSubPages();
  void SetSubPagesFont(const std::u16string& fontName, int size);
  void RefreshTexts();
  void Refresh();
  void RefreshDpi();
  void RefreshReportRate();

  int RememberedTab() const { return tab_; }
  skin::TSkin* SubPage(Tab tab) const;

 private:
  void OnDpiClick(const std::string& name, skin::TSkinButton& button);
  void ChooseDpiColour(int level);

  MousePageContext& context_;
  skin::TSkin* skin_ = nullptr;
  std::array<std::unique_ptr<device::PageSkin>, kTabCount> subPages_;
  int tab_ = kDpiTab;
};

}  // namespace mouse
