#include "device/mouse/vyk_mouse_device.h"

#include <cstring>

#include "common/bytes.h"
#include "device/hid_interface.h"
#include "device/mouse/profile_defaults.h"
#include "macro/macro_library.h"

namespace mouse {

TClassDeviceVykMouse::TClassDeviceVykMouse(const device::DeviceEnvironment& environment,
                                           Services services)
    : TClassDevice(environment),
      store_(activeProfile, currentProfile),
      services_(std::move(services)) {
  LoadClassConfig(kConfigFile);
  if (!services_.pointer) services_.pointer = platform::CreateDesktopPointerSettings();
  if (!services_.adoptMacro) {
    // Adoption reloads the library file first and saves it afterwards, so a library of our own
    // stays in step with the one the macro window shows.
    auto library = std::make_shared<macro::MacroLibrary>();
    services_.adoptMacro = [library](macro::FunctionRecord& button) {
      library->AdoptDeviceMacro(button);
    };
  }
  store_.SetBoundProgramCopies(&boundApplication);
  store_.SetImportedHandler([this] { pages_->RefreshAll(); });
}

TClassDeviceVykMouse::~TClassDeviceVykMouse() {
  // The page skins call into the pages: they go first.
  ReleasePageSkins();
  pages_ = &noPages_;
}

void TClassDeviceVykMouse::AdoptPages(std::unique_ptr<MousePagesPort> pages) {
  ownedPages_ = std::move(pages);
  SetPages(ownedPages_.get());
}

std::optional<std::array<std::uint16_t, protocol::kDpiValueCount>>
TClassDeviceVykMouse::DpiValues() const {
  if (!dpiValuesKnown_) return std::nullopt;
  return dpiValues_;
}

void TClassDeviceVykMouse::LoadProfiles(int n) {
  store_.LoadProfileFiles(n);
  SetMirrorsFrom(ActiveProfile());
}

void TClassDeviceVykMouse::SetMirrorsFrom(const MouseProfile& profile) {
  const auto settings = bytes::Of(profile.settings);
  std::copy(settings.begin(), settings.end(), settingsMirror_.begin());
  const std::uint8_t* image = reinterpret_cast<const std::uint8_t*>(profile.buttonImage);
  std::copy(image, image + protocol::kButtonSize, imageMirror_.begin());
}

// ---- Attach and detach ----

bool TClassDeviceVykMouse::MatchesInterface(platform::HidDevice& hid) {
  if (!MatchesConfiguredIds(hid)) return false;
  const platform::HidCaps caps = hid.Caps();
  return caps.usagePage == protocol::kUsagePage && caps.usage == protocol::kUsage &&
         caps.inputReportLength == protocol::kReportLength &&
         caps.outputReportLength == protocol::kReportLength &&
         device::HasInputReportId(&hid, protocol::kCommandReportId) &&
         device::HasOutputReportId(&hid, protocol::kCommandReportId);
}

void TClassDeviceVykMouse::OnAttached() {
  // The first time in a run, what the mouse holds is taken over when it is sound; otherwise the
  // host's active profile (the one "ActiveProfile" names, whatever the selector shows) replaces
  // it, and only the parts that differ from what was read are written. A mouse that was in step
  // earlier in this run and comes back (replugged, or re-enumerated after losing power or in the
  // middle of a write) gets back whatever it lost; a memory back at its factory state is not the
  // user's choice. A firmware outside the supported range is only read.
  if (expected_) {
    rereading_ = true;
    const bool read = ReadDeviceProfile();
    rereading_ = false;
    if (read && firmwareInRange) {
      // The host's copy takes the changes made on the mouse before it went away.
      MouseSettingsBlock& settings = ActiveProfile().settings;
      if (std::memcmp(&settings, expected_->settings.data(), protocol::kSettingsSize) != 0) {
        std::memcpy(&settings, expected_->settings.data(), protocol::kSettingsSize);
        store_.SaveProfileFiles(ActiveIndex());
      }
      RestoreLostContent();
    }
  } else if (ReadDeviceProfile() && firmwareInRange) {
    if (AdoptDeviceProfile()) {
      expected_ = DeviceContent{settingsMirror_, imageMirror_};
    } else {
      WriteDeviceProfile(false, false, ActiveIndex());
    }
  }
  ApplyWindowsMouseSettings(activeProfile);
  stateLoaded = true;
}

void TClassDeviceVykMouse::OnResumed() {
  // The mouse stayed on the bus through the sleep; it may still have lost power. Reading it as on
  // attaching shows what it lost.
  if (!IsUsable() || !stateLoaded || !firmwareInRange || !expected_) return;
  rereading_ = true;
  const bool read = ReadDeviceMemory();
  rereading_ = false;
  if (read) RestoreLostContent();
}

void TClassDeviceVykMouse::OnDetached() { dpiValuesKnown_ = false; }

void TClassDeviceVykMouse::Reload(bool show) {
  if (!IsVirtual() && !IsUsable()) return;
  LoadProfiles(-1);
  SendCommand(protocol::kRequestStatus, 0, nullptr, 0);
  SelectProfile(activeProfile);
}

// ---- Profiles ----

void TClassDeviceVykMouse::ApplyProfile(int index) {
  pages_->RefreshAll();
  SendLiveSettings(false, false);
}

void TClassDeviceVykMouse::CommitProfile(bool makeChosen) {
  TClassDevice::CommitProfile(makeChosen);
  WriteDeviceProfile(true, false);
}

void TClassDeviceVykMouse::ResetProfile() {
  store_.ResetProfileToDefaults(store_.CurrentIndex());
  pages_->RefreshAll();
  WriteDeviceProfile(true, true);
}

void TClassDeviceVykMouse::OnMainWindowClosing(bool exiting) { SendLiveSettings(true, exiting); }

bool TClassDeviceVykMouse::IsForeignFile(const std::filesystem::path& path) const {
  return MouseProfileStore::IsForeignFile(path);
}

bool TClassDeviceVykMouse::TransferProfile(bool import, int profileIndex,
                                           const std::filesystem::path& path) {
  return store_.TransferProfile(import, profileIndex, path);
}

void TClassDeviceVykMouse::DeleteDataFiles() { MouseProfileStore::DeleteDataFiles(); }

macro::FunctionRecord* TClassDeviceVykMouse::ButtonRecord(int index) {
  return store_.ButtonRecord(index);
}

std::uint8_t* TClassDeviceVykMouse::ButtonLaunchPath(int index, int& outIndex) {
  return store_.ButtonLaunchPath(index, outIndex);
}

device::ProfileRecordRef TClassDeviceVykMouse::ProfileRecord(int index) {
  MouseProfile* profile = store_.ProfileRecord(index);
  if (!profile) return {};
  return {profile->Bytes(), profile->boundProgramBytes};
}

std::uint8_t* TClassDeviceVykMouse::SmartKeyDelayRecord(int buttonIndex) {
  return store_.SmartKeyDelayRecord(buttonIndex);
}

// ---- Pages ----

bool TClassDeviceVykMouse::BuildPages(const std::filesystem::path& skinDir,
                                      device::MainWindowPort& window, int pageLeft, int pageTop) {
  TClassDevice::BuildPages(skinDir, window, pageLeft, pageTop);
  return pages_->Build(skinDir, window, pageLeft, pageTop);
}

void TClassDeviceVykMouse::OnPageShown(int page) { pages_->OnPageShown(page); }

void TClassDeviceVykMouse::SetPagesFont(const std::u16string& fontName, int size) {
  TClassDevice::SetPagesFont(fontName, size);
  pages_->SetFont(fontName, size);
}

void TClassDeviceVykMouse::RefreshPages() { pages_->RefreshAll(); }

}  // namespace mouse
