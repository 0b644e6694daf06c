#pragma once
// The headset's four pages built on their skins (the build's shipped set when there is one, else
// skins with every control the pages expect), against the reference driver running in this
// process.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "device/headset/headset_pages.h"
#include "device/language_text.h"
#include "skin/control_names.h"
#include "skin/expected_controls.h"
#include "skin/skin.h"
#include "tests/device/headset/headset_fixture.h"
#include "tests/support/named_skin.h"

class HeadsetPagesTest : public HeadsetFixture {
 protected:
  HeadsetPagesTest() {
    device::SetLanguageLookup([](int i) { return utf16::FromUtf8("T" + std::to_string(i)); });
    // The shipped skin set (with its pictures) when the build made it, else skins with every
    // control the pages expect.
    const std::filesystem::path res = sandbox.Root() / "res";
    const char* bin = std::getenv("ZENTAK_BIN_DIR");
    const std::filesystem::path shipped = bin ? std::filesystem::path(bin) / "skins" : "";
    namespace hs = skin_names::headset;
    shippedSkins = !shipped.empty() && std::filesystem::exists(shipped / hs::kAudioFile);
    if (shippedSkins) {
      std::filesystem::create_directory_symlink(shipped, res / "skins");
    } else {
      for (const char* file :
           {hs::kAudioFile, hs::kEqFile, hs::kVirtual7ch1File, hs::kLightingFile})
        test_skin::WriteSkin(res / "skins", file, skin::ExpectedControls(file));
    }
  }
  ~HeadsetPagesTest() override {
    if (headset) headset->ReleasePageSkins();
    device::SetLanguageLookup({});
  }

  void BuildPages() {
    Attach();
    pages = std::make_unique<headset::HeadsetPages>(*headset);
    headset->SetPages(pages.get());
    ASSERT_TRUE(headset->BuildPages(sandbox.Root() / "res" / "skins", window, 0, 40));
    headset->RefreshPages();
    log.clear();
  }
  // The window shows the headset's audio page on the screen.
  void ShowAudioPage() {
    window.visible = true;
    window.shown = headset.get();
    headset->ShowPage(headset::HeadsetPages::kAudioPage);
  }
  skin::TSkin& Page(headset::HeadsetPages::Page page) { return *pages->PageSkin(page); }
  // Waits `ms` on the event loop and counts the driver's requests meanwhile.
  std::size_t RequestsDuring(int ms) {
    log.clear();
    pump.WaitFor([] { return false; }, ms);
    return log.size();
  }

  bool shippedSkins = false;
  std::unique_ptr<headset::HeadsetPages> pages;
};

// Drags a slider's thumb to `position` and, unless `release` is false, lets go.
inline void SlideTo(skin::TSkin& skin, const std::string& name, int position, bool release = true) {
  skin::TSkinButton* b = skin.FindButton(name);
  ASSERT_TRUE(b) << name;
  const skin::Rect track = b->sliderTrack.rect;
  const bool vertical = b->sliderVertical;
  const int half = b->sliderHasThumb ? (vertical ? b->sliderThumb.rect.Height()
                                                 : b->sliderThumb.rect.Width()) / 2
                                     : 0;
  const int length = vertical ? track.Height() : track.Width();
  const int span = std::max(1, length - 2 * half);
  double share = double(position - b->sliderMinimum) / std::max(1, b->sliderMaximum - b->sliderMinimum);
  if (b->sliderReverse) share = 1 - share;
  const int along = half + int(std::lround(share * span));
  const int x = vertical ? (track.left + track.right) / 2 : track.left + along;
  const int y = vertical ? track.top + along : (track.top + track.bottom) / 2;
  const skin::Rect thumb = b->sliderThumb.rect;
  const int tx = (thumb.left + thumb.right) / 2, ty = (thumb.top + thumb.bottom) / 2;
  skin.MousePass(tx, ty, false, true);
  skin.MousePass(tx, ty, true, true);
  skin.MousePass(x, y, true, true);
  if (release) skin.MousePass(x, y, false, true);
}
