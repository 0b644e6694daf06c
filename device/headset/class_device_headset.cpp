/*
 * Implements the headset device class: audio settings travel to the audio driver as numbered
 * requests through the driver link, and the light controller is driven with light sub-commands
 * written and read over the same link. Each request first asks the driver whether it knows the
 * headset's vendor and product IDs. Writing a profile saves every profile file, applies the audio
 * settings, then sends the light block followed by a marker. A timer refreshes the audio page from
 * the driver while that page is shown. At program exit the effects are switched off with short
 * request timeouts.
 */
#include "device/headset/class_device_headset.h"

#include <algorithm>
#include <cstring>

#include "common/bytes.h"
#include "common/ini_file.h"
#include "common/paths.h"
#include "device/colour_record.h"
#include "device/headset/audio_requests.h"
#include "device/hid_interface.h"
#include "device/light_sync_record.h"
#include "driver_link/driver_link.h"

namespace headset {

namespace {

// MatchesInterface reads the identification up to 100 times, 10 ms apart, but gives up at 5000 ms,
// whichever comes first.
constexpr int kIdentificationTries = 100;
constexpr platform::Tick kIdentificationPauseMs = 10;
// The identification reads end after this time in all: a driver that stopped answering times
// each read out, and a hundred of those would hold the device pass for minutes.
constexpr platform::Tick kIdentificationLimitMs = 5000;
constexpr platform::Tick kProfileWrittenPauseMs = 50;
// The requests of the program's end wait no longer than this each: a driver that stopped
// answering must not hold the exit up.
constexpr platform::Tick kTearDownRequestMs = 500;
// Consumer control, 4 data bytes each way (5 with the report ID byte).
constexpr std::uint16_t kUsagePage = 0x000C;
constexpr std::uint16_t kUsage = 0x0001;
constexpr std::uint16_t kReportLength = 5;

// Clamps driver values to a byte: -3 gives 0, 300 gives 255.
std::uint8_t Level(std::int32_t value) { return std::uint8_t(std::clamp(value, 0, 255)); }

}  // namespace

TClassDeviceHeadset::TClassDeviceHeadset(const device::DeviceEnvironment& environment,
                                         driver_link::DriverLink& link)
    : TClassDevice(environment), link_(link) {
  LoadClassConfig(HeadsetProfileStore::kConfigFile);
  const auto file = paths::DataFile(HeadsetProfileStore::kConfigFile);
  // Without the file, identification_ keeps its default.
  if (std::filesystem::exists(file))
    identification_ = std::uint16_t(
        ini::ReadIntKey(file, "Setting", "LightCtrlId", kDefaultIdentification, true));
}

TClassDeviceHeadset::~TClassDeviceHeadset() {
  SetAudioTimer(false);
  // Skipped when the exiting window close already switched the effects off.
  if (!effectsSwitchedOff_) SwitchEffectsOff();
}

void TClassDeviceHeadset::SwitchEffectsOff() {
  // Set before the requests, so failing requests still keep the destructor from repeating them.
  effectsSwitchedOff_ = true;
  // Each request below waits at most 500 ms; the previous timeout is restored afterwards.
  const platform::Tick own = link_.SetRequestTimeout(kTearDownRequestMs);
  // Leave the audio path plain: equaliser, surround and virtual 7.1 off.
  if (IsHeadsetReachable(true)) {
    RequestValue(kRequest64, 0);
    RequestValue(kEqualiserOn, 0);
    RequestValue(kSurround, 0);
    RequestValue(kVirtual71, 0);
  }
  link_.SetRequestTimeout(own);
}

int TClassDeviceHeadset::CurrentIndex() const {
  // An out-of-range current profile falls back to profile 0.
  return (currentProfile >= 0 && currentProfile < kProfileCount) ? currentProfile : 0;
}

// ---- Requests ----

bool TClassDeviceHeadset::IsHeadsetReachable(bool checkInterface) {
  // Passing false skips the IsUsable check, as MatchesInterface and the identification reads do.
  if (checkInterface && !IsUsable()) return false;
  if (vendorId < 0 || productId < 0) return false;
  std::uint8_t ids[4];
  bytes::PutU16(ids, std::uint16_t(vendorId));
  bytes::PutU16(ids + 2, std::uint16_t(productId));
  // The vendor and product IDs go as two 16-bit values; a zero answer means the driver knows the
  // headset.
  return link_.DriverRequest(kKnowsDevice, ids) == 0;
}

bool TClassDeviceHeadset::Request(std::uint32_t code, std::span<const std::uint8_t> payload) {
  return IsHeadsetReachable(true) && link_.DriverRequest(code, payload) == 0;
}

bool TClassDeviceHeadset::RequestValue(std::uint32_t code, std::uint32_t value) {
  return Request(code, Value32(value));
}

bool TClassDeviceHeadset::SendLightCommand(std::uint8_t subCommand,
                                           std::span<const std::uint8_t> data) {
  // A command the link cannot carry is refused before anything is asked of the driver.
  if (data.empty() || data.size() > driver_link::kLightDataMax) return false;
  // Light commands are only sent when firmwareInRange holds and the headset is reachable.
  if (!firmwareInRange || pump_.Terminating() || !IsHeadsetReachable(true)) return false;
  if (link_.DriverWrite(kLightAddress, subCommand, data, kLightParam1, kLightParam2) != 0)
    return false;
  // After the profile-written marker, a 50 ms pause comes before the next command can follow.
  if (subCommand == kLightMarker && data[0] == kMarkerProfileWritten)
    pump_.Sleep(kProfileWrittenPauseMs);
  return true;
}

bool TClassDeviceHeadset::ReadLightCommand(std::uint8_t subCommand, std::span<std::uint8_t> buffer,
                                           bool checkInterface) {
  if (buffer.empty() || buffer.size() > driver_link::kLightDataMax) return false;
  if (!firmwareInRange || pump_.Terminating() || !IsHeadsetReachable(checkInterface)) return false;
  return link_.DriverRead(kLightAddress, subCommand, buffer, kLightParam1, kLightParam2) == 0;
}

void TClassDeviceHeadset::ApplyAudioSettings() {
  const HeadsetProfile& p = Current();
  // Only bit 0 of micMute and surround is sent; the equaliser is switched on exactly when the
  // preset is not 0.
  RequestValue(kSetMicMute, p.micMute & 1);
  RequestValue(kRequest64, 0);
  RequestValue(kSurround, p.surround & 1);
  RequestValue(kEqualiserPreset, p.preset);
  RequestValue(kEqualiserOn, p.preset != 0 ? 1 : 0);
  // The channel levels go out before virtual 7.1 is switched.
  Request(kVirtual71Channels, VirtualSurroundPayload(p.channelLevels));
  RequestValue(kVirtual71, p.virtual71);
}

void TClassDeviceHeadset::RefreshAudioState() {
  if (!IsHeadsetReachable(true)) return;
  HeadsetProfile& p = Current();
  // A failed read leaves its fields as they were.
  if (link_.DriverRequest(kReadLeftRight, {}) == 0) {
    p.leftVolume = Level(link_.ValueReply()[0]);
    // A reply left=300 right=-1 stores 255 and 0.
    p.rightVolume = Level(link_.ValueReply()[1]);
  }
  if (link_.DriverRequest(kReadMasterVolume, {}) == 0) p.masterVolume = Level(link_.ValueReply()[0]);
  if (link_.DriverRequest(kReadMute, {}) == 0)
    p.mute = std::uint8_t((p.mute & ~1) | (link_.ValueReply()[0] & 1));
  if (link_.DriverRequest(kReadMicVolume, {}) == 0) p.micVolume = Level(link_.ValueReply()[0]);
}

void TClassDeviceHeadset::WriteHeadsetProfile(bool makeActive) {
  window_.EnterBusy();
  if (makeActive) {
    activeProfile = currentProfile;
    // The active profile index is also stored in the config file.
    ini::WriteIntKey(paths::DataFile(HeadsetProfileStore::kConfigFile), "Setting", "ActiveProfile",
                     activeProfile, false);
  }
  // Checksums are refreshed for every profile because all profile files are saved next.
  for (int n = 0; n < kProfileCount; ++n) RefreshChecksums(store_.Profile(n));
  store_.SaveProfileFiles(-1);
  ApplyAudioSettings();
  // The marker goes only after the controller accepted the block.
  if (SendLightCommand(kLightBlock, Current().light)) {
    const std::uint8_t marker = kMarkerProfileWritten;
    SendLightCommand(kLightMarker, {&marker, 1});
  }
  window_.LeaveBusy();
}

bool TClassDeviceHeadset::AdoptLightBlock() {
  // The block read from the controller is adopted only when valid; it goes into the active profile
  // (0 when out of range), whose checksum is recomputed and whose file alone is saved.
  if (!LightBlockValid(lightMirror_)) return false;
  const int active = (activeProfile >= 0 && activeProfile < kProfileCount) ? activeProfile : 0;
  HeadsetProfile& p = store_.Profile(active);
  std::memcpy(p.light, lightMirror_.data(), kLightBlockSize);
  p.checksum = ProfileChecksum(p);
  store_.SaveProfileFiles(active);
  return true;
}

void TClassDeviceHeadset::ApplyLightSyncSettings(const LightSyncSettings* settings, bool ending) {
  HeadsetProfile& p = Current();
  // No settings and no sync running: nothing to undo.
  if (!settings && !syncRunning_) return;
  if (settings && !syncRunning_ && !ending) {
    // The first sync update saves the profile's light block so that ending the sync can restore
    // it.
    std::memcpy(syncSaved_.data(), p.light, kLightBlockSize);
    syncRunning_ = true;
  }
  if (!settings && syncRunning_) {
    // Ending the sync restores the saved block, and the else branch below sends its first five
    // bytes.
    std::memcpy(p.light, syncSaved_.data(), kLightBlockSize);
    syncRunning_ = false;
  }
  if (settings) {
    // Only what changes goes out.
    const std::uint8_t colour[3] = {std::uint8_t(settings->colour),
                                    std::uint8_t(settings->colour >> 8),
                                    std::uint8_t(settings->colour >> 16)};
    if (std::memcmp(&p.light[2], colour, 3) != 0) {
      std::memcpy(&p.light[2], colour, 3);
      SendLightCommand(kLightColour, colour);
    }
    // An effect above 2 keeps the current one; bit 7 holds random mode. Example: effect 5 with
    // light[1] 0x82 and random off gives 0x02, which differs and is sent.
    const std::uint8_t effect = settings->effect <= 2 ? settings->effect : (p.light[1] & 0x7F);
    const std::uint8_t effectByte = std::uint8_t(effect | (settings->randomMode ? 0x80 : 0));
    if (effectByte != p.light[1]) {
      p.light[1] = effectByte;
      SendLightCommand(kLightEffect, {&p.light[1], 1});
    }
    // Speed is stored plus one in the low nibble, brightness in the high one: speed 3, brightness
    // 9 gives 0x94.
    const std::uint8_t speed = std::uint8_t((settings->speed + 1) & 0x0F);
    const std::uint8_t brightness = std::uint8_t(settings->brightness & 0x0F);
    if ((p.light[0] & 0x0F) != speed || (p.light[0] >> 4) != brightness) {
      p.light[0] = std::uint8_t(speed | brightness << 4);
      SendLightCommand(kLightBlock, {&p.light[0], 1});
    }
  } else {
    SendLightCommand(kLightBlock, {p.light, 5});
  }
  RefreshPages();
  // Ending with settings clears the flag without restoring, so the synced values stay in the
  // profile.
  if (ending) syncRunning_ = false;
}

// ---- Device-class interface ----

void TClassDeviceHeadset::ApplyLightSync(const LightSyncRecord* settings, bool permanent) {
  if (!settings) {
    // permanent is passed as ending.
    ApplyLightSyncSettings(nullptr, permanent);
    return;
  }
  LightSyncSettings sync;
  sync.effect = settings->effect;
  sync.randomMode = settings->randomMode;
  sync.brightness = settings->brightness;
  sync.speed = settings->speed;
  sync.colour = settings->color;
  ApplyLightSyncSettings(&sync, permanent);
}

bool TClassDeviceHeadset::MatchesInterface(platform::HidDevice& hid) {
  if (!MatchesConfiguredIds(hid)) return false;
  const platform::HidCaps caps = hid.Caps();
  if (caps.usagePage != kUsagePage || caps.usage != kUsage ||
      caps.inputReportLength != kReportLength || caps.outputReportLength != kReportLength)
    return false;
  if (!device::HasInputReportId(&hid, 0) || !device::HasOutputReportId(&hid, 0)) return false;
  // The driver must be linked and know this headset, and its light controller must answer.
  if (!link_.Connected() || !link_.WaitDriverKnowsDevice(hid)) return false;
  const platform::Tick start = pump_.Now();
  for (int attempt = 0; attempt < kIdentificationTries; ++attempt) {
    if (pump_.Terminating() || !hid.IsPluggedIn()) return false;
    // The limit is checked before each read, so a driver whose reads time out still ends the loop.
    if (platform::Elapsed(start, pump_.Now()) >= kIdentificationLimitMs) return false;
    std::uint8_t ident[2] = {};
    if (ReadLightCommand(kLightIdent, ident, false) && bytes::GetU16(ident) == identification_)
      return true;
    pump_.Sleep(kIdentificationPauseMs);
  }
  return false;
}

void TClassDeviceHeadset::RefreshSecondaryVersion() {
  std::uint8_t version[2] = {};
  // -1 when the version cannot be read.
  secondaryVersion = ReadLightCommand(kLightVersion, version, true) ? bytes::GetU16(version) : -1;
  // All five profiles are loaded: writing the host's profile below saves all five, and profiles
  // never loaded would replace the user's files with factory ones.
  store_.LoadProfileFiles(-1);
  // A block that reads but is not valid is replaced by writing the host's profile, without making
  // it active; a failed read changes nothing.
  if (ReadLightCommand(kLightBlock, lightMirror_, true) && !AdoptLightBlock())
    WriteHeadsetProfile(false);
}

void TClassDeviceHeadset::OnAttached() {
  RefreshSecondaryVersion();
  stateLoaded = true;
}

bool TClassDeviceHeadset::SendTickReport() {
  std::uint8_t tick[2];
  // Only the low 16 bits of the pump's time are sent.
  bytes::PutU16(tick, std::uint16_t(pump_.Now()));
  return SendLightCommand(kLightTick, tick);
}

void TClassDeviceHeadset::ApplyProfile(int index) {
  RefreshPages();
  ApplyAudioSettings();
  SendLightCommand(kLightBlock, {Current().light, 5});
}

void TClassDeviceHeadset::SetAudioTimer(bool on) {
  // At most one timer; an id of 0 means none runs.
  if (on && !audioTimer_) {
    audioTimer_ = pump_.StartTimer(kAudioRefreshMs, [this] {
      if (AudioRefreshDue()) RefreshHeadsetPage(0);
    });
  } else if (!on && audioTimer_) {
    pump_.StopTimer(audioTimer_);
    audioTimer_ = 0;
  }
}

bool TClassDeviceHeadset::AudioRefreshDue() const {
  // Never in the middle of device work (a firmware update included), a menu or a click, nor
  // while the user holds a slider: the system's value would pull it from under the pointer.
  return !pump_.Terminating() && shownPage == 0 && !commandBusy && pageSkins[0] &&
         !window_.UpdatingFirmware() &&
         window_.ShownDevice() == this && window_.IsMainWindowVisible() &&
         !window_.IsSkinMenuOpen() && pages_->AudioPageIdle();
}

void TClassDeviceHeadset::RefreshHeadsetPage(int page) {
  // Page 0 or -1 reads the live audio values before refreshing.
  if (page == 0 || page == -1) RefreshAudioState();
  pages_->Refresh(page);
}

void TClassDeviceHeadset::AdoptPages(std::unique_ptr<HeadsetPagesPort> pages) {
  // The pages are owned here; pages_ gets only the raw pointer.
  ownPages_ = std::move(pages);
  SetPages(ownPages_.get());
}

bool TClassDeviceHeadset::BuildPages(const std::filesystem::path& skinDir,
                                     device::MainWindowPort& window, int pageLeft, int pageTop) {
  TClassDevice::BuildPages(skinDir, window, pageLeft, pageTop);
  // Profiles are loaded before the pages are built from them.
  store_.LoadProfileFiles(-1);
  return pages_->Build(skinDir, window, pageLeft, pageTop);
}

void TClassDeviceHeadset::RefreshPages() {
  // From the profile only: the live volumes come with the audio page's own refresh, so that a
  // reset or an imported profile is shown (and written) as it is.
  pages_->RefreshTexts();
  pages_->Refresh(-1);
  RepaintPageSkins();
}

bool TClassDeviceHeadset::SendLeftRight() {
  std::uint8_t payload[8];
  // Left and right go as one 32-bit value each, 8 bytes in all.
  bytes::PutU32(payload, Current().leftVolume);
  bytes::PutU32(payload + 4, Current().rightVolume);
  return Request(kSetLeftRight, payload);
}

bool TClassDeviceHeadset::SendVirtual71Levels() {
  return Request(kVirtual71Channels, VirtualSurroundPayload(Current().channelLevels));
}

void TClassDeviceHeadset::PreviewColour(const device::ColourRecord& record) {
  // Only the logo target is previewed, with the colour sent low byte first.
  if (record.target != kLogoColourTarget) return;
  const std::uint32_t colour = record.Colour();
  const std::uint8_t rgb[3] = {std::uint8_t(colour), std::uint8_t(colour >> 8),
                               std::uint8_t(colour >> 16)};
  SendLightCommand(kLightColour, rgb);
}

int TClassDeviceHeadset::BeforePageChange(int page) {
  // The audio timer runs only while page 0 is shown; the page is returned unchanged.
  SetAudioTimer(page == 0);
  return page;
}

void TClassDeviceHeadset::LoadProfilesAndSelectActive() {
  store_.LoadProfileFiles(-1);
  // Each profile's bound program is taken before the active profile is selected.
  for (int n = 0; n < kProfileCount; ++n) boundApplication[n] = store_.Profile(n).BoundProgram();
  SelectProfile(activeProfile);
}

void TClassDeviceHeadset::Reload(bool show) {
  // A real device that is not usable only gets its timer stopped.
  if (!IsVirtual() && !IsUsable()) {
    SetAudioTimer(false);
    return;
  }
  LoadProfilesAndSelectActive();
  // The refresh serves the audio page on the screen: a window reloaded while it stays hidden
  // (started with "Hide") makes no requests.
  SetAudioTimer(show && shownPage == 0);
}

void TClassDeviceHeadset::OnDetached() { SetAudioTimer(false); }

void TClassDeviceHeadset::OnMainWindowClosing(bool exiting) {
  SetAudioTimer(false);
  // When the program goes on, profiles are reloaded and the audio settings reapplied, and the
  // closed marker is sent inside a busy section.
  if (!exiting) {
    LoadProfilesAndSelectActive();
    ApplyAudioSettings();
    window_.EnterBusy();
  }
  const std::uint8_t marker = kMarkerProgramClosed;
  SendLightCommand(kLightMarker, {&marker, 1});
  if (!exiting) window_.LeaveBusy();
  // The program ends: the effects go off now, while requests can still wait for their answers
  // (the tear-down that destroys this object runs after the message loop ended).
  if (exiting) SwitchEffectsOff();
}

void TClassDeviceHeadset::CommitProfile(bool makeChosen) {
  // The base class commits first; the write then makes this profile the active one.
  TClassDevice::CommitProfile(makeChosen);
  WriteHeadsetProfile(true);
}

void TClassDeviceHeadset::ResetProfile() {
  // Pages are refreshed before the write so the reset values are shown as written.
  ResetProfileToDefaults(Current(), CurrentIndex());
  RefreshPages();
  WriteHeadsetProfile(true);
}

bool TClassDeviceHeadset::IsForeignFile(const std::filesystem::path& path) const {
  return HeadsetProfileStore::IsForeignFile(path);
}

bool TClassDeviceHeadset::TransferProfile(bool import, int profileIndex,
                                          const std::filesystem::path& path) {
  // A negative index means the current profile.
  if (profileIndex < 0) profileIndex = CurrentIndex();
  if (!store_.TransferProfile(import, profileIndex, path)) return false;
  if (import) {
    // After an import, the profile's bound program is taken again.
    boundApplication[profileIndex] = store_.Profile(profileIndex).BoundProgram();
    RefreshPages();
  }
  return true;
}

device::ProfileRecordRef TClassDeviceHeadset::ProfileRecord(int index) {
  // An index past the profiles gives an empty reference; a negative one means the current profile.
  if (index >= kProfileCount) return {};
  HeadsetProfile& p = store_.Profile(index < 0 ? CurrentIndex() : index);
  // The reference covers the profile's raw bytes together with its bound program bytes.
  return {{reinterpret_cast<std::uint8_t*>(&p), sizeof p}, p.boundProgramBytes};
}

int TClassDeviceHeadset::FunctionPages(device::FunctionPageTable& table) const {
  // Four pages; each of the first three uses one language entry for both fields.
  table = {};
  namespace entry = language_entry;
  table[0] = {entry::kAudio, entry::kAudio};
  table[1] = {entry::kEq, entry::kEq};
  table[2] = {entry::kVirtual71, entry::kVirtual71};
  table[3] = {entry::kLightingEffect, entry::kLighting};
  return 4;
}

void TClassDeviceHeadset::DeleteDataFiles() { HeadsetProfileStore::DeleteDataFiles(); }

}  // namespace headset
