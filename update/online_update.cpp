/*
 * Runs the update check and the download procedure over two HTTP transfers. StartCheck loads the
 * folder page on the first transfer; ListingFinished keeps the newest installer, offers firmware
 * to the devices and, when the page lists release notes, loads them on the second transfer before
 * the offers are counted. DownloadProcedure waits on the pump for those transfers, then downloads
 * each ticked item on the first transfer, checks it against its signed manifest and flashes the
 * firmware or starts the installer. The busy, failed and succeeded flags are shared by the
 * handlers and the waits, and kind_ tells what the first transfer carries.
 */
#include "update/online_update.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "common/ascii_text.h"
#include "common/atomic_file.h"
#include "common/utf16.h"
#include "device/firmware/intel_hex.h"
#include "device/language_text.h"
#include "update/firmware_offer.h"
#include "update/installer_launch.h"
#include "update/listing_parser.h"
#include "update/manifest_checks.h"
#include "update/release_notes.h"
#include "update/staging_folder.h"
#include "update/update_texts.h"

namespace update {
namespace {

// Waits of the download procedure end with the transfer; the pump's end ends them too.
constexpr platform::Tick kNoLimitMs = 0x7FFFFFFF;

// An address with its escapes decoded and in lower case, so that two spellings of one address
// compare equal.
std::string Normalised(std::string_view url) {
  std::string out = ascii::PercentDecode(url).value_or(std::string(url));
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool SameAddress(std::string_view reported, std::string_view expected) {
  // Checks where a transfer actually ended, so a redirect to another address fails it.
  return Normalised(reported) == Normalised(expected);
}

bool IsManifestName(std::string_view name) {
  const std::string_view suffix = kSignatureSuffix;
  // At least one character must come before the suffix, which matches in any case.
  return name.size() > suffix.size() && ascii::EqualsIgnoringCase(name.substr(name.size() - suffix.size()), suffix);
}

}  // namespace

// Where the body of the running transfer goes: memory, or a temporary file in the target folder
// that becomes the file only once the transfer checked out.
struct OnlineUpdate::Body {
  // The most bytes the body may take, checked against the announced length and against the running
  // count.
  std::int64_t limit = 0;
  std::string memory;
  std::unique_ptr<AtomicFile> file;
  std::uint64_t size = 0;
  bool writeFailed = false;

