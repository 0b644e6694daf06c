#pragma once
// The profile manager: the skinned modal window in which the user names the device's five
// profiles, binds each to a program, applies the result, and imports or exports a profile. It
// works on a copy of the caller's record; the device changes only through the host, on OK,
// "Profile Apply" and "Import".
#include <filesystem>
#include <memory>

#include "platform/pump.h"
#include "profile/profile_manager_record.h"
#include "skin/geometry.h"
#include "skin/qt/skinned_dialog.h"

class QFileInfo;
class QLabel;
class QLineEdit;

namespace skin {
class TSkin;
struct TSkinButton;
}  // namespace skin

namespace profile {

// What the profile manager asks of the main window while it runs.
class ProfileManagerHost {
 public:
  virtual ~ProfileManagerHost() = default;
  // Names and bound programs into the device's profiles, the main window refreshed, the selected
  // profile current.
  virtual void ApplyProfileRecord(const ProfileManagerRecord& record) = 0;
  // The main window's profile import into, and export of, profile `index`.
  virtual void ImportProfile(int index) = 0;
  virtual void ExportProfile(int index) = 0;
  // The record as the device holds it now.
  virtual ProfileManagerRecord DeviceRecord() = 0;
  // The program watcher rests while the window runs.
  virtual void SetWatcherActive(bool active, bool remember) = 0;
};

// What the program dialog lists: folders to walk through, executable files, and ".exe" files
// (Windows programs for Wine, which rarely carry the executable bit).
bool IsProgramFile(const QFileInfo& file);

class ProfileManagerWindow : public skin::SkinnedDialog {
  Q_OBJECT
 public:
  ProfileManagerWindow(QWidget* parent, platform::Pump& pump);
  ~ProfileManagerWindow() override;

  // Runs modally on the skin "skin_profile_manager.ini" of `skinFolder`, placed centred on
  // `where` (or where the window manager puts it when empty). On OK the record is updated.
  // 1 for OK, 2 for cancel or when the skin cannot be loaded.
  int Run(const std::filesystem::path& skinFolder, ProfileManagerRecord& record,
          const skin::Rect& where, ProfileManagerHost& host);

  // While it runs (tests drive it through these).
  skin::TSkin* Skin() const { return skin_.get(); }
  QLineEdit* NameEdit() const { return nameEdit_; }
  QLineEdit* PathEdit() const { return pathEdit_; }
  const ProfileManagerRecord& State() const { return state_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void SetTexts();
  void OnClick(skin::TSkin& skin, skin::TSkinButton& button);
  void ShowProfile(int index);
  void StoreName();
  void StorePath();
  void RestoreName();
  void RestorePath();
  void Browse();
  void Import();
  // A click in the window outside the edits: left stores, right restores each edit not clicked.
  void ClickOutsideEdits(QObject* target, bool left);

  QLineEdit* nameEdit_;
  QLineEdit* pathEdit_;
  QLabel* sessionNotice_;
  std::unique_ptr<skin::TSkin> skin_;
  ProfileManagerRecord state_{};
  ProfileManagerHost* host_ = nullptr;
};

}  // namespace profile
