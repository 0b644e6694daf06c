#pragma once
// A device page as the device base class sees it: something it owns, brings up, repaints and
// restyles. The skin engine's adapter implements it around a TSkin, so the device framework does
// not depend on the skin library; the device classes that build pages reach their TSkin through
// Skin().
#include <string>

class TSkin;

namespace device {

class PageSkin {
 public:
  virtual ~PageSkin() = default;
  virtual TSkin* Skin() = 0;
  // Makes the page the visible one in the main window's page area.
  virtual void BringUp() = 0;
  virtual void Repaint() = 0;
  virtual void SetFont(const std::u16string& fontName, int size) = 0;
};

}  // namespace device
