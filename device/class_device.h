#pragma once
// The abstract base of every supported product. One object per product lives for the whole run;
// plugging and unplugging only attach and detach its HID interface (PollInterface). The base holds
// what all products share (the borrowed interface and its transfer state, identity, IDs to match,
// firmware range, profile indices, pages, bound programs, firmware offer); everything particular
// to a product is reached through the virtual operations, declared in their fixed slot order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "device/language_entries.h"
#include "device/main_window_port.h"
#include "device/page_skin.h"
#include "platform/clock.h"
#include "platform/hid/hid_controller.h"
#include "platform/pump.h"

namespace macro {
struct FunctionRecord;
}
// The lighting synchronisation record of the light-sync page.
struct LightSyncRecord;

namespace device {

struct ColourRecord;

// What a device object works with; the device manager hands it to every class it creates.
struct DeviceEnvironment {
  platform::HidController& hid;
  platform::Pump& pump;
  MainWindowPort& window;
};

// One function-page tab: language entries of its tab text and of its page title.
struct FunctionPageTexts {
  int tabText = -1;  // language entries
  int titleText = -1;
};
constexpr int kMaxDevicePages = 4;
using FunctionPageTable = std::array<FunctionPageTexts, kMaxDevicePages>;

// A profile record and its bound-program field (both inside the class's profile storage).
struct ProfileRecordRef {
  std::span<std::uint8_t> record;
  std::uint8_t* boundProgram = nullptr;
};

constexpr int kProfileCount = 5;
constexpr std::size_t kBoundApplicationChars = 520;  // plus the terminating zero in records

class TClassDevice {
 public:
  // Transport limits and timing.
  static constexpr std::size_t kCommandFrameSize = 256;
  static constexpr std::size_t kMaxCommandPayload = 251;
  static constexpr std::size_t kFixedFeaturePayload = 1024;
  static constexpr platform::Tick kEchoTimeoutMs = 5000;
  static constexpr platform::Tick kTransferGapMs = 2;

  explicit TClassDevice(const DeviceEnvironment& environment);
  TClassDevice(const TClassDevice&) = delete;
  TClassDevice& operator=(const TClassDevice&) = delete;

  // ---- Virtual operations, in slot order ----
  virtual void OnDetached() {}
  virtual void OnAttached() {}
  // True when the report is an answer of this device; the class digests it before returning.
  virtual bool AcceptInputReport(std::uint8_t reportId, const std::uint8_t* data,
                                 std::size_t size) {
    return false;
  }
  virtual int MacroGroupIndex() const { return -1; }
  virtual void SelectMacroGroup(int index) {}
  virtual std::uint8_t TickReportId() const { return 0; }
  virtual bool HasSecondaryFirmware() const { return false; }
  virtual std::uint8_t OutputReportId() const = 0;
  virtual ~TClassDevice();
  virtual bool MatchesInterface(platform::HidDevice& hid) { return false; }
  virtual bool SendTickReport();
  virtual int NormaliseProfileIndex(int index) const { return index; }
  virtual void ApplyProfile(int index) {}
  // A result below 0 cancels the page change. Page -1: another device's pages take the page
  // area.
  virtual int BeforePageChange(int page) { return page; }
  virtual void OnPageShown(int page) {}
  virtual void Reload(bool show);
  virtual void OnMainWindowClosing(bool exiting) {}
  virtual void CommitProfile(bool makeChosen);
  virtual void ResetProfile() {}
  virtual bool IsForeignFile(const std::filesystem::path& path) const { return true; }
  virtual bool TransferProfile(bool import, int profileIndex, const std::filesystem::path& path) {
    return false;
  }
  virtual macro::FunctionRecord* ButtonRecord(int index) { return nullptr; }
  // The launch path field of a button (UTF-16, 520 characters plus zero), or none.
  virtual std::uint8_t* ButtonLaunchPath(int index, int& outIndex);
  virtual ProfileRecordRef ProfileRecord(int index) { return {}; }
  virtual int FunctionPages(FunctionPageTable& table) const;
  virtual std::uint8_t* SmartKeyDelayRecord(int buttonIndex) { return nullptr; }
  virtual int ProfileMatchesApplication(int profileIndex,
                                        const std::u16string& executablePath) const;
  virtual bool BuildPages(const std::filesystem::path& skinDir, MainWindowPort& window,
                          int pageLeft, int pageTop);
  virtual void SetPagesFont(const std::u16string& fontName, int size);
  virtual void RefreshPages() {}
  virtual void OnWindowCommand() {}
  // None ends a preview and restores the device's own lighting.
  virtual void ApplyLightSync(const LightSyncRecord* settings, bool permanent) {}
  // Shows the record's colour at the record's lighting target at once, without storing it (the
  // colour window's live preview).
  virtual void PreviewColour(const ColourRecord& record) {}
  virtual bool IsSupported() const { return supportFlag; }
  virtual bool JoinsLightSync() const { return true; }
  virtual bool HasSmartKeyMenu() const { return false; }
  virtual bool HasLightEffectMenu() const { return false; }
  virtual bool HasMacroGroupMenu() const { return false; }
  virtual bool HasDpiShiftMenu() const { return false; }
  virtual std::string FirmwareFileDescription() const { return "Hex file"; }
  virtual void RefreshSecondaryVersion() {}
  virtual void DeleteDataFiles() = 0;
  virtual std::string DeviceImageFile() const = 0;
  virtual int DisplayNameTextIndex() const = 0;
  virtual int LightSyncKindMask() const = 0;
  virtual std::uint16_t MinFirmwareVersion() const = 0;
  virtual std::uint16_t MaxFirmwareVersion() const = 0;
  virtual std::string ProfileFileExtension() const = 0;
  virtual std::string ProfileFileTitle() const = 0;
  virtual bool SupportsFirmwareUpdate() const = 0;
  virtual int BootLoaderKind() const = 0;
  virtual std::string FirmwareFileMask() const = 0;
  virtual std::string FirmwareFilePattern() const = 0;
  virtual int BootLoaderParameter() const = 0;
  // Beyond the fixed slots: the system woke from sleep while the device stayed plugged in (it
  // may have lost power meanwhile). A class that keeps settings in the device checks them here.
  virtual void OnResumed() {}

