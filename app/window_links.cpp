/*
 * Implements the out-of-line parts of the main window's links. These cover the filtered language
 * menu and its font, the colour chooser on the current device, and the profile manager. Each link
 * forwards to the objects it was given. The exception is ProfileManagerLink, which creates its
 * window on the first Open and reuses it afterwards.
 */
#include "app/window_links.h"

#include "common/paths.h"

namespace app {

std::vector<ui::LanguagePort::MenuItem> LanguageLink::MenuItems() const {
  std::vector<MenuItem> items;
  // Disabled entries are dropped, so positions in the result need not match positions in the
  // tables.
  for (const language::LanguageMenuItem& item : tables_.MenuItems())
    if (item.enabled) items.push_back({item.caption, item.tag});
  return items;
}

void LanguageLink::ApplyFont(bool shuttingDown) {
  // When the tables choose no font, neither the main window nor the message box changes.
  if (std::optional<language::InterfaceFont> font = tables_.ApplyLanguageFont(shuttingDown)) {
    window_.ApplyInterfaceFont(font->family, font->charset);
    messageBox_.SetInterfaceFont(font->family, font->charset);
  }
}

ColourLink::ColourLink(QWidget* mainWindow, device::DeviceManager& devices, platform::Pump& pump)
    : devices_(devices), window_(mainWindow, pump, paths::SkinsDir()) {}

bool ColourLink::ChooseColor(skin::Colour& colour, std::uint8_t* option, std::uint32_t target) {
  // The current device is passed as it is, even when none is current. Target and option are
  // reordered into the order ChooseColour takes.
  return profile::ChooseColour(window_, devices_.CurrentDevice(), colour, target, option);
}

ProfileManagerLink::ProfileManagerLink(ui::TForm1& mainWindow, device::DeviceManager& devices,
                                       platform::Pump& pump)
    : mainWindow_(mainWindow), devices_(devices), pump_(pump) {}

ProfileManagerLink::~ProfileManagerLink() = default;

void ProfileManagerLink::Open(int left, int top, int width, int height) {
  device::TClassDevice* device = devices_.CurrentDevice();
  // With no current device, nothing opens and no window is created.
  if (!device) return;
  // Created once, on the first Open, with the main window as parent.
  if (!window_) window_ = std::make_unique<profile::ProfileManagerWindow>(&mainWindow_, pump_);
  // The link passes itself as the file dialogs, so the manager's import and export go back to the
  // main window.
  profile::OpenProfileManager(*window_, paths::SkinsDir(), *device, mainWindow_, *this,
                              skin::Rect::FromSize(left, top, width, height));
}

bool ProfileManagerLink::IsShowing() const { return window_ && window_->isVisible(); }

void ProfileManagerLink::Close() {
  if (window_ && window_->isVisible()) window_->close();
}

void ProfileManagerLink::ImportProfileDialog(int profileIndex) {
  mainWindow_.ImportProfileDialog(profileIndex);
}

void ProfileManagerLink::ExportProfileDialog(int profileIndex) {
  mainWindow_.ExportProfileDialog(profileIndex);
}

}  // namespace app
