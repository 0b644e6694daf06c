#pragma once
// The button-assignment menu, built from the mouse's action catalogue: the sub-menus and items
// in catalogue order, captions from the language tables, the catalogue's hidden items left
// invisible, and the four items the current device decides (smart key, light effect, macro
// group switch, DPI shift).
#include <QMenu>
#include <QPointer>
#include <string_view>

namespace device {
class TClassDevice;
}

namespace ui {

class ButtonAssignmentMenu {
 public:
  explicit ButtonAssignmentMenu(QWidget* parent);
  ~ButtonAssignmentMenu();

  QMenu* Menu() const { return menu_; }
  void RefreshTexts();
  // Shows or hides the device-dependent items for `device` (all hidden for none).
  void ApplyDevice(const device::TClassDevice* device);
  // The catalogue name of the item whose tag was chosen ("" for none).
  static std::string_view ItemName(int tag);
  // The action of an item by its catalogue name (tests).
  QAction* Item(std::string_view name) const;

 private:
  QPointer<QMenu> menu_;
};

}  // namespace ui