  // ---- Attach and detach ----
  // -1: lost its interface and found no other; 1: attached now, or virtual; 0: nothing changed.
  int PollInterface();
  bool IsVirtual() const { return isVirtual || vendorId < 0 || productId < 0; }
  void SetVirtual(bool value) { isVirtual = value; }
  bool IsUsable() const;

  // ---- Profiles and pages ----
  int SelectProfile(int index);
  // Remembers the page and brings it up when the device has its skin; false when the device
  // refuses the change (BeforePageChange), which leaves everything as it was.
  bool ShowPage(int page);
  int PageToShow() const { return requestedPage >= 0 ? requestedPage : shownPage; }
  int FunctionPageTab(int index) const;
  int FunctionPageTitle(int index) const;
  void ReleasePageSkins();
  void RepaintPageSkins();
  std::u16string ProductNameText() const;

  // ---- Transport ----
  bool SendCommand(std::uint8_t command, std::uint16_t address, const std::uint8_t* payload,
                   std::size_t length);
  bool SendFeatureReport(std::uint8_t reportId, const std::uint8_t* payload, std::uint16_t length);
  bool OfferInputReport(const platform::HidDevice& hid, std::uint8_t reportId,
                        const std::uint8_t* data, std::size_t size);
  bool WaitTransferGap();
  void MarkTransferTime();

  // ---- Fields, in declaration order ----
  bool commandBusy = false;
  bool firmwareInRange = true;
  int answerCommand = -1;
  int hidVersion = -1;
  std::u16string productName;
  platform::Tick lastTransferTick = 0;
  bool isVirtual = false;
  int attachGeneration = 0;
  int transferGeneration = 0;
  bool supportFlag = true;
  int vendorId = 0;
  int productId = 0;
  platform::HidDevice* hidInterface = nullptr;
  bool stateLoaded = false;
  int secondaryVersion = -1;
  int activeProfile = 0;
  int chosenProfile = 0;
  int currentProfile = 0;
  std::array<std::u16string, kProfileCount> boundApplication;
  std::array<std::unique_ptr<PageSkin>, kMaxDevicePages> pageSkins;
  int shownPage = 0;
  int requestedPage = -1;
  std::string offeredFirmwareFile;
  std::vector<std::string> firmwareFileLines;
  int offeredFirmwareVersion = -1;
  bool firmwareOffered = false;
  bool firmwareOfferSeen = true;

 protected:
  // The first two matching tests every class makes: plugged in, with the configured IDs.
  bool MatchesConfiguredIds(const platform::HidDevice& hid) const;
  // The class configuration file: copies the factory file when missing, then reads "VID", "PID"
  // (hex, -1 written back when missing) and "ActiveProfile" (0 written back when missing). Throws
  // ini::ConversionError for a value that is no number, as every configuration number does.
  void LoadClassConfig(const std::string& fileName);

  platform::HidController& hid_;
  platform::Pump& pump_;
  MainWindowPort& window_;

 private:
  // Answers received per command code. A command's wait compares the count of its own code, so
  // an echo stays seen when further reports of the same batch (the hidraw reader takes up to 64
  // per wake-up) replace answerCommand before the wait looks.
  std::array<std::uint32_t, 256> answerCounts_{};

  // The gap wait of one transfer, which ends when the device is re-attached after `generation`.
  bool WaitTransferGap(int generation);
  void Detach();
  void ClearBoundApplications();
};

}  // namespace device
