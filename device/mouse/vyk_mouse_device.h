#pragma once
// The gaming mouse's device class. It recognises the mouse's vendor interface, keeps the five
// host profiles (MouseProfileStore), mirrors what the mouse holds in its settings and button
// memory, and synchronises the two: on attaching it reads the mouse and either takes over what
// the mouse holds or writes the active profile into it; every commit writes the changed parts;
// status answers bring changes made with the mouse's own buttons back. Settings changes are
// previewed on the mouse with the live settings feature report. The pointer settings of the
// profile go to the desktop.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "device/class_device.h"
#include "device/mouse/mouse_pages_port.h"
#include "device/mouse/mouse_profile.h"
#include "device/mouse/mouse_profile_store.h"
#include "device/mouse/mouse_protocol.h"
#include "platform/pointer/pointer_settings.h"
#include "skin/control_names.h"

namespace mouse {

class TClassDeviceVykMouse : public device::TClassDevice {
 public:
  static constexpr const char* kConfigFile = MouseProfileStore::kConfigFile;

  // A button record read from the mouse that holds a macro: the macro library takes it over (the
  // record may come back with the library's name and options).
  using MacroAdopter = std::function<void(macro::FunctionRecord& button)>;

  struct Services {
    // The desktop's pointer settings; none: the desktop this program runs on.
    std::shared_ptr<platform::PointerSettings> pointer;
    // None: a macro library of the class's own, on the same library file.
    MacroAdopter adoptMacro;
  };

  // Reads "vyk_mouse_config.ini" (after copying its factory file when it is missing).
  TClassDeviceVykMouse(const device::DeviceEnvironment& environment, Services services);
  ~TClassDeviceVykMouse() override;

  // ---- The mouse's own operations ----
  // Reads memory into the mirrors in pieces of at most 59 bytes (command 3).
  bool ReadMemory(std::uint16_t address, std::size_t length);
  // Writes in pieces of at most 59 bytes: command 5 for the settings area, else 4.
  bool WriteMemory(std::uint16_t address, std::size_t length, const std::uint8_t* bytes,
                   bool settingsArea);
  // Loads the active profile's file, requests the status and reads both memory areas.
  bool ReadDeviceProfile();
  // Requests the status and reads both memory areas into the mirrors.
  bool ReadDeviceMemory();
  // Takes what the mouse holds into the active profile; false when its checksums are wrong (the
  // profile is then untouched) or a button block had to be repaired.
  bool AdoptDeviceProfile();
  // Saves the profiles and writes the changed parts (all with `force`) of profile `profile` (the
  // current one when below 0) into the mouse, inside one write sequence. Nothing goes to a mouse
  // whose firmware is outside the supported range.
  void WriteDeviceProfile(bool makeActive, bool force, int profile = -1);
  // Previews the current profile's settings block on the mouse.
  void SendLiveSettings(bool closing, bool exiting);
  // Previews `settings` instead (closing and exiting as for SendLiveSettings).
  void SendSettingsPreview(const MouseSettingsBlock& settings, bool closing, bool exiting);
  // A status answer (63 data bytes): changes made on the mouse reach the active profile.
  void DigestStatus(const std::uint8_t* answer);
  // The pointer settings of profile n to the desktop, each only when it differs.
  void ApplyWindowsMouseSettings(int profile);

  // ---- State ----
  MouseProfileStore& Profiles() { return store_; }
  const std::array<std::uint8_t, protocol::kSettingsSize>& SettingsMirror() const {
    return settingsMirror_;
  }
  const std::array<std::uint8_t, protocol::kButtonSize>& ImageMirror() const {
    return imageMirror_;
  }
  // The nine DPI values the mouse reported since it attached; none before its first status.
  std::optional<std::array<std::uint16_t, protocol::kDpiValueCount>> DpiValues() const;
  std::uint8_t SensorId() const { return sensorId_; }
  bool LightSyncRunning() const { return lightSyncRunning_; }
  // The pages; none detaches them. Not owned.
  void SetPages(MousePagesPort* pages) { pages_ = pages ? pages : &noPages_; }
  // The pages, owned by the mouse from now on.
  void AdoptPages(std::unique_ptr<MousePagesPort> pages);

  // Lighting targets of the colour window's preview: a DPI level's or a LED's colour.
  static constexpr std::uint32_t kDpiColourTarget = 0x100;  // + level 0-5
  static constexpr std::uint32_t kLedColourTarget = 0x200;  // + LED 0-4

