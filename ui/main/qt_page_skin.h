#pragma once
// A device page in the main window's page area: a skin with its own image control on the main
// window. The page area knows every page alive, so that showing a function page can first take
// all of them out of sight.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

#include "device/page_skin.h"
#include "skin/qt/skin_view.h"

namespace ui {

class PageArea;

class QtPageSkin : public device::PageSkin {
 public:
  QtPageSkin(std::unique_ptr<skin::TSkin> skin, std::shared_ptr<device::PageClickHandler> onClick,
             std::shared_ptr<PageArea> area);
  ~QtPageSkin() override;

  skin::TSkin* Skin() override { return skin_.get(); }
  void BringUp() override;
  void Repaint() override;
  void SetFont(const std::u16string& fontName, int charset) override;
  void Hide() override;
  void SetClickHandler(device::PageClickHandler onClick) override;

  skin::SkinView* View() const;
  bool IsShown() const;

 private:
  bool WindowShown() const;  // the window of the page area is on the screen

  std::unique_ptr<skin::TSkin> skin_;
  std::shared_ptr<device::PageClickHandler> onClick_;
  std::shared_ptr<PageArea> area_;
};

class PageArea {
 public:
  void Add(QtPageSkin* page) { pages_.push_back(page); }
  void Remove(QtPageSkin* page);
  void HideAll();
  const std::vector<QtPageSkin*>& Pages() const { return pages_; }

  // Between the two, every page brought up is remembered; EndRound(true) then hides every other
  // page.
  void BeginRound() { broughtUp_.clear(), inRound_ = true; }
  void EndRound(bool hideOthers);
  void BroughtUp(QtPageSkin* page);

 private:
  std::vector<QtPageSkin*> pages_;
  std::vector<QtPageSkin*> broughtUp_;
  bool inRound_ = false;
};

// Creates a page skin on `window` with its image at (left, top); nothing when the skin cannot
// load.
std::unique_ptr<device::PageSkin> CreateQtPageSkin(QWidget* window,
                                                   const std::filesystem::path& skinDir,
                                                   const std::string& skinFile, int left, int top,
                                                   device::PageClickHandler onClick,
                                                   platform::Pump* pump,
                                                   std::shared_ptr<PageArea> area);

}  // namespace ui
