#pragma once
// The online update: one check reads the server folder's page for a newer installer and for
// firmware newer than the attached devices run, and fetches the release notes; the download
// procedure then brings what the user ticked and flashes it, starts the installer, or only saves
// it into a folder. Two HTTP transfers run on the UI thread (the first for the page or a file,
// the second for the notes); their busy flags serialise them, and every wait goes through the
// pump, so the window stays responsive. The state lives for the whole run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/class_device.h"
#include "device/firmware/firmware_updater.h"
#include "device/main_window_port.h"
#include "platform/http/http_client.h"
#include "platform/pump.h"
#include "update/listing_parser.h"
#include "update/signed_manifest.h"
#include "update/update_names.h"
#include "update/update_settings.h"

class AtomicFile;

namespace update {

// What the update window shows while the download procedure runs.
class DownloadView {
 public:
  virtual ~DownloadView() = default;
  virtual void ShowProgressPage(bool downloadOnly) = 0;
  // The download folder in the window's file field.
  virtual void ShowFolder(const std::filesystem::path& folder) = 0;
  // The file or device being handled ("Caption Download FileName").
  virtual void ShowDownloadName(const std::u16string& name) = 0;
  virtual void EnableCloseAndBrowse() = 0;
  // While a file is transferred "Close" cancels it; never while firmware is flashed.
  virtual void EnableCancel(bool enabled) {}
  // Where status and progress show ("Caption State", "ProgressBar" of the progress page).
  virtual device::firmware::FirmwareProgressTarget ProgressTarget() = 0;
};

class OnlineUpdate {
 public:
  using DeviceList = std::function<std::vector<device::TClassDevice*>()>;
  // Runs the verified installer's command; InstallerLaunch by default.
  using Launcher = std::function<int(const std::vector<std::string>& command)>;

  OnlineUpdate(platform::Pump& pump, platform::HttpClient& http, device::MainWindowPort& window,
               device::firmware::FirmwareUpdater& firmware, DeviceList devices,
               UpdateSettings settings);
  ~OnlineUpdate();
  OnlineUpdate(const OnlineUpdate&) = delete;
  OnlineUpdate& operator=(const OnlineUpdate&) = delete;

  // Told the number of available updates after each completed check.
  void SetUpdateCountSink(std::function<void(int count)> sink) { countSink_ = std::move(sink); }
  void SetView(DownloadView* view) { view_ = view; }
  void SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
  // The language index whose release notes are shown (0 English by default).
  void SetLanguageIndex(std::function<int()> index) { languageIndex_ = std::move(index); }
  int LanguageIndex() const { return languageIndex_ ? languageIndex_() : 0; }
  // Points the update at another server and key (the emulated server of "Simulate").
  void SetServer(const std::string& server, const std::optional<PublicKey>& key);

  bool ServerConfigured() const { return !settings_.server.empty(); }
  const UpdateSettings& Settings() const { return settings_; }

  // Starts a check; false when one is running, a download procedure runs or no server is set.
  bool CheckForUpdates();
  bool NewerInstallerAvailable() const { return newerInstaller_; }
  const std::string& NewestInstaller() const { return newestInstaller_; }
  const InstallerVersion& NewestVersion() const { return newestVersion_; }
  // 1 for a newer installer plus 1 per device with an offered firmware.
  int AvailableCount() const;
  // Rows that are offered and ticked.
  int CountOfTickedUpdates() const;
  // A copy installed from the Debian package never takes the installer: apt updates it.
  bool InstallerUnticked() const { return installerUnticked_ || settings_.packageManaged; }
  void SetInstallerUnticked(bool unticked) { installerUnticked_ = unticked; }

  // The note of the newest installer, or of a device's offered firmware.
  std::u16string InstallerNote() const;
  std::u16string ReleaseNoteFor(const std::string& fileName) const;

