/*
 * Owns the language, profile and device QMenus, children of the window, and the button-assignment
 * menu, all in the skinned style. The Fill methods rebuild item lists tagged with integers, and
 * the Refresh methods rename existing items by matching tags. PopupAt places a menu at a skin
 * control, runs it modally or through a test chooser, and hands the chosen item's tag to a
 * callback. open_ is true only while that run lasts.
 */
#include "ui/main/main_menus.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "common/utf16.h"
#include "device/device_manager.h"
#include "device/language_text.h"
#include "skin/qt/qt_text_renderer.h"
#include "skin/qt/skin_view.h"
#include "skin/skin.h"
#include "ui/main/button_assignment_menu.h"
#include "ui/main/profile_files.h"
#include "ui/main/skin_menu.h"

namespace ui {

MainMenus::MainMenus(QWidget& window)
    : window_(window),
      language_(new QMenu(&window)),
      profile_(new QMenu(&window)),
      device_(new QMenu(&window)),
      buttons_(std::make_unique<ButtonAssignmentMenu>(&window)) {
  // Styled once here; PopupAt styles again before each show.
  for (QMenu* menu : {profile_, device_, language_}) StyleSkinMenu(menu);
}

MainMenus::~MainMenus() = default;

void MainMenus::PopupAt(QMenu* menu, skin::TSkin& skin, std::string_view control, bool toRight,
                        const std::function<void(int tag)>& onChoose) {
  skin::TSkinButton* b = skin.FindButton(control);
  if (!menu || !b) return;
  // Controls that fit their caption are measured by skinRect, all others by their main picture's
  // rect.
  const skin::Rect r = b->fitToCaption ? b->skinRect : b->main.rect;
  // To the right the menu opens just past the control's right edge, level with its top; otherwise
  // it opens at its bottom, one pixel in from the left.
  const QPoint local = toRight ? QPoint(r.right + 1, r.top) : QPoint(r.left + 1, r.bottom);
  auto* host = dynamic_cast<skin::SkinViewHost*>(&skin.Host());
  // The point is local to the skin's view when the host has one; otherwise it is mapped from the
  // window.
  QWidget* view = host && host->View() ? static_cast<QWidget*>(host->View()) : &window_;
  const QPoint at = view->mapToGlobal(local);
  StyleSkinMenu(menu);
  // The menu is at least as wide as the control, less the allowance.
  SetSkinMenuMinWidth(menu, r.Width() - kMenuWidthAllowance);

  skin.ResetHover();
  open_ = true;
  // The QPointer reads null if the chosen action is deleted during the modal loop.
  QPointer<QAction> chosen = chooser_ ? chooser_(menu, at) : menu->exec(at);
  open_ = false;
  const int tag = ActionTag(chosen);
  // Only a tag of zero or more is handed on.
  if (tag >= 0 && onChoose) onChoose(tag);
}

void MainMenus::FillLanguages(const std::vector<LanguagePort::MenuItem>& items) {
  language_->clear();
  for (const LanguagePort::MenuItem& item : items)
    AddTaggedItem(language_, skin::ToQString(item.caption), item.code);
}

void MainMenus::RefreshLanguages(const std::vector<LanguagePort::MenuItem>& items) {
  // Items are matched to languages by code, so the order of the two lists does not matter.
  for (QAction* action : language_->actions())
    for (const LanguagePort::MenuItem& item : items)
      if (item.code == ActionTag(action)) action->setText(skin::ToQString(item.caption));
}

void MainMenus::FillProfiles() {
  profile_->clear();
  // Items start blank; RefreshProfiles gives them their names.
  for (int i = 0; i < device::kProfileCount; ++i) AddTaggedItem(profile_, QString(), i);
}

std::u16string MainMenus::RefreshProfiles(device::TClassDevice& device) {
  const QList<QAction*> items = profile_->actions();
  for (QAction* item : items) {
    const int tag = ActionTag(item);
    if (tag >= 0 && tag < device::kProfileCount)
      item->setText(skin::ToQString(ProfileName(device, tag)));
  }
  QAction* current = nullptr;
  for (QAction* item : items)
    if (ActionTag(item) == device.currentProfile) current = item;
  profile_->setDefaultAction(current);
  return ProfileName(device, device.currentProfile);
}

void MainMenus::FillDevices(device::DeviceManager& devices) {
  device_->clear();
  for (int i = 0; i < devices.DeviceCount(); ++i) {
    device::TClassDevice* dev = devices.DeviceAt(i);
    // Absent devices are skipped, but each tag keeps the list index i, so a chosen tag maps
    // straight back to DeviceAt(i).
    if (!devices.IsDevicePresent(dev, true)) continue;
    std::u16string caption = device::LanguageText(dev->DisplayNameTextIndex());
    if (caption.empty() && dev->IsUsable()) caption = dev->productName;
    // Fallbacks in order are language text, then the product name of a usable device, then a
    // 1-based number: index 2 gives "Device...3".
    if (caption.empty()) caption = u"Device..." + utf16::FromUtf8(std::to_string(i + 1));
    AddTaggedItem(device_, skin::ToQString(caption), i);
  }
}

}  // namespace ui
