#include "device/class_device.h"

#include <QString>

#include "common/ini_file.h"
#include "common/paths.h"
#include "device/hid_interface.h"

namespace device {

TClassDevice::TClassDevice(const DeviceEnvironment& environment)
    : hid_(environment.hid), pump_(environment.pump), window_(environment.window) {
  lastTransferTick = pump_.Now();
}

TClassDevice::~TClassDevice() {
  ReleasePageSkins();
  // Hand a still-claimed interface back so the controller does not keep it for a dead owner.
  if (hidInterface) {
    platform::HidDevice* hid = hidInterface;
    hidInterface = nullptr;
    hid_.CheckIn(hid);
  }
}

bool TClassDevice::IsUsable() const { return IsInterfaceUsable(hidInterface); }

void TClassDevice::ClearBoundApplications() {
  for (auto& path : boundApplication) path.clear();
}

// ---- Attach and detach ----

void TClassDevice::Detach() {
  platform::HidDevice* hid = hidInterface;
  hidInterface = nullptr;
  hid_.CheckIn(hid);
  hidVersion = -1;
  // The next interface is judged on its own version.
  firmwareInRange = true;
  secondaryVersion = -1;
  productName.clear();
  stateLoaded = false;
  commandBusy = false;
  firmwareOfferSeen = true;
  offeredFirmwareFile.clear();
  offeredFirmwareVersion = -1;
  firmwareOffered = false;
  firmwareFileLines.clear();
  ClearBoundApplications();
  OnDetached();
  MarkTransferTime();
}

int TClassDevice::PollInterface() {
  int result = 0;
  if (pump_.Terminating()) return 0;
  if (hidInterface && hidInterface->IsCheckedOut() && !hidInterface->IsPluggedIn()) {
    Detach();
    result = -1;
  }
  if (hidInterface) return result;

  // The class's predicate decides which interface is ours. It may wait in the pump (the headset
  // asks the audio driver), and a device pass run meanwhile may claim and attach an interface
  // for this object: that claim stands, and one this pass found besides goes back.
  platform::HidDevice* claimed =
      hid_.CheckOut([this](platform::HidDevice& hid) { return MatchesInterface(hid); });
  if (hidInterface) {
    if (claimed && claimed != hidInterface) hid_.CheckIn(claimed);
    return result;
  }
  hidInterface = claimed;
  if (!IsVirtual() && !IsUsable()) return result;

  if (IsUsable()) {
    ++attachGeneration;
    MarkTransferTime();
    commandBusy = false;
    hidVersion = hidInterface->Attributes().version;
    productName = hidInterface->ProductName();
    firmwareInRange = MinFirmwareVersion() <= hidVersion && hidVersion <= MaxFirmwareVersion();
  } else {
    firmwareInRange = true;
  }
  ClearBoundApplications();
  OnAttached();
  if (IsUsable()) SendTickReport();
  return 1;
}

bool TClassDevice::MatchesConfiguredIds(const platform::HidDevice& hid) const {
  if (!IsInterfacePresent(&hid)) return false;
  const platform::HidAttributes attributes = hid.Attributes();
  return vendorId == attributes.vendorId && productId == attributes.productId;
}

void TClassDevice::LoadClassConfig(const std::string& fileName) {
  // Without the file or its factory copy nothing is read: the IDs stay 0 and never match.
  if (!paths::EnsureFactoryCopy(fileName)) return;
  const std::filesystem::path file = paths::DataFile(fileName);
  vendorId = ini::ReadIntKey(file, "Setting", "VID", -1, true);
  productId = ini::ReadIntKey(file, "Setting", "PID", -1, true);
  int profile = ini::ReadIntKey(file, "Setting", "ActiveProfile", 0, false);
  // A profile index outside the five would address records that do not exist.
  if (profile < 0 || profile >= kProfileCount) profile = 0;
  activeProfile = chosenProfile = currentProfile = profile;
}

// ---- Base behaviour of the virtual operations ----

void TClassDevice::Reload(bool show) {
  if (IsVirtual() || IsUsable()) SelectProfile(activeProfile);
}

void TClassDevice::CommitProfile(bool makeChosen) {
  if (makeChosen) chosenProfile = currentProfile;
}

std::uint8_t* TClassDevice::ButtonLaunchPath(int index, int& outIndex) { return nullptr; }

int TClassDevice::FunctionPages(FunctionPageTable& table) const {
  table = {};
  table[0] = {language_entry::kButton, language_entry::kButtonAssignment};
  table[1] = {language_entry::kSensitivity, language_entry::kSensitivity};
  table[2] = {language_entry::kLightingEffect, language_entry::kLighting};
  return 3;
}

int TClassDevice::ProfileMatchesApplication(int profileIndex,
                                            const std::u16string& executablePath) const {
  if (profileIndex < 0 || profileIndex >= kProfileCount) return -1;
  const std::u16string& bound = boundApplication[profileIndex];
  if (bound.empty()) return -1;  // an empty binding never matches a real program
  const QString a = QString::fromStdU16String(bound);
  const QString b = QString::fromStdU16String(executablePath);
  return a.compare(b, Qt::CaseInsensitive) == 0 ? profileIndex : -1;
}

bool TClassDevice::BuildPages(const std::filesystem::path& skinDir, MainWindowPort& window,
                              int pageLeft, int pageTop) {
  ReleasePageSkins();
  shownPage = 0;
  return true;
}

void TClassDevice::SetPagesFont(const std::u16string& fontName, int size) {
  for (auto& page : pageSkins)
    if (page) page->SetFont(fontName, size);
}

// ---- Profiles and pages ----

int TClassDevice::SelectProfile(int index) {
  index = NormaliseProfileIndex(index);
  if (index >= 0 && index < kProfileCount) {
    currentProfile = index;
    ApplyProfile(index);
  }
  return index;
}

bool TClassDevice::ShowPage(int page) {
  page = BeforePageChange(page);
  if (page < 0) return false;
  requestedPage = page;
  if (page < kMaxDevicePages && pageSkins[page]) {
    pageSkins[page]->BringUp();
    shownPage = page;
    OnPageShown(page);
  }
  return true;
}

int TClassDevice::FunctionPageTab(int index) const {
  FunctionPageTable table{};
  const int count = FunctionPages(table);
  if (index < 0 || index >= count || index >= kMaxDevicePages) return -1;
  return table[index].tabText;
}

int TClassDevice::FunctionPageTitle(int index) const {
  FunctionPageTable table{};
  const int count = FunctionPages(table);
  if (index < 0 || index >= count || index >= kMaxDevicePages) return -1;
  return table[index].titleText;
}

void TClassDevice::ReleasePageSkins() {
  for (auto& page : pageSkins) page.reset();
}

void TClassDevice::RepaintPageSkins() {
  for (auto& page : pageSkins)
    if (page) page->Repaint();
}

std::u16string TClassDevice::ProductNameText() const {
  return IsUsable() ? productName : std::u16string();
}

}  // namespace device
