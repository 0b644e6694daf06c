/*
 * Connects the main window to its device pages. New page skins are created on the window and
 * registered in one shared PageArea. The host then walks that area's page list to set each skin's
 * sight or clear its hover. It also walks the window's child widgets to hide native controls.
 */
#include "ui/main/page_host.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QWidget>

#include "skin/qt/colour_field.h"
#include "skin/qt/skin_view.h"

namespace ui {

PageHost::PageHost(QWidget& window, platform::Pump& pump)
    : window_(window), pump_(pump), controls_(&window) {}

std::unique_ptr<device::PageSkin> PageHost::CreatePageSkin(const std::filesystem::path& skinDir,
                                                           const std::string& skinFile, int left,
                                                           int top,
                                                           device::PageClickHandler onClick) {
  // The shared area goes into the page. The page adds itself to the area when constructed and
  // removes itself when destroyed, so Pages() holds only live pages.
  return CreateQtPageSkin(&window_, skinDir, skinFile, left, top, std::move(onClick), &pump_,
                          area_);
}

void PageHost::HideNativeControls() {
  for (QWidget* w : window_.findChildren<QWidget*>()) {
    // Only the window's own controls: a pop-up parented to it (the profile manager, the update
    // window) keeps its edits while a device comes or goes.
    if (w->window() != &window_) continue;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractItemView*>(w) ||
        qobject_cast<QAbstractSpinBox*>(w) || dynamic_cast<skin::ColourField*>(w) ||
        dynamic_cast<skin::ColourTrackBar*>(w))
      w->hide();
  }
}

void PageHost::SetInSight(bool windowShown) {
  using Sight = skin::TSkin::Sight;
  for (QtPageSkin* page : area_->Pages()) {
    skin::SkinView* view = page->View();
    // A page without a skin has no sight or hover to set, so it is skipped.
    if (!page->Skin()) continue;
    if (!windowShown)
      page->Skin()->SetSight(Sight::kOutOfSight);
    else
      page->Skin()->SetSight(view && view->isVisibleTo(&window_) ? Sight::kInSight
                                                                 : Sight::kCovered);
  }
}

void PageHost::ResetHover() {
  for (QtPageSkin* page : area_->Pages())
    if (page->Skin()) page->Skin()->ResetHover();
}

}  // namespace ui
