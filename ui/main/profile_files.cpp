/*
 * Runs the main window's profile and firmware file dialogs and passes the chosen path on to the
 * device. Export, Import and ChooseFirmwareFile all go through Choose. Choose asks the test
 * chooser when one is set and shows a Qt dialog otherwise. It then waits for the mouse button to
 * be released and, when saving, adds the default extension. Each caller keeps its own last folder,
 * updated whenever a file was chosen, even a file that is then refused as the device's own.
 */
#include "ui/main/profile_files.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QWidget>

#include "common/utf16.h"
#include "device/class_device.h"

namespace ui {

namespace {

constexpr std::size_t kProfileNameChars = 21;  // 20 characters and the terminating zero

// "description|mask" as a Qt file filter.
QString QtFilter(const std::string& filter) {
  // Example: "Profiles|*.prf" becomes "Profiles (*.prf)". Text without a bar is used whole as the
  // filter.
  const std::size_t bar = filter.find('|');
  if (bar == std::string::npos) return QString::fromStdString(filter);
  return QString::fromStdString(filter.substr(0, bar) + " (" + filter.substr(bar + 1) + ")");
}

std::string FolderOf(const std::string& file) {
  return std::filesystem::path(file).parent_path().string();
}

std::string ProfileFilter(const device::TClassDevice& device) {
  return device.ProfileFileTitle() + "|*" + device.ProfileFileExtension();
}

}  // namespace

std::u16string ProfileName(device::TClassDevice& device, int index) {
  device::ProfileRecordRef ref = device.ProfileRecord(index);
  // The name field is kProfileNameChars two-byte units, that is 42 bytes. A shorter record gives
  // an empty name instead of a read past its end.
  if (ref.record.size() < kProfileNameChars * 2) return {};
  return utf16::ReadField(ref.record.data(), kProfileNameChars);
}

ProfileFiles::ProfileFiles(QWidget& window, platform::Pump& pump, OwnFileTest isOwnFile)
    : window_(window), pump_(pump), isOwnFile_(std::move(isOwnFile)) {}

void ProfileFiles::SetStartFolder(const std::string& folder) {
  openFolder_ = folder;
  saveFolder_ = folder;
  firmwareFolder_ = folder;
}

bool ProfileFiles::Export(device::TClassDevice& device, int profileIndex) {
  const std::string proposed = utf16::ToUtf8(ProfileName(device, profileIndex));
  // Until a save sets saveFolder_, Export starts in the open folder. The profile's stored name is
  // proposed as the file name.
  const std::string file = Choose(true, saveFolder_.empty() ? openFolder_ : saveFolder_,
                                  ProfileFilter(device), device.ProfileFileExtension(), proposed);
  if (file.empty()) return false;
  // The folder is remembered before the own-file test, so a refused file still moves the next
  // dialog to its folder.
  saveFolder_ = FolderOf(file);
  if (isOwnFile_(file)) return false;
  return device.TransferProfile(false, profileIndex, file);
}

bool ProfileFiles::Import(device::TClassDevice& device, int profileIndex) {
  const std::string file =
      Choose(false, openFolder_, ProfileFilter(device), device.ProfileFileExtension(), "");
  if (file.empty()) return false;
  openFolder_ = FolderOf(file);
  if (isOwnFile_(file)) return false;
  return device.TransferProfile(true, profileIndex, file);
}

std::string ProfileFiles::ChooseFirmwareFile(const std::string& filter,
                                             const std::string& defaultExtension) {
  const std::string file = Choose(false, firmwareFolder_, filter, defaultExtension, "");
  if (!file.empty()) firmwareFolder_ = FolderOf(file);
  return file;
}

std::string ProfileFiles::Choose(bool save, const std::string& folder, const std::string& filter,
                                 const std::string& defaultExtension, const std::string& proposed) {
  std::string file;
  if (chooser_) {
    file = chooser_(save, folder, filter, proposed);
  } else {
    // With a proposed name the dialog opens on that file inside the folder. For example, folder
    // "/data" and name "Live" give "/data/Live".
    const QString start =
        QString::fromStdString((std::filesystem::path(folder) / proposed).string());
    const QString qfilter = QtFilter(filter);
    QString chosen;
    if (save) {
      QFileDialog dialog(&window_, QString(), start, qfilter);
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      if (!defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(defaultExtension).remove(0, 1));
      if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chosen = dialog.selectedFiles().first();
    } else {
      chosen = QFileDialog::getOpenFileName(&window_, QString(), start, qfilter);
    }
    file = chosen.toStdString();
  }
  // This runs after the test chooser as well as the real dialogs, and after a cancelled dialog
  // too.
  WaitForButtonRelease();
  // Only a saved name with no extension gets one: "Live" becomes "Live.prf", while "Live.txt" is
  // kept. A file chosen to open is returned unchanged.
  if (save && !file.empty() && std::filesystem::path(file).extension().empty())
    file += defaultExtension;
  return file;
}

// A dialog that closed on a double click leaves the button down over the window: the release
// must not reach a skin as a click.
void ProfileFiles::WaitForButtonRelease() {
  pump_.WaitFor(
      [this] {
        // The wait stops once the window is no longer visible or the left button is up.
        // kButtonWaitMs is passed as the wait's limit.
        return !window_.isVisible() || !(QGuiApplication::mouseButtons() & Qt::LeftButton);
      },
      kButtonWaitMs);
}

}  // namespace ui