  // Downloads what is offered and ticked: into `folder` (the default download folder when
  // empty) with `downloadOnly`, else firmware is flashed and the installer started. True when
  // an installer was started.
  bool DownloadProcedure(const std::filesystem::path& folder, bool downloadOnly);
  // Stops the transfer of a running download procedure, which then ends as a failed download
  // ("Data download failed!"), leaving no partial file. Nothing while no transfer runs.
  void CancelTransfer();

  // The files of the last folder page that was read, and why the last check failed.
  const std::vector<ListingEntry>& ListedFiles() const { return listedFiles_; }
  const std::string& LastError() const { return lastError_; }

  bool ListingBusy() const { return listingBusy_; }
  bool NotesBusy() const { return notesBusy_; }
  bool TransferRunning() const { return transferRunning_; }
  bool Failed() const { return failed_; }
  bool Succeeded() const { return succeeded_; }
  int RetriesLeft() const { return retries_; }
  // The address a file is requested from and must be answered from ("" for the listing).
  std::string ExpectedAddress(const std::string& fileName) const;

 private:
  enum class Kind { File = 0, Listing = 1, Notes = 2 };
  struct Body;

  bool StartCheck();
  platform::HttpTransfer::Handlers BodyHandlers(Body& body, bool progress);
  void FirstFinished(const platform::HttpOutcome& outcome);
  void ListingFinished(const platform::HttpOutcome& outcome);
  void FileFinished(const platform::HttpOutcome& outcome);
  void NotesFinished(const platform::HttpOutcome& outcome);
  void FirstClosed();
  void RetryTick();
  void Progress(std::uint64_t received, std::int64_t total);
  void ReportCount();
  bool WaitForTransfers();

  // One file of the download procedure: into `folder`, or into memory when it is empty.
  bool Download(const std::string& fileName, const std::filesystem::path& folder,
                std::int64_t limit, device::TClassDevice* device);
  // The signed manifest of `fileName` from the server, verified with the update key.
  std::optional<Manifest> FetchManifest(const std::string& fileName);
  // Checks a downloaded file (saved in `folder`, or in memory when it is empty) against its
  // manifest: a saved file that fails is removed, one that passes gets its manifest beside it;
  // firmware in memory that passes becomes the device's firmware lines.
  bool VerifyDownload(const std::string& fileName, const std::filesystem::path& folder,
                      device::TClassDevice* device);
  int StartInstaller(const std::filesystem::path& installer);
  void AttachStatus();
  void Status(int entry);

  platform::Pump& pump_;
  device::MainWindowPort& window_;
  device::firmware::FirmwareUpdater& firmware_;
  DeviceList devices_;
  UpdateSettings settings_;
  std::string basePath_;  // folder path, with the beta folder in beta mode
  std::unique_ptr<platform::HttpTransfer> first_;
  std::unique_ptr<platform::HttpTransfer> second_;
  std::function<void(int)> countSink_;
  DownloadView* view_ = nullptr;
  Launcher launcher_;
  std::function<int()> languageIndex_;

  bool listingBusy_ = false;
  bool notesBusy_ = false;
  bool transferRunning_ = false;
  bool failed_ = false;
  bool succeeded_ = false;
  Kind kind_ = Kind::File;
  std::string currentFile_;
  device::TClassDevice* currentDevice_ = nullptr;
  InstallerVersion newestVersion_{};
  std::string newestInstaller_;
  bool newerInstaller_ = false;
  bool installerUnticked_ = true;
  std::vector<std::string> notes_;
  std::vector<ListingEntry> listedFiles_;
  std::string lastError_;
  std::string downloaded_;    // the last file transferred into memory
  std::string manifestText_;  // the last manifest fetched
  bool fetchingManifest_ = false;
  std::unique_ptr<Body> firstBody_;
  std::unique_ptr<Body> notesBody_;
  platform::Pump::TimerId retryTimer_ = 0;
  int retries_ = kRetryCount;
};

}  // namespace update
