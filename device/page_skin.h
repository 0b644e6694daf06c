#pragma once
// A device page as the device base class sees it: something it owns, brings up, repaints and
// restyles. The main window implements it around a TSkin in its page area, so the device
// framework does not depend on Qt; the device classes that build pages reach their TSkin through
// Skin().
#include <functional>
#include <string>

namespace skin {
class TSkin;
struct TSkinButton;
}  // namespace skin

namespace device {

// A click on a page skin's control.
using PageClickHandler = std::function<void(skin::TSkin& skin, skin::TSkinButton& button)>;

class PageSkin {
 public:
  virtual ~PageSkin() = default;
  virtual skin::TSkin* Skin() = 0;
  // Makes the page the visible one in the main window's page area (over the pages shown).
  virtual void BringUp() = 0;
  virtual void Repaint() = 0;
  virtual void SetFont(const std::u16string& fontName, int size) = 0;
  // Takes the page out of sight (a sub-page that another replaces).
  virtual void Hide() {}
  virtual void SetClickHandler(PageClickHandler onClick) {}
};

}  // namespace device