  // ---- Class operations ----
  void OnDetached() override;
  void OnAttached() override;
  void OnResumed() override;
  bool AcceptInputReport(std::uint8_t reportId, const std::uint8_t* data,
                         std::size_t size) override;
  std::uint8_t TickReportId() const override { return protocol::kTickReportId; }
  std::uint8_t OutputReportId() const override { return protocol::kCommandReportId; }
  bool MatchesInterface(platform::HidDevice& hid) override;
  void ApplyProfile(int index) override;
  void OnPageShown(int page) override;
  void Reload(bool show) override;
  void OnMainWindowClosing(bool exiting) override;
  void CommitProfile(bool makeChosen) override;
  void ResetProfile() override;
  bool IsForeignFile(const std::filesystem::path& path) const override;
  bool TransferProfile(bool import, int profileIndex, const std::filesystem::path& path) override;
  macro::FunctionRecord* ButtonRecord(int index) override;
  std::uint8_t* ButtonLaunchPath(int index, int& outIndex) override;
  device::ProfileRecordRef ProfileRecord(int index) override;
  std::uint8_t* SmartKeyDelayRecord(int buttonIndex) override;
  bool BuildPages(const std::filesystem::path& skinDir, device::MainWindowPort& window,
                  int pageLeft, int pageTop) override;
  void SetPagesFont(const std::u16string& fontName, int size) override;
  void RefreshPages() override;
  // `ending` makes the given lighting the profile's own and ends the preview.
  void ApplyLightSync(const LightSyncRecord* settings, bool ending) override;
  // The record's colour at its target, on top of the current profile's settings.
  void PreviewColour(const device::ColourRecord& record) override;
  bool HasSmartKeyMenu() const override { return true; }
  std::string FirmwareFileDescription() const override { return "VYK FW file"; }
  void DeleteDataFiles() override;
  std::string DeviceImageFile() const override { return skin_names::device_image::kMouse; }
  int DisplayNameTextIndex() const override { return language_entry::kGamingMouse; }
  int LightSyncKindMask() const override { return 2; }
  std::uint16_t MinFirmwareVersion() const override { return 0x0001; }
  std::uint16_t MaxFirmwareVersion() const override { return 0x0099; }
  std::string ProfileFileExtension() const override { return ".VYK"; }
  std::string ProfileFileTitle() const override { return "VYK Profile"; }
  bool SupportsFirmwareUpdate() const override { return true; }
  int BootLoaderKind() const override { return 2; }
  std::string FirmwareFileMask() const override {
    return R"(Zentak2in1-GamingMouse-ZT50KQR-??????-*.??-????-????)";  // raw: no trigraphs
  }
  std::string FirmwareFilePattern() const override {
    return "Zentak2in1-GamingMouse-ZT50KQR-%*[^-]-%*[^.].%*[^-]-%04x-%04x.hex";
  }
  int BootLoaderParameter() const override { return 0; }

 private:
  // Loads profile files (all when n < 0); the mirrors then hold the active profile's blocks.
  void LoadProfiles(int n);
  void SetMirrorsFrom(const MouseProfile& profile);
  // A read answer (code 3) or a memory answer (0x82).
  void DigestMemoryAnswer(const std::uint8_t* answer, bool generalMirror);
  MouseProfile& ActiveProfile() { return store_.Profile(ActiveIndex()); }
  int ActiveIndex() const { return (activeProfile >= 0 && activeProfile < kProfileCount) ? activeProfile : 0; }

  // What the mouse should hold: both areas as the last write of this run sent them (or as the
  // first attachment found them sound), with the changes made on the mouse since. None until the
  // mouse was first in step with the host.
  struct DeviceContent {
    std::array<std::uint8_t, protocol::kSettingsSize> settings;
    std::array<std::uint8_t, protocol::kButtonSize> image;
  };
  // Writes the parts of `target` that differ from the mirrors (every part with `force`) in one
  // write sequence; `target` becomes what the mouse should hold.
  void WriteContent(const DeviceContent& target, bool force);
  // The mirrors were just read: what the mouse lost of what it should hold is written back, and
  // nothing at all when it lost nothing.
  void RestoreLostContent();

  MouseProfileStore store_;
  Services services_;
  MousePagesPort noPages_;
  MousePagesPort* pages_ = &noPages_;
  std::unique_ptr<MousePagesPort> ownedPages_;

  std::array<std::uint8_t, protocol::kSettingsSize> settingsMirror_{};
  std::array<std::uint8_t, protocol::kButtonSize> imageMirror_{};
  // Answers with code 0x82 land here; allocated on the first one.
  std::unique_ptr<std::array<std::uint8_t, 0x10000>> memoryMirror_;
  std::array<std::uint16_t, protocol::kDpiValueCount> dpiValues_{};
  bool dpiValuesKnown_ = false;
  std::optional<DeviceContent> expected_;
  // A status answer while the mouse is read again after being away or asleep: what it reports may
  // be what it lost, so it does not reach the profile.
  bool rereading_ = false;
  std::uint8_t sensorId_ = 0;

  // The lighting of the profile as it was when light synchronisation took over.
  MouseSettingsBlock lightSyncSaved_{};
  int lightSyncSavedProfile_ = 0;
  bool lightSyncRunning_ = false;
};

}  // namespace mouse
