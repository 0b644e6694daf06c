#pragma once
// The gaming headset. Its settings never travel over its own HID interface: every audio setting
// and every light-controller command goes to the audio driver process through the driver link.
// The HID interface only tells that the headset is there.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "device/class_device.h"
#include "device/firmware/register_port.h"
#include "device/headset/headset_profile.h"
#include "device/headset/headset_pages_port.h"
#include "device/headset/headset_profile_store.h"
#include "skin/control_names.h"

namespace driver_link {
class DriverLink;
}

namespace headset {

// The common lighting as the headset takes it from light synchronisation.
struct LightSyncSettings {
  std::uint8_t effect = 1;      // 0 full, 1 breathing, 2 blink; others keep the headset's effect
  std::uint8_t randomMode = 0;  // 1: random colours
  std::uint8_t brightness = 3;
  std::uint8_t speed = 1;
  std::uint32_t colour = 0x0000FF;  // 0x00BBGGRR
};

class TClassDeviceHeadset : public device::TClassDevice,
                            public device::firmware::RegisterProgrammable {
 public:
  static constexpr platform::Tick kAudioRefreshMs = 100;
  // The colour window's preview target of the logo colour.
  static constexpr std::uint32_t kLogoColourTarget = 0x300;
  static constexpr std::uint16_t kDefaultIdentification = 0x5A50;

  TClassDeviceHeadset(const device::DeviceEnvironment& environment,
                      driver_link::DriverLink& link);
  // Switches the equaliser, surround and virtual 7.1 off when the headset is reachable, unless
  // closing the window for the program's exit did so already.
  ~TClassDeviceHeadset() override;

  // ---- Class operations ----
  // Optionally the HID interface is usable; then the driver knows the headset (request 1).
  bool IsHeadsetReachable(bool checkInterface);
  bool SendLightCommand(std::uint8_t subCommand, std::span<const std::uint8_t> data);
  bool ReadLightCommand(std::uint8_t subCommand, std::span<std::uint8_t> buffer,
                        bool checkInterface);
  // Microphone mute, request 64, surround, equaliser, virtual 7.1 from the current profile.
  void ApplyAudioSettings();
  // The system's live volumes and mute into the current profile.
  void RefreshAudioState();
  void WriteHeadsetProfile(bool makeActive);
  // Takes the light mirror into the active profile when its checksum holds.
  bool AdoptLightBlock();
  // Light synchronisation on the current profile's light block; none restores it.
  void ApplyLightSyncSettings(const LightSyncSettings* settings, bool ending);

  // Requests of the pages, each sent at once.
  bool SendAudioRequest(std::uint32_t code, std::uint32_t value) { return RequestValue(code, value); }
  // Request 34 with the current profile's left and right volume.
  bool SendLeftRight();
  // Request 97 with the current profile's eight channel levels.
  bool SendVirtual71Levels();

  // The pages that show this headset (none: the pages do nothing); AdoptPages also keeps them.
  void SetPages(HeadsetPagesPort* pages) { pages_ = pages ? pages : &noPages_; }
  void AdoptPages(std::unique_ptr<HeadsetPagesPort> pages);
  // Fills one page (0-3) or all (-1) from the current profile; page 0 first takes the live
  // volumes from the system.
  void RefreshHeadsetPage(int page);

  HeadsetProfileStore& Profiles() { return store_; }
  HeadsetProfile& Current() { return store_.Profile(CurrentIndex()); }
  const std::array<std::uint8_t, kLightBlockSize>& LightMirror() const { return lightMirror_; }
  bool LightSyncRunning() const { return syncRunning_; }
  bool AudioTimerRunning() const { return audioTimer_ != 0; }
  std::uint16_t Identification() const { return identification_; }

  // ---- Device-class interface ----
  void OnAttached() override;
  void OnDetached() override;
  bool HasSecondaryFirmware() const override { return true; }
  std::uint8_t OutputReportId() const override { return 0; }
  bool MatchesInterface(platform::HidDevice& hid) override;
  bool SendTickReport() override;
  void ApplyProfile(int index) override;
  int BeforePageChange(int page) override;
  void OnPageShown(int page) override { pages_->OnPageShown(page); }
  bool BuildPages(const std::filesystem::path& skinDir, device::MainWindowPort& window,
                  int pageLeft, int pageTop) override;
  void RefreshPages() override;
  void PreviewColour(const device::ColourRecord& record) override;
  void Reload(bool show) override;
  void OnMainWindowClosing(bool exiting) override;
  void CommitProfile(bool makeChosen) override;
  void ResetProfile() override;
  bool IsForeignFile(const std::filesystem::path& path) const override;
  bool TransferProfile(bool import, int profileIndex, const std::filesystem::path& path) override;
  device::ProfileRecordRef ProfileRecord(int index) override;
  int FunctionPages(device::FunctionPageTable& table) const override;
  void ApplyLightSync(const LightSyncRecord* settings, bool permanent) override;
  std::string FirmwareFileDescription() const override { return "Audio Device Light Ctrl FW file"; }
  void RefreshSecondaryVersion() override;
  void DeleteDataFiles() override;
  std::string DeviceImageFile() const override { return skin_names::device_image::kHeadset; }
  int DisplayNameTextIndex() const override { return language_entry::kGamingHeadset; }
  int LightSyncKindMask() const override { return 8; }
  std::uint16_t MinFirmwareVersion() const override { return 0x0001; }
  std::uint16_t MaxFirmwareVersion() const override { return 0x9999; }
  std::string ProfileFileExtension() const override { return ".HSET"; }
  std::string ProfileFileTitle() const override { return "Headset Profile"; }
  bool SupportsFirmwareUpdate() const override { return true; }
  int BootLoaderKind() const override { return 3; }
  std::string FirmwareFileMask() const override {
    return R"(Olvane-LightCtrl-ZT50WLB-??????-*.??-????-????)";  // raw: no trigraphs
  }
  std::string FirmwareFilePattern() const override {
    return "Olvane-LightCtrl-ZT50WLB-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex";
  }
  int BootLoaderParameter() const override { return 0; }
  // The light controller's registers for its firmware update.
  device::firmware::RegisterPort* FirmwareRegisterPort() override { return &firmwarePort_; }

 private:
  // Register accesses of a firmware update: like the light commands, but also while the light
  // controller's firmware is out of range, which is when an update is needed most.
  class FirmwarePort : public device::firmware::RegisterPort {
   public:
    explicit FirmwarePort(TClassDeviceHeadset& headset) : headset_(headset) {}
    bool WriteRegister(std::uint8_t reg, std::span<const std::uint8_t> data) override;
    bool ReadRegister(std::uint8_t reg, std::span<std::uint8_t> out) override;
    std::uint16_t Identification() const override { return headset_.Identification(); }

   private:
    TClassDeviceHeadset& headset_;
  };

  int CurrentIndex() const;
  bool Request(std::uint32_t code, std::span<const std::uint8_t> payload);
  bool RequestValue(std::uint32_t code, std::uint32_t value);
  void SetAudioTimer(bool on);
  // The audio page is on the screen, idle, and the headset free for a refresh.
  bool AudioRefreshDue() const;
  void LoadProfilesAndSelectActive();
  // Requests 64, 48, 80 and 96 with 0, each waiting a short time only.
  void SwitchEffectsOff();

  driver_link::DriverLink& link_;
  HeadsetProfileStore store_;
  std::uint16_t identification_ = kDefaultIdentification;
  std::array<std::uint8_t, kLightBlockSize> lightMirror_{};
  std::array<std::uint8_t, kLightBlockSize> syncSaved_{};
  bool syncRunning_ = false;
  platform::Pump::TimerId audioTimer_ = 0;
  bool effectsSwitchedOff_ = false;
  FirmwarePort firmwarePort_{*this};
  HeadsetPagesPort noPages_;
  std::unique_ptr<HeadsetPagesPort> ownPages_;
  HeadsetPagesPort* pages_ = &noPages_;
};

}  // namespace headset