  void Reset(std::int64_t newLimit) {
    limit = newLimit;
    memory.clear();
    file.reset();
    size = 0;
    writeFailed = false;
  }
};

OnlineUpdate::OnlineUpdate(platform::Pump& pump, platform::HttpClient& http,
                           device::MainWindowPort& window,
                           device::firmware::FirmwareUpdater& firmware, DeviceList devices,
                           UpdateSettings settings)
    : pump_(pump),
      window_(window),
      firmware_(firmware),
      devices_(std::move(devices)),
      settings_(std::move(settings)),
      first_(http.NewTransfer()),
      second_(http.NewTransfer()),
      firstBody_(std::make_unique<Body>()),
      notesBody_(std::make_unique<Body>()) {
  basePath_ = std::string(kFolderPath) + (settings_.beta ? kBetaFolder : "");
  // Starting from the running version, only installers above it become offers.
  newestVersion_ = settings_.ownVersion;
  launcher_ = [this](const std::vector<std::string>& command) {
    return InstallerLaunch(pump_).Run(command);
  };
}

OnlineUpdate::~OnlineUpdate() {
  // The timer callback and the transfer handlers capture this, so all three are stopped here.
  pump_.StopTimer(retryTimer_);
  first_->Stop();
  second_->Stop();
}

void OnlineUpdate::SetServer(const std::string& server, const std::optional<PublicKey>& key) {
  // An invalid server leaves the setting empty, and StartCheck then refuses to start.
  settings_.server = IsValidServer(server) ? server : std::string();
  settings_.publicKey = key;
}

std::string OnlineUpdate::ExpectedAddress(const std::string& fileName) const {
  return ServerOrigin(settings_.server) + basePath_ + ascii::PercentEncode(fileName);
}

// ---- The check ----

bool OnlineUpdate::CheckForUpdates() {
  // While the download procedure runs, a check would restart the first transfer under the file
  // download.
  if (transferRunning_) return false;
  return StartCheck();
}

bool OnlineUpdate::StartCheck() {
  // A listing or notes load still running, or no server, refuses the check; otherwise the notes,
  // listed files and last error are cleared first.
  if (listingBusy_ || notesBusy_ || settings_.server.empty()) return false;
  first_->Stop();
  notes_.clear();
  listedFiles_.clear();
  lastError_.clear();
  kind_ = Kind::Listing;
  listingBusy_ = true;
  failed_ = succeeded_ = false;
  firstBody_->Reset(kListingLimit);
  first_->Start(ExpectedAddress(""), BodyHandlers(*firstBody_, false));
  return true;
}

platform::HttpTransfer::Handlers OnlineUpdate::BodyHandlers(Body& body, bool progress) {
  platform::HttpTransfer::Handlers handlers;
  handlers.deadlineMs = TransferDeadlineMs(body.limit);
  // An announced length above the limit refuses the transfer before any data arrives.
  handlers.onHeaders = [&body](std::int64_t announced) { return announced <= body.limit; };
  handlers.onData = [&body](std::string_view data) {
    body.size += data.size();
    // The running count also stops a body that grows past the limit, whatever was announced.
    if (body.size > std::uint64_t(body.limit)) return false;
    if (body.file) {
      if (!body.file->Write({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}))
        body.writeFailed = true;
      return !body.writeFailed;
    }
    body.memory.append(data);
    return true;
  };
  if (progress)
    handlers.onProgress = [this](std::uint64_t received, std::int64_t total) {
      Progress(received, total);
    };
  // The body decides the finish: the notes body reports to NotesFinished, every other body to
  // FirstFinished.
  const bool notes = &body == notesBody_.get();
  handlers.onFinished = [this, notes](const platform::HttpOutcome& outcome) {
    if (notes)
      NotesFinished(outcome);
    else
      FirstFinished(outcome);
  };
  return handlers;
}

void OnlineUpdate::FirstFinished(const platform::HttpOutcome& outcome) {
  // The first transfer carries both the folder page and the downloads; kind_, set when it starts,
  // picks the handler.
  if (kind_ == Kind::File)
    FileFinished(outcome);
  else
    ListingFinished(outcome);
  FirstClosed();
}

void OnlineUpdate::ListingFinished(const platform::HttpOutcome& outcome) {
  const std::string page = std::move(firstBody_->memory);
  lastError_.clear();
  if (!outcome.ok)
    lastError_ = "no folder page from " + ExpectedAddress("") + ": " + outcome.error;
  else if (page.empty())
    lastError_ = "the folder page is empty";
  else if (!SameAddress(outcome.finalUrl, ExpectedAddress("")))
    lastError_ = "the folder page came from " + outcome.finalUrl;
  if (!lastError_.empty()) {
    failed_ = true;
    return;
  }
  // The page names its server by host name only; the port serves the requests alone.
  const std::string_view host = ServerHost(settings_.server);
  Listing listing = ParseListing(page, host);
  if (!listing.hostFound) {
    lastError_ = "the folder page's first line does not name " + std::string(host);
    failed_ = true;
    return;
  }
  listedFiles_ = std::move(listing.files);
  const std::string& pattern = settings_.demo ? kDemoInstallerPattern : kInstallerPattern;
  const std::vector<device::TClassDevice*> devices = devices_();
  bool notesRequested = false;
  // In page order, each entry is the release notes, a signed manifest, an installer the pattern
  // reads, or else a firmware name for the devices.
  for (const ListingEntry& entry : listedFiles_) {
    if (ascii::EqualsIgnoringCase(entry.name, kReleaseNotesFile)) {
      if (notesRequested) continue;
      notesRequested = true;
      kind_ = Kind::Notes;
      notesBusy_ = true;
      notesBody_->Reset(kNotesLimit);
      second_->Start(ExpectedAddress(kReleaseNotesFile), BodyHandlers(*notesBody_, false));
    } else if (IsManifestName(entry.name)) {
      // A file's signed manifest comes with its file; it is no offer of its own.
    } else if (auto version = ReadInstallerVersion(pattern, entry.name)) {
      // Only a version above the newest so far replaces it, so of two equal versions the first
      // listed stays.
      if (IsNewer(*version, newestVersion_)) {
        newestVersion_ = *version;
        newestInstaller_ = entry.name;
        newerInstaller_ = true;
      }
    } else {
      OfferFirmware(devices, entry.name);
    }
  }
  succeeded_ = true;
  if (!notesRequested) ReportCount();
}

void OnlineUpdate::NotesFinished(const platform::HttpOutcome& outcome) {
  notesBusy_ = false;
  // Notes count only when fetched from the expected address; otherwise the offers keep no notes.
  if (outcome.ok && SameAddress(outcome.finalUrl, ExpectedAddress(kReleaseNotesFile)))
    notes_ = ReleaseNoteLines(notesBody_->memory);
  notesBody_->memory.clear();
  // Counted also when the notes failed: the offers stand without their notes.
  ReportCount();
}

void OnlineUpdate::FileFinished(const platform::HttpOutcome& outcome) {
  Body& body = *firstBody_;
  // Good needs a successful transfer, no failed write, a positive announced length equal to the
  // bytes received, and the expected final address; a download whose length was not announced as
  // positive fails.
  bool good = outcome.ok && !body.writeFailed && outcome.announced > 0 &&
              body.size == std::uint64_t(outcome.announced) &&
              SameAddress(outcome.finalUrl, ExpectedAddress(currentFile_));
  if (body.file) {
    // A bad download is never committed.
    good = good && body.file->Commit();
    body.file.reset();  // discards the temporary file unless it was committed
  } else if (good) {
    downloaded_ = std::move(body.memory);
  }
  body.memory.clear();
  if (good)
    succeeded_ = true;
  else
    failed_ = true;
}

void OnlineUpdate::FirstClosed() {
  listingBusy_ = false;
  // A transfer that closed without success counts as failed.
  if (!succeeded_) failed_ = true;
  if (kind_ == Kind::File) return;
  pump_.StopTimer(retryTimer_);
  retryTimer_ = 0;
  // Retries go on while checks fail, the program is not ending and retries_ is above 0; any other
  // outcome sets retries_ to 0.
  if (failed_ && !pump_.Terminating() && retries_ > 0)
    retryTimer_ = pump_.StartTimer(kRetryIntervalMs, [this] { RetryTick(); }, false);
  else
    retries_ = 0;
}

void OnlineUpdate::RetryTick() {
  retryTimer_ = 0;
  // The count drops only when the check starts; a refused start keeps the count and arms no new
  // timer.
  if (retries_ > 0 && CheckForUpdates()) --retries_;
}

void OnlineUpdate::Progress(std::uint64_t received, std::int64_t total) {
  // When the program is ending the first transfer is stopped, its temporary file discarded and the
  // busy flag cleared, so the waits end.
  if (pump_.Terminating()) {
    first_->Stop();
    firstBody_->file.reset();
    failed_ = true;
    listingBusy_ = false;
    return;
  }
  // Only a download of the procedure moves the bar; the manifest fetch leaves it.
  if (kind_ != Kind::File || !transferRunning_ || fetchingManifest_) return;
  if (total <= 0 || std::uint64_t(total) < received) return;
  const std::uint64_t units = std::uint64_t(total) / kProgressUnit;
  // Both sizes are divided by kProgressUnit before multiplying by 100 to stay in range: 4 units
  // received of 10 give 4 * 100 / 10 = 40.
  window_.SetFirmwareProgress(units == 0 ? 0 : int(received / kProgressUnit * 100 / units));
}

void OnlineUpdate::ReportCount() {
  if (countSink_) countSink_(AvailableCount());
}

int OnlineUpdate::AvailableCount() const {
  int count = newerInstaller_ ? 1 : 0;
  for (device::TClassDevice* device : devices_())
    if (device && device->firmwareOffered) ++count;
  return count;
}

int OnlineUpdate::CountOfTickedUpdates() const {
  // Like AvailableCount, but without an unticked installer and without devices whose offer is
  // marked seen.
  int count = newerInstaller_ && !InstallerUnticked() ? 1 : 0;
  for (device::TClassDevice* device : devices_())
    if (device && device->firmwareOffered && !device->firmwareOfferSeen) ++count;
  return count;
}

std::u16string OnlineUpdate::ReleaseNoteFor(const std::string& fileName) const {
  return ReleaseNote(notes_, fileName, NoteLanguageCode(LanguageIndex()));
}

std::u16string OnlineUpdate::InstallerNote() const {
  // The note is looked up under the name rebuilt from newestVersion_ with the installer pattern.
  return ReleaseNoteFor(InstallerName(settings_.demo, newestVersion_));
}

// ---- The download procedure ----

bool OnlineUpdate::WaitForTransfers() {
  // Waits until both transfers are closed; the pump's end also ends the wait.
  pump_.WaitFor([this] { return !listingBusy_ && !notesBusy_; }, kNoLimitMs);
  return !failed_ && !pump_.Terminating();
}

void OnlineUpdate::AttachStatus() {
  const device::firmware::FirmwareProgressTarget target =
      view_ ? view_->ProgressTarget() : device::firmware::FirmwareProgressTarget{};
  window_.BindFirmwareProgress(target.skin, target.captionControl, target.progressControl);
}

void OnlineUpdate::Status(int entry) { window_.SetFirmwareCaption(UpdateText(entry)); }

void OnlineUpdate::CancelTransfer() {
  // Only a download of the procedure can be cancelled, and only while the first transfer is busy.
  if (!transferRunning_ || !listingBusy_) return;
  first_->Stop();
  firstBody_->file.reset();  // the temporary file goes
  firstBody_->memory.clear();
  lastError_ = "cancelled";
  failed_ = true;
  listingBusy_ = false;
}

bool OnlineUpdate::Download(const std::string& fileName, const std::filesystem::path& folder,
                            std::int64_t limit, device::TClassDevice* device) {
  kind_ = Kind::File;
  currentFile_ = fileName;
  currentDevice_ = device;
  listingBusy_ = true;
  failed_ = succeeded_ = false;
  firstBody_->Reset(limit);
  downloaded_.clear();
  // With a folder the body goes to a temporary file for folder/fileName; without one it collects
  // in memory and lands in downloaded_ when good.
  if (!folder.empty()) firstBody_->file = std::make_unique<AtomicFile>(folder / fileName);
  first_->Start(ExpectedAddress(fileName), BodyHandlers(*firstBody_, true));
  if (view_) view_->EnableCancel(true);
  // Blocks on the pump until the transfer ends; cancel is offered only during that wait.
  const bool ok = WaitForTransfers();
  if (view_) view_->EnableCancel(false);
  currentDevice_ = nullptr;
  return ok;
}

bool OnlineUpdate::DownloadProcedure(const std::filesystem::path& folder, bool downloadOnly) {
  // One procedure at a time; transferRunning_ also holds off CheckForUpdates until the end.
  if (transferRunning_) return false;
  transferRunning_ = true;
  if (view_) view_->ShowProgressPage(downloadOnly);
  AttachStatus();
  Status(language_entry::kConnecting);
  bool installerStarted = false;
  // A check already under way (a device arrived while the window was open) is as fresh as a new
  // one: the procedure waits for it and goes on with what it found.
  const bool checkRunning = listingBusy_ || notesBusy_;
  if (!(checkRunning || StartCheck()) || !WaitForTransfers()) {
    // A check that cannot start or fails ends the procedure before any download.
    Status(language_entry::kConnectionFailed);
  } else {
    std::filesystem::path saveFolder;
    if (downloadOnly) {
      saveFolder = folder.empty() ? settings_.downloadFolder : folder;
      std::error_code ec;
      std::filesystem::create_directories(saveFolder, ec);
      if (view_) view_->ShowFolder(saveFolder);
    }
    // The installer first, then each device in order.
    std::vector<device::TClassDevice*> items;
    // A null entry stands for the installer.
    if (newerInstaller_ && !InstallerUnticked()) items.push_back(nullptr);
    for (device::TClassDevice* device : devices_())
      if (device && device->firmwareOffered && !device->firmwareOfferSeen) items.push_back(device);

    std::filesystem::path installerFolder;
    std::filesystem::path installer;
    for (device::TClassDevice* device : items) {
      if (device && (!device->firmwareOffered || device->firmwareOfferSeen)) continue;
      const std::string name = device ? device->offeredFirmwareFile : newestInstaller_;
      if (view_) view_->ShowDownloadName(utf16::FromUtf8(name));
      Status(language_entry::kDataDownloading);
      window_.SetFirmwareProgressRange(0, 100, 0);
      std::filesystem::path target = saveFolder;
      // To install, the installer goes to a new staging folder, and an empty staging path fails
      // it; firmware to flash has no folder and collects in memory.
      if (!device && !downloadOnly) target = installerFolder = MakeStagingFolder();
      bool ok = (device || !target.empty()) &&
                Download(name, target, device ? kFirmwareLimit : kInstallerLimit, device);
      // Firmware is flashed, and a saved file called complete, only once its signed manifest
      // vouches for it; the installer is checked where it is started.
      if (ok && (downloadOnly || device)) ok = VerifyDownload(name, target, device);
      if (!ok) {
        Status(language_entry::kDataDownloadFailed);
        // The first failure ends the whole procedure; the remaining items are not tried.
        break;
      }
      Status(language_entry::kDataDownloadComplete);
      window_.FillFirmwareProgress();
      if (downloadOnly) continue;
      if (device) {
        if (view_) view_->ShowDownloadName(device::LanguageText(device->DisplayNameTextIndex()));
        device::firmware::FirmwareProgressTarget progress;
        if (view_) progress = view_->ProgressTarget();
        // Flashes from the lines VerifyDownload filled, which are cleared afterwards.
        firmware_.UpdateFirmware(*device, nullptr, true, view_ ? &progress : nullptr);
        device->firmwareFileLines.clear();
        AttachStatus();  // the firmware update cleared the binding
        continue;
      }
      installer = target / name;
      Status(language_entry::kStartInstaller);
      // The installer ends the loop, so no firmware follows it in the same run.
      break;
    }
    if (!installer.empty()) {
      const int result = StartInstaller(installer);
      // kAppEnding counts as started: the installer goes on while the program ends.
      installerStarted = result != InstallerLaunch::kFailed;
      Status(installerStarted ? language_entry::kSetupStarts : language_entry::kSetupFailed);
    }
    if (!installerFolder.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(installerFolder, ec);
    }
  }
  transferRunning_ = false;
  // A run that started no installer checks again to refresh the offers.
  if (!downloadOnly && !installerStarted) CheckForUpdates();
  if (view_) view_->EnableCloseAndBrowse();
  window_.BindFirmwareProgress(nullptr, "", "");
  return installerStarted;
}

std::optional<Manifest> OnlineUpdate::FetchManifest(const std::string& fileName) {
  // Without a key no manifest can be checked, so nothing downloaded is accepted.
  if (!settings_.publicKey) {
    lastError_ = "no update key: nothing downloaded can be trusted";
    return std::nullopt;
  }
  fetchingManifest_ = true;  // the progress bar stays with the file
  // The manifest goes to memory, limited by kSignatureLimit, and arrives in downloaded_.
  const bool fetched = Download(fileName + kSignatureSuffix, {}, kSignatureLimit, nullptr);
  fetchingManifest_ = false;
  if (!fetched) {
    lastError_ = "no signed manifest for \"" + fileName + "\"";
    return std::nullopt;
  }
  manifestText_ = std::move(downloaded_);
  std::optional<Manifest> manifest = ReadSignedManifest(manifestText_, *settings_.publicKey);
  if (!manifest) lastError_ = "the manifest of \"" + fileName + "\" is not signed by the update key";
  return manifest;
}

bool OnlineUpdate::VerifyDownload(const std::string& fileName, const std::filesystem::path& folder,
                                  device::TClassDevice* device) {
  const std::filesystem::path saved = folder.empty() ? std::filesystem::path() : folder / fileName;
  // The firmware bytes are taken out before the manifest fetch reuses downloaded_.
  const std::string firmware = std::move(downloaded_);
  std::optional<Manifest> manifest = FetchManifest(fileName);
  std::string refusal;
  if (manifest) {
    refusal = device ? FirmwareRefusal(*manifest, fileName, *device)
                     : InstallerRefusal(*manifest, fileName, settings_.ownVersion);
    // Memory downloads hash the bytes; saved ones read the file back.
    if (refusal.empty() && !(saved.empty() ? BytesMatchManifest(firmware, *manifest)
                                           : FileMatchesManifest(saved, *manifest)))
      refusal = "the file's size or SHA-256 differs from its signed manifest";
    if (!refusal.empty()) lastError_ = "\"" + fileName + "\" refused: " + refusal;
  }
  const bool good = manifest && refusal.empty();
  std::error_code ec;
  if (!saved.empty()) {
    // Saved files keep their manifest beside them, so they can be checked again later.
    if (good && !WriteFileAtomic(saved.string() + kSignatureSuffix, manifestText_)) {
      lastError_ = "the manifest cannot be saved beside \"" + fileName + "\"";
      std::filesystem::remove(saved, ec);
      return false;
    }
    if (!good) std::filesystem::remove(saved, ec);
  } else if (good) {
    // Only firmware arrives in memory here, so device is set; its lines are what UpdateFirmware
    // flashes.
    device->firmwareFileLines = device::firmware::SplitFirmwareLines(firmware);
  }
  return good;
}

int OnlineUpdate::StartInstaller(const std::filesystem::path& installer) {
  const std::string name = installer.filename().string();
  std::optional<Manifest> manifest = FetchManifest(name);
  // Checked again right before starting, with the file as it lies on disk.
  std::string refusal = manifest ? InstallerRefusal(*manifest, name, settings_.ownVersion) : "";
  if (manifest && refusal.empty() && !FileMatchesManifest(installer, *manifest))
    refusal = "the file's size or SHA-256 differs from its signed manifest";
  if (!refusal.empty()) lastError_ = "\"" + name + "\" refused: " + refusal;
  if (!manifest || !refusal.empty()) {
    std::error_code ec;
    std::filesystem::remove(installer, ec);
    return InstallerLaunch::kFailed;
  }
  const std::filesystem::path manifestFile = installer.string() + kSignatureSuffix;
  // The helper is handed this manifest file, written beside the installer.
  if (!WriteFileAtomic(manifestFile, manifestText_)) return InstallerLaunch::kFailed;
  // InstallerCommand chooses the direct or the helper command from the prefix's write access.
  return launcher_(InstallerCommand(installer, manifestFile, settings_.installPrefix,
                                    settings_.privilegedHelper));
}

}  // namespace update
