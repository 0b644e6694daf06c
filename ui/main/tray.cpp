#include "ui/main/tray.h"

#include <QMenu>

#include "device/language_text.h"
#include "skin/qt/qt_text_renderer.h"

namespace ui {

namespace mt = language_entry;

SystemTray::SystemTray(QWidget* owner, Commands commands)
    : commands_(std::move(commands)), menu_(new QMenu(owner)) {
  config_ = menu_->addAction(QString());
  menu_->addSeparator();
  checkUpdate_ = menu_->addAction(QString());
  menu_->addSeparator();
  exit_ = menu_->addAction(QString());
  QObject::connect(config_, &QAction::triggered, [this] {
    if (commands_.config) commands_.config();
  });
  QObject::connect(checkUpdate_, &QAction::triggered, [this] {
    if (commands_.checkUpdate) commands_.checkUpdate();
  });
  QObject::connect(exit_, &QAction::triggered, [this] {
    if (commands_.exit) commands_.exit();
  });
  ApplyRule();
}

SystemTray::~SystemTray() = default;

void SystemTray::CreateIcon() {
  icon_ = std::make_unique<TrayIcon>();
  icon_->onActivate = [this] {
    if (commands_.config) commands_.config();
  };
  icon_->LoadIcons();
  ApplyRule();
}

void SystemTray::ShowIcon(const std::string& tooltip) {
  if (icon_) icon_->Show(tooltip);
}

void SystemTray::ReleaseIcon() {
  if (icon_) icon_->Hide();
  icon_.reset();
}

void SystemTray::GiveMenu() {
  if (icon_) icon_->SetMenu(menu_);
}

void SystemTray::RefreshTexts() {
  config_->setText(skin::ToQString(device::LanguageText(mt::kConfig)));
  checkUpdate_->setText(skin::ToQString(device::LanguageText(mt::kCheckUpdates)));
  exit_->setText(skin::ToQString(device::LanguageText(mt::kExit)));
}

void SystemTray::SetStarted(bool started) {
  started_ = started;
  ApplyRule();
}

void SystemTray::SetBusy(bool busy) {
  busy_ = busy;
  ApplyRule();
}

void SystemTray::SetPlugged(bool plugged) {
  plugged_ = plugged;
  if (icon_) icon_->SetPlugged(plugged);
  ApplyRule();
}

// The items are disabled, not the menu: a disabled menu opened by an XEmbed tray's right click
// takes no pointer grab and closes again as the button is released, and a panel that draws the
// menu itself reads the items anyway. Open, it shows its items greyed.
void SystemTray::ApplyRule() {
  const bool usable = started_ && !busy_;
  config_->setEnabled(usable && plugged_);
  checkUpdate_->setEnabled(usable);
  exit_->setEnabled(usable);
  if (icon_) icon_->SetEnabled(usable);
}

}  // namespace ui
