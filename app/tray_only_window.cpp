#include "app/tray_only_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QVBoxLayout>
#include <cstdio>

#include "app/program_names.h"
#include "common/paths.h"

namespace app {

// Closing it hides it to the tray, as the main window does; the program goes on.
class TrayOnlyWindow::Placeholder : public QWidget {
 public:
  // Holds a reference to actions_.closeWindow rather than a copy, so a later SetActions still
  // reaches the close button; this works because the TrayOnlyWindow owns the placeholder through
  // window_.
  explicit Placeholder(std::function<void()>& onClose) : onClose_(onClose) {
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(kApplicationTitle, this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(480, 320);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    // Ignoring the event stops Qt from closing the widget, so the callback alone decides what
    // happens; with no callback the window stays open.
    event->ignore();
    if (onClose_) onClose_();
  }

 private:
  std::function<void()>& onClose_;
};

TrayOnlyWindow::TrayOnlyWindow() = default;
TrayOnlyWindow::~TrayOnlyWindow() = default;

// Prefers the installed Icon.ico or IconUnplug.ico. A file that exists but loads as a null icon
// falls through to the drawn disc.
QIcon TrayOnlyWindow::TrayIcon(bool plugged) const {
  const char* name = plugged ? "Icon.ico" : "IconUnplug.ico";
  const QString file = QString::fromStdString(paths::ResourceFile(name).string());
  if (QFile::exists(file)) {
    QIcon icon(file);
    if (!icon.isNull()) return icon;
  }
  // Without the installed icons: a plain disc, lit while a device is present.
  QPixmap pixmap(32, 32);
  // The transparent fill leaves a 2-pixel margin around the 28-pixel disc drawn at offset 2 in the
  // 32-pixel square.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(plugged ? QColor(220, 30, 30) : QColor(110, 110, 110));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(2, 2, 28, 28);
  return QIcon(pixmap);
}

void TrayOnlyWindow::PrepareConstruction() {
  window_ = std::make_unique<Placeholder>(actions_.closeWindow);
  window_->setWindowTitle(QString());
  // Without a tray, tray_ stays null, and every later tray call checks for that before using it.
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    tray_ = std::make_unique<QSystemTrayIcon>(TrayIcon(false));
    // Stays hidden until ShowTrayIcon shows it.
    tray_->setVisible(false);
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                       if (reason == QSystemTrayIcon::DoubleClick && actions_.show)
                         actions_.show();
                     });
  }
}

void TrayOnlyWindow::ShowTrayIcon(const std::string& tooltip) {
  // The display name is set even when there is no tray icon to show.
  QApplication::setApplicationDisplayName(kApplicationTitle);
  if (!tray_) return;
  tray_->setToolTip(QString::fromStdString(tooltip));
  tray_->show();
}

// True only once PrepareConstruction has created the placeholder; after ReleaseTrayIcons it is
// false again.
bool TrayOnlyWindow::BuildMainWindow() { return window_ != nullptr; }

void TrayOnlyWindow::CompleteConstruction(const std::string& caption) {
  window_->setWindowTitle(QString::fromStdString(caption));
}

void TrayOnlyWindow::GiveTrayMenu() {
  menu_ = std::make_unique<QMenu>();
  QObject::connect(menu_->addAction("Show"), &QAction::triggered, [this] {
    if (actions_.show) actions_.show();
  });
  menu_->addSeparator();
  QObject::connect(menu_->addAction("Exit"), &QAction::triggered, [this] {
    if (actions_.exit) actions_.exit();
  });
  if (tray_) tray_->setContextMenu(menu_.get());
}

void TrayOnlyWindow::SetTrayState(int state) {
  // A negative state asks the devices instead: it becomes 1 when AnyDevicePresent(true) holds and
  // 0 otherwise, including when no DeviceManager is set. Only 1 counts as plugged, so 2 would be
  // treated as unplugged.
  if (state < 0) state = devices_ && devices_->AnyDevicePresent(true) ? 1 : 0;
  plugged_ = state == 1;
  if (tray_) tray_->setIcon(TrayIcon(plugged_));
  if (!plugged_) HideToTray();
}

// What showing the main window does for the devices: each reloads its state and the current one
// is selected again (or the next present one), then every device gets its tick report.
void TrayOnlyWindow::ShowMainWindow(bool show, bool refresh) {
  // Does nothing without a window, without a DeviceManager, or while device handling is disabled.
  if (!window_ || !devices_ || !devices_->DeviceHandlingEnabled()) return;
  const bool wasShown = window_->isVisible();
  // A window that is already visible stays shown even when show is false.
  bool target = show || wasShown;
  // With no device present, the window is left as it is and no tick reports go out.
  if (!devices_->AnyDevicePresent(false)) return;
  // Devices reload only on refresh or when the window was hidden. For example, show=true and
  // refresh=false with a visible window skips straight to raising it.
  if (refresh || !wasShown) {
    if (!target) window_->hide();
    for (int i = 0; i < devices_->DeviceCount(); ++i) devices_->DeviceAt(i)->Reload(target);
    // If the current device cannot be selected again, the next device is selected and the window
    // is not shown in this call.
    if (!devices_->SelectDevice(devices_->CurrentDeviceIndex(), true, true)) {
      devices_->SelectNextDevice();
      target = false;
    }
  }
  if (target) {
    window_->show();
    window_->raise();
    window_->activateWindow();
  }
  devices_->SendTickReports(-1);
}

void TrayOnlyWindow::CloseMainWindow() { HideToTray(); }

bool TrayOnlyWindow::IsMainWindowInForeground() const {
  // Counts as foreground only when the window is both visible and the active window.
  return window_ && window_->isVisible() && window_->isActiveWindow();
}

void TrayOnlyWindow::HideToTray() {
  if (window_) window_->hide();
}

void TrayOnlyWindow::ShowStartupFailure(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  // With no screen to show it on, the line above is all there is; a modal box would never end.
  if (QGuiApplication::platformName() == "offscreen") return;
  QMessageBox::critical(nullptr, kApplicationTitle, QString::fromStdString(text));
}

// The icon is hidden before it is destroyed, and the placeholder is destroyed last.
void TrayOnlyWindow::ReleaseTrayIcons() {
  if (tray_) tray_->hide();
  tray_.reset();
  menu_.reset();
  window_.reset();
}

}  // namespace app
