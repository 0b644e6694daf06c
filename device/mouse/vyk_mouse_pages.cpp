/*
 * Builds and drives the mouse's three skinned pages: Build loads every profile, creates the button
 * and lighting controls, asks the main window for one page skin per page, then sets up each page
 * and the sensitivity sub-pages. The skins are kept in the mouse's pageSkins slots, and PageSkin
 * reads them back from there. All three pages share one MousePageContext that holds the mouse, the
 * button window and, once Build has run, the main window. The mouse calls the refresh methods
 * through MousePagesPort, and they pass each call on to the pages concerned.
 */
#include "device/mouse/vyk_mouse_pages.h"

#include "common/paths.h"
#include "common/utf16.h"
#include "skin/control_names.h"

namespace mouse {

// Decimal text as UTF-16, e.g. -12 gives "-12".
std::u16string NumberText(long value) { return utf16::FromUtf8(std::to_string(value)); }

VykMousePages::VykMousePages(TClassDeviceVykMouse& mouse, macro::ButtonFunctionWindow& buttonWindow)
    : context_{mouse, buttonWindow} {}

skin::TSkin* VykMousePages::PageSkin(Page page) const {
  const auto& slot = context_.mouse.pageSkins[page];
  // An empty slot, or one whose skin is missing, gives null, as it does before Build has filled
  // the slots.
  return slot ? slot->Skin() : nullptr;
}

bool VykMousePages::Build(const std::filesystem::path& skinDir, device::MainWindowPort& window,
                          int pageLeft, int pageTop) {
  namespace names = skin_names::mouse;
  context_.window = &window;
  // All profile files (-1) are loaded first, so the pages set up below show the stored profiles.
  context_.mouse.Profiles().LoadProfileFiles(-1);
  // Sub-pages from an earlier Build are released before new ones are built.
  sensitivity_.ReleaseSubPages();
  // The native controls and menus outlive the page skins.
  buttons_.CreateControls();
  lighting_.CreateControls();

  auto& slots = context_.mouse.pageSkins;
  const struct {
    Page page;
    const char* file;
    device::PageClickHandler onClick;
  } pages[] = {
      {kButtonPage, names::kButtonFile,
       [this](skin::TSkin& s, skin::TSkinButton& b) { buttons_.OnClick(s, b); }},
      {kSensitivityPage, names::kSensitivityFile,
       [this](skin::TSkin& s, skin::TSkinButton& b) { sensitivity_.OnClick(s, b); }},
      {kLightingPage, names::kLightingFile,
       [this](skin::TSkin& s, skin::TSkinButton& b) { lighting_.OnClick(s, b); }},
  };
  for (const auto& p : pages) {
    slots[p.page] = window.CreatePageSkin(skinDir, p.file, pageLeft, pageTop, p.onClick);
    // A missing page skin ends Build with false; skins created before it stay in their slots.
    if (!slots[p.page] || !slots[p.page]->Skin()) return false;
  }
  // Set-up runs only after all three skins exist, because it dereferences each PageSkin result.
  buttons_.SetUp(*PageSkin(kButtonPage), paths::ImageDir());
  sensitivity_.SetUp(*PageSkin(kSensitivityPage));
  lighting_.SetUp(*PageSkin(kLightingPage));
  return sensitivity_.BuildSubPages(skinDir, pageLeft, pageTop);
}

void VykMousePages::OnPageShown(int page) {
  // The sensitivity sub-pages are hidden whenever another page is shown.
  if (page != kSensitivityPage) sensitivity_.HideSubPages();
  switch (page) {
    case kButtonPage: buttons_.OnShown(); break;
    case kSensitivityPage: sensitivity_.ShowTab(-1); break;
    case kLightingPage: lighting_.OnShown(); break;
    default: break;
  }
}

void VykMousePages::SetFont(const std::u16string& fontName, int size) {
  sensitivity_.SetSubPagesFont(fontName, size);
}

void VykMousePages::RefreshTexts() {
  buttons_.RefreshTexts();
  sensitivity_.RefreshTexts();
  lighting_.RefreshTexts();
}

void VykMousePages::RefreshAll() {
  RefreshTexts();
  buttons_.Refresh();
  sensitivity_.Refresh();
  // RefreshStatusParts passes false here; the full refresh passes true.
  lighting_.Refresh(true);
  // Repainted last, after every page has taken its new values.
  context_.mouse.RepaintPageSkins();
}

void VykMousePages::RefreshDpiTable() { sensitivity_.RefreshDpi(); }

void VykMousePages::RefreshStatusParts() {
  sensitivity_.RefreshReportRate();
  sensitivity_.RefreshDpi();
  lighting_.Refresh(false);
}

void VykMousePages::RefreshLighting() { lighting_.Refresh(true); }

}  // namespace mouse
