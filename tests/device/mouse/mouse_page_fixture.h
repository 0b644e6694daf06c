#pragma once
// The mouse pages of a mouse device object on the emulated bus: the shipped skin set when the
// build carries it, else skins with every control the pages expect; texts "T<index>"; a page
// main window that records pop-ups and answers them as prepared; synthetic clicks by name.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "device/language_text.h"
#include "device/mouse/vyk_mouse_pages.h"
#include "skin/control_names.h"
#include "skin/expected_controls.h"
#include "tests/device/mouse/vyk_mouse_fixture.h"
#include "tests/support/named_skin.h"
#include "tests/support/page_main_window.h"

namespace mouse_test {

// The skin folder of the build, when the skin set was generated into it.
inline std::filesystem::path ShippedSkins() {
  const char* bin = std::getenv("ZENTAK_BIN_DIR");
  if (!bin) return {};
  const std::filesystem::path skins = std::filesystem::path(bin) / "skins";
  return std::filesystem::exists(skins / skin_names::mouse::kButtonFile) ? skins
                                                                         : std::filesystem::path();
}

// The shipped skins, or skins with every expected control written below `temp`.
inline std::filesystem::path PageSkinFolder(const TempDir& temp) {
  std::filesystem::path skinDir = ShippedSkins();
  if (!skinDir.empty()) return skinDir;
  skinDir = temp / "skins";
  namespace m = skin_names::mouse;
  for (const char* file : {m::kButtonFile, m::kSensitivityFile, m::kLightingFile, m::kDpiFile,
                           m::kPollingRateFile, m::kDoubleClickFile, m::kPointerSpeedFile,
                           m::kScrollSpeedFile})
    test_skin::WriteSkin(skinDir, file, skin::ExpectedControls(file));
  return skinDir;
}

// Drags the slider's thumb to where `position` lies and lets go (the page may then show the
// position its value gives).
inline void SlideTo(skin::TSkin& skin, const std::string& name, int position) {
  skin::TSkinButton* b = skin.FindButton(name);
  ASSERT_TRUE(b) << name;
  const skin::Rect track = b->sliderTrack.rect;
  const int half = b->sliderHasThumb ? b->sliderThumb.rect.Width() / 2 : 0;
  const int span = std::max(1, track.Width() - 2 * half);
  const double share =
      double(position - b->sliderMinimum) / std::max(1, b->sliderMaximum - b->sliderMinimum);
  const int x = track.left + half + int(std::lround(share * span));
  const int y = (track.top + track.bottom) / 2;
  const skin::Rect thumb = b->sliderThumb.rect;
  const int tx = (thumb.left + thumb.right) / 2, ty = (thumb.top + thumb.bottom) / 2;
  skin.MousePass(tx, ty, false, true);
  skin.MousePass(tx, ty, true, true);
  skin.MousePass(x, y, true, true);
  skin.MousePass(x, y, false, true);
}

// Texts "T<index>", so tests see which entry a caption took.
inline void UseIndexTexts() {
  device::SetLanguageLookup([](int index) { return utf16::FromUtf8("T" + std::to_string(index)); });
}

class MousePagesTest : public VykMouseTest {
 protected:
  MousePagesTest() { UseIndexTexts(); }
  ~MousePagesTest() override {
    if (device) device->ReleasePageSkins();
    device::SetLanguageLookup({});
  }

  // The pages on an attached mouse (unless a device exists already), built and filled.
  void BuildPages() {
    if (!device) Attach();
    pages = std::make_unique<mouse::VykMousePages>(*device, buttonWindow);
    device->SetPages(pages.get());
    ASSERT_TRUE(device->BuildPages(skinDir, pageWindow, 0, 40));
    device->RefreshPages();
  }

  mouse::MouseProfile& Profile() { return device->Profiles().Current(); }
  skin::TSkin& ButtonSkin() { return *pages->PageSkin(mouse::VykMousePages::kButtonPage); }
  skin::TSkin& SensitivityPageSkin() {
    return *pages->PageSkin(mouse::VykMousePages::kSensitivityPage);
  }
  skin::TSkin& LightingSkin() { return *pages->PageSkin(mouse::VykMousePages::kLightingPage); }
  skin::TSkin& SubPage(mouse::SensitivityPage::Tab tab) {
    return *pages->Sensitivity().SubPage(tab);
  }

  void ClickOn(skin::TSkin& skin, const std::string& name) {
    ASSERT_TRUE(skin.FindButton(name)) << name;
    test_skin::Click(skin, name);
  }
  void SlideTo(skin::TSkin& skin, const std::string& name, int position) {
    mouse_test::SlideTo(skin, name, position);
  }
  std::filesystem::path skinDir = PageSkinFolder(temp);
  page_test::PageMainWindow pageWindow{pump};
  macro::CancellingButtonFunctionWindow buttonWindow;
  std::unique_ptr<mouse::VykMousePages> pages;
};

}  // namespace mouse_test
