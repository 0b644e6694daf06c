/*
 * Builds a QMenu tree from mouse::ButtonCatalogue, tagging each item with its catalogue index and
 * naming each action after its entry. Captions and device-dependent visibility are later set by
 * finding actions through that name.
 */
#include "ui/main/button_assignment_menu.h"

#include <map>

#include "device/class_device.h"
#include "device/language_text.h"
#include "device/mouse/button_catalogue.h"
#include "skin/qt/qt_text_renderer.h"
#include "ui/main/skin_menu.h"

namespace ui {
namespace {

// The catalogue index of an entry is the item's tag and its action's object name its name.
QString NameOf(const mouse::CatalogueEntry& e) {
  return QString::fromLatin1(e.name.data(), qsizetype(e.name.size()));
}

}  // namespace

ButtonAssignmentMenu::ButtonAssignmentMenu(QWidget* parent) : menu_(new QMenu(parent)) {
  const auto catalogue = mouse::ButtonCatalogue();
  std::map<int, QMenu*> subMenus;
  for (int i = 0; i < int(catalogue.size()); ++i) {
    const mouse::CatalogueEntry& e = catalogue[std::size_t(i)];
    // A parent must come earlier in the catalogue. An entry whose parent has no sub-menu yet goes
    // to the top level.
    QMenu* into = e.parent >= 0 && subMenus.count(e.parent) ? subMenus[e.parent] : menu_.data();
    QAction* action;
    if (e.isSubMenu) {
      // Captions start empty and are filled in by RefreshTexts at the end of the constructor.
      QMenu* sub = into->addMenu(QString());
      subMenus[i] = sub;
      action = sub->menuAction();
    } else {
      action = AddTaggedItem(into, QString(), i);
    }
    action->setObjectName(NameOf(e));
    action->setVisible(!e.hidden);
  }
  StyleSkinMenu(menu_);
  RefreshTexts();
}

// The QPointer is null when the parent has already destroyed the menu, and deleting null does
// nothing.
ButtonAssignmentMenu::~ButtonAssignmentMenu() { delete menu_.data(); }

QAction* ButtonAssignmentMenu::Item(std::string_view name) const {
  if (!menu_) return nullptr;
  // findChild searches recursively, so actions inside sub-menus are found too.
  return menu_->findChild<QAction*>(QString::fromLatin1(name.data(), qsizetype(name.size())));
}

void ButtonAssignmentMenu::RefreshTexts() {
  for (const mouse::CatalogueEntry& e : mouse::ButtonCatalogue())
    if (QAction* action = Item(e.name))
      action->setText(skin::ToQString(device::LanguageText(e.languageEntry)));
}

void ButtonAssignmentMenu::ApplyDevice(const device::TClassDevice* device) {
  for (const mouse::CatalogueEntry& e : mouse::ButtonCatalogue()) {
    // Entries without a switch keep the visibility set at construction.
    if (e.shownBy == mouse::MenuSwitch::kNone) continue;
    bool shown = false;
    // Without a device, every switched entry is hidden.
    if (device) switch (e.shownBy) {
        case mouse::MenuSwitch::kSmartKey: shown = device->HasSmartKeyMenu(); break;
        case mouse::MenuSwitch::kLightEffect: shown = device->HasLightEffectMenu(); break;
        case mouse::MenuSwitch::kMacroGroup: shown = device->HasMacroGroupMenu(); break;
        case mouse::MenuSwitch::kDpiShift: shown = device->HasDpiShiftMenu(); break;
        case mouse::MenuSwitch::kNone: break;
      }
    if (QAction* action = Item(e.name)) action->setVisible(shown);
  }
}

std::string_view ButtonAssignmentMenu::ItemName(int tag) {
  const auto catalogue = mouse::ButtonCatalogue();
  if (tag < 0 || tag >= int(catalogue.size())) return {};
  return catalogue[std::size_t(tag)].name;
}

}  // namespace ui
