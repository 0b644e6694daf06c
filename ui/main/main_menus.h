#pragma once
// The menus the main window pops up at its skins' controls (language, profile, device, button
// assignment), drawn in the skinned style and opened below a control or to its right. While one
// is open, code running in its modal loop can ask IsOpen.
#include <QPoint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/pop_up_ports.h"

class QAction;
class QMenu;
class QWidget;

namespace skin {
class TSkin;
}
namespace device {
class DeviceManager;
class TClassDevice;
}  // namespace device

namespace ui {

class ButtonAssignmentMenu;

class MainMenus {
 public:
  // The Qt menu each pop-up opens; tests choose from it instead of the user.
  using Chooser = std::function<QAction*(QMenu* menu, QPoint at)>;

  // The menus are children of `window`.
  explicit MainMenus(QWidget& window);
  ~MainMenus();

  void SetChooser(Chooser chooser) { chooser_ = std::move(chooser); }
  // Pops `menu` up at `control` of `skin` and hands the chosen item's tag on.
  void PopupAt(QMenu* menu, skin::TSkin& skin, std::string_view control, bool toRight,
               const std::function<void(int tag)>& onChoose);
  bool IsOpen() const { return open_; }

  // One item per language table, tagged with its code; RefreshLanguages renames them.
  void FillLanguages(const std::vector<LanguagePort::MenuItem>& items);
  void RefreshLanguages(const std::vector<LanguagePort::MenuItem>& items);
  // One item per profile; RefreshProfiles names them from the device's records and makes the
  // current one the default, returning its name.
  void FillProfiles();
  std::u16string RefreshProfiles(device::TClassDevice& device);
  // The present devices, tagged with their index in the list.
  void FillDevices(device::DeviceManager& devices);

  QMenu* Language() const { return language_; }
  QMenu* Profile() const { return profile_; }
  QMenu* Device() const { return device_; }
  ButtonAssignmentMenu& Buttons() const { return *buttons_; }

 private:
  QWidget& window_;
  Chooser chooser_;
  bool open_ = false;
  QMenu* language_ = nullptr;
  QMenu* profile_ = nullptr;
  QMenu* device_ = nullptr;
  std::unique_ptr<ButtonAssignmentMenu> buttons_;
};

}  // namespace ui
