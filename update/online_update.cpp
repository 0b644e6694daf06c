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
#include "update/release_notes.h"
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
  return Normalised(reported) == Normalised(expected);
}

// A private folder for the installer: nobody else can swap the file between its check and its
// start.
std::filesystem::path MakePrivateTempFolder() {
  std::error_code ec;
  std::string pattern =
      (std::filesystem::temp_directory_path(ec) / "zentak-update-XXXXXX").string();
  if (ec) pattern = "/tmp/zentak-update-XXXXXX";
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

// Where the body of the running transfer goes: memory, or a temporary file in the target folder
// that becomes the file only once the transfer checked out.
struct OnlineUpdate::Body {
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
  newestVersion_ = settings_.ownVersion;
  launcher_ = [this](const std::vector<std::string>& command) {
    return InstallerLaunch(pump_).Run(command);
  };
}

OnlineUpdate::~OnlineUpdate() {
  pump_.StopTimer(retryTimer_);
  first_->Stop();
  second_->Stop();
}

void OnlineUpdate::SetServer(const std::string& server, const std::optional<PublicKey>& key) {
  settings_.server = IsValidServer(server) ? server : std::string();
  settings_.publicKey = key;
}

std::string OnlineUpdate::ExpectedAddress(const std::string& fileName) const {
  return "http://" + settings_.server + basePath_ + ascii::PercentEncode(fileName);
}

// ---- The check ----

bool OnlineUpdate::CheckForUpdates() {
  if (transferRunning_) return false;
  return StartCheck();
}

bool OnlineUpdate::StartCheck() {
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
  handlers.onHeaders = [&body](std::int64_t announced) { return announced <= body.limit; };
  handlers.onData = [&body](std::string_view data) {
    body.size += data.size();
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
  for (const ListingEntry& entry : listedFiles_) {
    if (ascii::EqualsIgnoringCase(entry.name, kReleaseNotesFile)) {
      if (notesRequested) continue;
      notesRequested = true;
      kind_ = Kind::Notes;
      notesBusy_ = true;
      notesBody_->Reset(kNotesLimit);
      second_->Start(ExpectedAddress(kReleaseNotesFile), BodyHandlers(*notesBody_, false));
    } else if (auto version = ReadInstallerVersion(pattern, entry.name)) {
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
  if (outcome.ok && SameAddress(outcome.finalUrl, ExpectedAddress(kReleaseNotesFile)))
    notes_ = ReleaseNoteLines(notesBody_->memory);
  notesBody_->memory.clear();
  // Counted also when the notes failed: the offers stand without their notes.
  ReportCount();
}

void OnlineUpdate::FileFinished(const platform::HttpOutcome& outcome) {
  Body& body = *firstBody_;
  bool good = outcome.ok && !body.writeFailed && outcome.announced > 0 &&
              body.size == std::uint64_t(outcome.announced) &&
              SameAddress(outcome.finalUrl, ExpectedAddress(currentFile_));
  if (body.file) {
    good = good && body.file->Commit();
    body.file.reset();  // discards the temporary file unless it was committed
  } else if (good && currentDevice_) {
    currentDevice_->firmwareFileLines = device::firmware::SplitFirmwareLines(body.memory);
  }
  body.memory.clear();
  if (good)
    succeeded_ = true;
  else
    failed_ = true;
}

void OnlineUpdate::FirstClosed() {
  listingBusy_ = false;
  if (!succeeded_) failed_ = true;
  if (kind_ == Kind::File) return;
  pump_.StopTimer(retryTimer_);
  retryTimer_ = 0;
  if (failed_ && !pump_.Terminating() && retries_ > 0)
    retryTimer_ = pump_.StartTimer(kRetryIntervalMs, [this] { RetryTick(); }, false);
  else
    retries_ = 0;
}

void OnlineUpdate::RetryTick() {
  retryTimer_ = 0;
  if (retries_ > 0 && CheckForUpdates()) --retries_;
}

void OnlineUpdate::Progress(std::uint64_t received, std::int64_t total) {
  if (pump_.Terminating()) {
    first_->Stop();
    firstBody_->file.reset();
    failed_ = true;
    listingBusy_ = false;
    return;
  }
  if (kind_ != Kind::File || !transferRunning_) return;
  if (total <= 0 || std::uint64_t(total) < received) return;
  const std::uint64_t units = std::uint64_t(total) / kProgressUnit;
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
  int count = newerInstaller_ && !installerUnticked_ ? 1 : 0;
  for (device::TClassDevice* device : devices_())
    if (device && device->firmwareOffered && !device->firmwareOfferSeen) ++count;
  return count;
}

std::u16string OnlineUpdate::ReleaseNoteFor(const std::string& fileName) const {
  return ReleaseNote(notes_, fileName, NoteLanguageCode(LanguageIndex()));
}

std::u16string OnlineUpdate::InstallerNote() const {
  return ReleaseNoteFor(InstallerName(settings_.demo, newestVersion_));
}

// ---- The download procedure ----

bool OnlineUpdate::WaitForTransfers() {
  pump_.WaitFor([this] { return !listingBusy_ && !notesBusy_; }, kNoLimitMs);
  return !failed_ && !pump_.Terminating();
}

void OnlineUpdate::AttachStatus() {
  const device::firmware::FirmwareProgressTarget target =
      view_ ? view_->ProgressTarget() : device::firmware::FirmwareProgressTarget{};
  window_.BindFirmwareProgress(target.skin, target.captionControl, target.progressControl);
}

void OnlineUpdate::Status(int entry) { window_.SetFirmwareCaption(UpdateText(entry)); }

bool OnlineUpdate::Download(const std::string& fileName, const std::filesystem::path& folder,
                            std::int64_t limit, device::TClassDevice* device) {
  kind_ = Kind::File;
  currentFile_ = fileName;
  currentDevice_ = device;
  listingBusy_ = true;
  failed_ = succeeded_ = false;
  firstBody_->Reset(limit);
  if (!folder.empty()) firstBody_->file = std::make_unique<AtomicFile>(folder / fileName);
  first_->Start(ExpectedAddress(fileName), BodyHandlers(*firstBody_, true));
  const bool ok = WaitForTransfers();
  currentDevice_ = nullptr;
  return ok;
}

bool OnlineUpdate::DownloadProcedure(const std::filesystem::path& folder, bool downloadOnly) {
  if (transferRunning_) return false;
  transferRunning_ = true;
  if (view_) view_->ShowProgressPage(downloadOnly);
  AttachStatus();
  Status(kConnectingText);
  bool installerStarted = false;
  // A check already under way (a device arrived while the window was open) is as fresh as a new
  // one: the procedure waits for it and goes on with what it found.
  const bool checkRunning = listingBusy_ || notesBusy_;
  if (!(checkRunning || StartCheck()) || !WaitForTransfers()) {
    Status(kConnectionFailedText);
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
    if (newerInstaller_ && !installerUnticked_) items.push_back(nullptr);
    for (device::TClassDevice* device : devices_())
      if (device && device->firmwareOffered && !device->firmwareOfferSeen) items.push_back(device);

    std::filesystem::path installerFolder;
    std::filesystem::path installer;
    for (device::TClassDevice* device : items) {
      if (device && (!device->firmwareOffered || device->firmwareOfferSeen)) continue;
      const std::string name = device ? device->offeredFirmwareFile : newestInstaller_;
      if (view_) view_->ShowDownloadName(utf16::FromUtf8(name));
      Status(kDataDownloadingText);
      window_.SetFirmwareProgressRange(0, 100, 0);
      std::filesystem::path target = saveFolder;
      if (!device && !downloadOnly) target = installerFolder = MakePrivateTempFolder();
      const bool ok = (device || !target.empty()) &&
                      Download(name, target, device ? kFirmwareLimit : kInstallerLimit, device);
      if (!ok) {
        Status(kDataDownloadFailedText);
        break;
      }
      Status(kDataDownloadCompleteText);
      window_.FillFirmwareProgress();
      if (downloadOnly) continue;
      if (device) {
        if (view_) view_->ShowDownloadName(device::LanguageText(device->DisplayNameTextIndex()));
        device::firmware::FirmwareProgressTarget target;
        if (view_) target = view_->ProgressTarget();
        firmware_.UpdateFirmware(*device, nullptr, true, view_ ? &target : nullptr);
        AttachStatus();  // the firmware update cleared the binding
        continue;
      }
      installer = target / name;
      Status(kStartInstallerText);
      break;
    }
    if (!installer.empty()) {
      const int result = StartInstaller(installer);
      installerStarted = result != InstallerLaunch::kFailed;
      Status(installerStarted ? kSetupStartsText : kSetupFailedText);
    }
    if (!installerFolder.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(installerFolder, ec);
    }
  }
  transferRunning_ = false;
  if (!downloadOnly && !installerStarted) CheckForUpdates();
  if (view_) view_->EnableCloseAndBrowse();
  window_.BindFirmwareProgress(nullptr, "", "");
  return installerStarted;
}

int OnlineUpdate::StartInstaller(const std::filesystem::path& installer) {
  const std::filesystem::path signature = installer.string() + kSignatureSuffix;
  const std::string signatureName = signature.filename().string();
  bool verified = settings_.publicKey.has_value() &&
                  Download(signatureName, installer.parent_path(), kSignatureLimit, nullptr) &&
                  VerifyFileSignature(*settings_.publicKey, installer, signature,
                                      std::size_t(kInstallerLimit));
  std::error_code ec;
  if (!verified) {
    std::filesystem::remove(installer, ec);
    std::filesystem::remove(signature, ec);
    return InstallerLaunch::kFailed;
  }
  ::chmod(installer.c_str(), 0700);
  return launcher_(InstallerCommand(installer, settings_.installPrefix));
}

}  // namespace update
