/*
 * Implements a main-window page as a skin together with the Qt view it draws into, plus the
 * PageArea that lists every live page. Each page registers with the shared area when constructed
 * and unregisters when destroyed. BringUp reports the page to the area, so in a round between
 * BeginRound and EndRound(true) every page not brought up gets hidden. A page's sight follows its
 * window: in sight when brought up in a shown window, covered when hidden in a shown window, and
 * out of sight whenever the window is hidden.
 */
#include "ui/main/qt_page_skin.h"

#include <algorithm>

#include "common/utf16.h"

namespace ui {

using Sight = skin::TSkin::Sight;

QtPageSkin::QtPageSkin(std::unique_ptr<skin::TSkin> skin,
                       std::shared_ptr<device::PageClickHandler> onClick,
                       std::shared_ptr<PageArea> area)
    : skin_(std::move(skin)), onClick_(std::move(onClick)), area_(std::move(area)) {
  if (area_) area_->Add(this);
}

QtPageSkin::~QtPageSkin() {
  if (area_) area_->Remove(this);
}

skin::SkinView* QtPageSkin::View() const {
  // The view exists only when the skin's host is a SkinViewHost. Otherwise, or without a skin,
  // View gives null and the page counts as not shown.
  auto* host = skin_ ? dynamic_cast<skin::SkinViewHost*>(&skin_->Host()) : nullptr;
  return host ? host->View() : nullptr;
}

bool QtPageSkin::WindowShown() const {
  skin::SkinView* view = View();
  return view && view->window()->isVisible();
}

bool QtPageSkin::IsShown() const {
  skin::SkinView* view = View();
  return view && view->isVisible();
}

void QtPageSkin::BringUp() {
  // The page is reported before it is shown, so an open round counts it even when it has no view.
  if (area_) area_->BroughtUp(this);
  skin::SkinView* view = View();
  // A page brought up while the window is hidden stays out of sight until the window shows.
  if (skin_) skin_->SetSight(WindowShown() ? Sight::kInSight : Sight::kOutOfSight);
  if (view) {
    view->show();
    view->raise();
  }
}

void QtPageSkin::Repaint() {
  if (skin_) skin_->Flush(true);
}

void QtPageSkin::SetFont(const std::u16string& fontName, int charset) {
  if (skin_) skin_->SetSkinFont(utf16::ToUtf8(fontName), charset, true);
}

void QtPageSkin::Hide() {
  if (skin_) {
    // Hover is cleared before the page leaves sight, so a hidden page keeps no highlighted button.
    skin_->ResetHover();
    skin_->SetSight(WindowShown() ? Sight::kCovered : Sight::kOutOfSight);
  }
  if (skin::SkinView* view = View()) view->hide();
}

// The handler object is shared with the skin's click lambda. Assigning into it redirects later
// clicks without recreating the skin.
void QtPageSkin::SetClickHandler(device::PageClickHandler onClick) { *onClick_ = std::move(onClick); }

void PageArea::Remove(QtPageSkin* page) {
  // The page is removed from both lists, so a page destroyed mid-round is neither hidden nor
  // compared at EndRound.
  pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
  broughtUp_.erase(std::remove(broughtUp_.begin(), broughtUp_.end(), page), broughtUp_.end());
}

void PageArea::BroughtUp(QtPageSkin* page) {
  // Outside a round nothing is recorded.
  if (inRound_) broughtUp_.push_back(page);
}

void PageArea::EndRound(bool hideOthers) {
  inRound_ = false;
  if (hideOthers)
    for (QtPageSkin* page : pages_)
      if (std::find(broughtUp_.begin(), broughtUp_.end(), page) == broughtUp_.end()) page->Hide();
  broughtUp_.clear();
}

void PageArea::HideAll() {
  for (QtPageSkin* page : pages_) page->Hide();
}

std::unique_ptr<device::PageSkin> CreateQtPageSkin(QWidget* window,
                                                   const std::filesystem::path& skinDir,
                                                   const std::string& skinFile, int left, int top,
                                                   device::PageClickHandler onClick,
                                                   platform::Pump* pump,
                                                   std::shared_ptr<PageArea> area) {
  // The handler can be given later: the skin calls whatever the page holds at the time.
  auto handler = std::make_shared<device::PageClickHandler>(std::move(onClick));
  auto skin = skin::CreateSkin(
      skinDir, skinFile, window, nullptr,
      [handler](skin::TSkin& s, skin::TSkinButton& b) {
        // An empty handler ignores the click.
        if (*handler) (*handler)(s, b);
      },
      left, top, pump, nullptr, true);
  if (!skin) return nullptr;
  // A new page waits out of sight until its device shows it.
  auto page = std::make_unique<QtPageSkin>(std::move(skin), handler, std::move(area));
  page->Hide();
  return page;
}

}  // namespace ui
