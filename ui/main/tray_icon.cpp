/*
 * Wraps a QSystemTrayIcon that exists only when the desktop reports a tray; every method checks
 * for it, so on a desktop without one the calls only update the stored pictures and flags.
 * LoadIcons picks the pictures once, and SetPlugged later switches between them. The activation
 * handler connected in the constructor checks enabled_ and onActivate when a click arrives, so
 * both can be set after construction.
 */
#include "ui/main/tray_icon.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "common/paths.h"

namespace ui {
namespace {

// A file that is missing, or that Qt reads with no sizes, yields a null QIcon; callers use
// isNull() to choose what to fall back on.
QIcon LoadIcon(const char* name) {
  const QString file = QString::fromStdString(paths::ResourceFile(name).string());
  if (!QFile::exists(file)) return {};
  QIcon icon(file);
  return icon.availableSizes().isEmpty() ? QIcon() : icon;
}

// Without the installed icons the tray still needs a picture: a plain disc.
QIcon FallbackIcon() {
  // A transparent 32x32 canvas with a 28-pixel antialiased disc inset by 2 on each side and no
  // outline.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0xE0, 0x24, 0x2F));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(2, 2, 28, 28);
  return QIcon(pixmap);
}

}  // namespace

TrayIcon::TrayIcon() {
  // tray_ stays null here, so Available() is false and the methods below skip Qt.
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
  tray_ = std::make_unique<QSystemTrayIcon>();
  QObject::connect(tray_.get(), &QSystemTrayIcon::activated,
                   [this](QSystemTrayIcon::ActivationReason reason) {
                     // Context-menu and middle clicks do not count as activation.
                     const bool activation = reason == QSystemTrayIcon::DoubleClick ||
                                             reason == QSystemTrayIcon::Trigger;
                     if (activation && enabled_ && onActivate) onActivate();
                   });
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::LoadIcons() {
  unplugged_icon_ = LoadIcon("IconUnplug.ico");
  plugged_icon_ = LoadIcon("Icon.ico");
  // A missing "Icon.ico" leaves the application's icon unchanged.
  if (!plugged_icon_.isNull()) QApplication::setWindowIcon(plugged_icon_);
  // The disc is used only when "Icon.ico" is missing; a missing "IconUnplug.ico" alone still shows
  // the plugged picture.
  shown_ = !plugged_icon_.isNull() ? plugged_icon_ : FallbackIcon();
  if (tray_) tray_->setIcon(shown_);
}

void TrayIcon::Show(const std::string& tooltip) {
  if (!tray_) return;
  tray_->setToolTip(QString::fromStdString(tooltip));
  tray_->show();
}

void TrayIcon::Hide() {
  if (tray_) tray_->hide();
}

void TrayIcon::SetMenu(QMenu* menu) {
  if (tray_) tray_->setContextMenu(menu);
}

// The plugged picture when "Icon.ico" loaded, the unplugged one when that loaded; without
// "Icon.ico" the icon keeps what it shows.
void TrayIcon::SetPlugged(bool plugged) {
  plugged_ = plugged;
  if (plugged_icon_.isNull()) return;
  shown_ = !plugged && !unplugged_icon_.isNull() ? unplugged_icon_ : plugged_icon_;
  if (tray_) {
    tray_->setIcon(shown_);
    // Plugging in shows the icon again even if it was hidden; unplugging never hides it.
    if (plugged) tray_->show();
  }
}

void TrayIcon::SetEnabled(bool enabled) { enabled_ = enabled; }

}  // namespace ui
