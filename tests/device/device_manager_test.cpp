// The device manager on the emulated bus: creating the list, the device pass, routing of input
// reports, selection with its announcements, and the header texts.
#include "device/device_manager.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "device/language_text.h"
#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "tests/support/echo_device.h"
#include "tests/support/recording_main_window.h"

namespace {

using device::ChangeSender;
using device::DeviceFactory;
using device::DeviceManager;
using testing_support::EchoClassDevice;
using testing_support::EchoInterface;
using testing_support::VendorIdentity;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kVendor = 0x1234;
constexpr std::uint16_t kMousePid = 0x0001;
constexpr std::uint16_t kHeadsetPid = 0x0002;

// The factory's displayText is the language index shown as the device name, so 127 reads "T127". A
// vendor of -1 is how these tests ask for a virtual device, as Create does for the headset.
DeviceFactory Echo(int vendor, int product, int displayText) {
  return [=](const device::DeviceEnvironment& environment) {
    auto created = std::make_unique<EchoClassDevice>(environment, vendor, product);
    created->displayText = displayText;
    return created;
  };
}

class DeviceManagerTest : public ::testing::Test {
 protected:
  DeviceManagerTest() {
    // Every entry reads "T<index>".
    device::SetLanguageLookup(
        [](int index) { return u"T" + utf16::FromUtf8(std::to_string(index)); });
    manager.ConnectHidEvents();
    manager.SetProgramVersion(u"1.0.0.7");
    pump.ProcessMessages();  // the bus's first enumeration comes before handling is enabled
  }
  // The global lookup is reset so no later test inherits the "T<index>" texts.
  ~DeviceManagerTest() override { device::SetLanguageLookup(nullptr); }

  // Mouse (index 0) and headset (index 1), the headset virtual when asked.
  void Create(bool virtualHeadset = false) {
    ASSERT_TRUE(manager.CreateDevices(
        {Echo(kVendor, kMousePid, 127), Echo(virtualHeadset ? -1 : kVendor, kHeadsetPid, 261)}));
    // Until handling is enabled, plugging, passes and input reports do nothing; the test
    // NothingHappensBeforeDeviceHandlingIsEnabled checks this.
    manager.EnableDeviceHandling();
  }
  // The static_cast holds because every factory in these tests builds an EchoClassDevice.
  EchoClassDevice& At(int index) { return static_cast<EchoClassDevice&>(*manager.DeviceAt(index)); }
  // Lets the bus announce what happened; the manager runs its device pass.
  void Settle() { pump.Advance(20); }
  void SendAnswer(EchoInterface& from) {
    // Filling with 0x11 makes data byte 0, and so the owner's answerCommand, 0x11.
    Bytes data(63, 0x11);
    from.SendInput(4, data.data(), data.size());
  }

  platform::SimPump pump{5000};
  sim::SimHidBus bus{pump};
  RecordingMainWindow window;
  EchoInterface mouse{bus, "mouse", VendorIdentity(kVendor, kMousePid, 0x0099, u"Echo Mouse")};
  EchoInterface headset{bus, "headset", VendorIdentity(kVendor, kHeadsetPid, 0x0099)};
  DeviceManager manager{bus, pump, window};
};

TEST_F(DeviceManagerTest, CreateDevicesFillsTheListInOrder) {
  Create();
  EXPECT_EQ(manager.DeviceCount(), 2);
  EXPECT_EQ(At(0).productId, kMousePid);
  EXPECT_EQ(At(1).productId, kHeadsetPid);
  // An index past either end of the list gives nullptr rather than a device.
  EXPECT_EQ(manager.DeviceAt(2), nullptr);
  EXPECT_EQ(manager.DeviceAt(-1), nullptr);
  EXPECT_EQ(manager.CurrentDevice(), &At(0));
  EXPECT_FALSE(At(0).IsVirtual());

  // DestroyDevices empties the list and clears the current device as well.
  manager.DestroyDevices();
  EXPECT_EQ(manager.DeviceCount(), 0);
  EXPECT_EQ(manager.CurrentDevice(), nullptr);
}

TEST_F(DeviceManagerTest, CreateDevicesFailures) {
  // One device more than kDeviceMaxCount is refused with a startup failure message, while exactly
  // kDeviceMaxCount is accepted.
  std::vector<DeviceFactory> tooMany(DeviceManager::kDeviceMaxCount + 1, Echo(-1, -1, 127));
  EXPECT_FALSE(manager.CreateDevices(tooMany));
  EXPECT_TRUE(window.Called("StartupFailure deviceMaxCount > DEVICE_MAX_COUNT!!"));
  EXPECT_EQ(manager.DeviceCount(), 0);

  std::vector<DeviceFactory> full(DeviceManager::kDeviceMaxCount, Echo(-1, -1, 127));
  EXPECT_TRUE(manager.CreateDevices(full));
  EXPECT_EQ(manager.DeviceCount(), DeviceManager::kDeviceMaxCount);

  // A factory that returns no device makes the whole CreateDevices call fail.
  DeviceFactory none = [](const device::DeviceEnvironment&) {
    return std::unique_ptr<device::TClassDevice>();
  };
  EXPECT_FALSE(manager.CreateDevices({Echo(-1, -1, 127), none}));
}

TEST_F(DeviceManagerTest, DemoModeMakesEveryDeviceVirtual) {
  // Demo mode is set before the devices are created, which makes each one virtual. The header
  // version then gains the "DEMO-" prefix.
  manager.SetDemoMode(true);
  Create();
  EXPECT_TRUE(At(0).IsVirtual());
  EXPECT_TRUE(At(1).IsVirtual());
  Settle();  // nothing plugged: both present anyway
  // The test runs the controller's device pass directly. With no interface plugged, the virtual
  // devices still count as present.
  manager.HidCtrlDeviceChange(ChangeSender::HidController);
  EXPECT_TRUE(manager.AnyDevicePresent(true));
  ASSERT_TRUE(manager.SelectDevice(0, true, true));
  EXPECT_EQ(window.header.swFwVersion, u"DEMO-SW: 1.0.0.7   FW: (Virtual Device)");
}

TEST_F(DeviceManagerTest, NothingHappensBeforeDeviceHandlingIsEnabled) {
  ASSERT_TRUE(manager.CreateDevices({Echo(kVendor, kMousePid, 127)}));
  int firmwareReports = 0;
  manager.AddFirmwareReceiver([&](platform::HidDevice&, std::uint8_t, const std::uint8_t*,
                                  std::size_t) { ++firmwareReports; });
  mouse.Plug();
  Settle();
  EXPECT_EQ(At(0).hidInterface, nullptr);
  // Before handling is enabled, the plugged mouse is not claimed, the window gets no call, and its
  // input reaches no firmware receiver.
  EXPECT_TRUE(window.calls.empty());
  const Bytes data(63, 0);
  manager.HidCtrlDeviceData(*bus.Devices()[0], 4, data.data(), data.size());
  EXPECT_EQ(firmwareReports, 0);
}

TEST_F(DeviceManagerTest, FirstPassAttachesSelectsAndShowsTheWindow) {
  Create();
  mouse.Plug();
  Settle();
  EXPECT_TRUE(At(0).IsUsable());
  EXPECT_TRUE(At(0).stateLoaded);
  EXPECT_FALSE(At(1).IsUsable());
  EXPECT_EQ(manager.CurrentDeviceIndex(), 0);
  EXPECT_TRUE(window.Called("SetTrayState -1"));
  EXPECT_TRUE(window.Called("ShowMainWindow true true"));
  EXPECT_FALSE(manager.ShowAtStart());
  EXPECT_TRUE(window.Called("SetWatcherActive true true"));
  EXPECT_TRUE(window.Called("RecheckFirmwareOffer"));
  // The attach's tick report and the pass's.
  EXPECT_EQ(mouse.Of(sim::EmulatedHidDevice::RequestKind::SetFeature).size(), 2u);

  EXPECT_EQ(window.header.deviceName, u"T127");
  // A version word shows as its high byte, a dot, then its low byte as two hex digits. So 0x0099
  // gives "0.99" and 0x0100 gives "1.00".
  EXPECT_EQ(window.header.swFwVersion, u"SW: 1.0.0.7   FW: 0.99");
  EXPECT_EQ(window.header.hwVersion, u"FW: 0.99");
  EXPECT_FALSE(window.header.deviceCycling);
  EXPECT_TRUE(window.header.updateTool);
  EXPECT_EQ(window.header.deviceImageFile, "echo_image.jpg");
}

TEST_F(DeviceManagerTest, InputReportsGoToTheirOwnerThenToTheFirmwareReceivers) {
  Create();
  std::vector<std::string> seen;
  manager.AddFirmwareReceiver([&](platform::HidDevice& hid, std::uint8_t, const std::uint8_t*,
                                  std::size_t) { seen.push_back(hid.Path()); });
  mouse.Plug();
  headset.Plug();
  Settle();
  ASSERT_TRUE(At(0).IsUsable());
  ASSERT_TRUE(At(1).IsUsable());

  // Each report is given to the device owning the sending interface, then to every firmware
  // receiver in arrival order.
  SendAnswer(headset);
  Settle();
  EXPECT_EQ(At(0).accepted, 0);
  EXPECT_EQ(At(1).accepted, 1);
  SendAnswer(mouse);
  Settle();
  EXPECT_EQ(At(0).accepted, 1);
  EXPECT_EQ(At(1).accepted, 1);
  EXPECT_EQ(At(0).answerCommand, 0x11);

  // A report nobody owns changes nothing in the devices but still reaches the receivers.
  EchoInterface stranger(bus, "stranger", VendorIdentity(0x4321, 0x0001, 0x0001));
  stranger.Plug();
  Settle();
  platform::HidDevice* unowned = nullptr;
  for (platform::HidDevice* hid : bus.Devices())
    if (hid->Attributes().vendorId == 0x4321) unowned = hid;
  ASSERT_NE(unowned, nullptr);
  const Bytes data(63, 0x22);
  manager.HidCtrlDeviceData(*unowned, 4, data.data(), data.size());
  EXPECT_EQ(At(0).accepted + At(1).accepted, 2);
  EXPECT_EQ(At(0).answerCommand, 0x11);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], At(1).hidInterface->Path());
  EXPECT_EQ(seen[1], At(0).hidInterface->Path());
  EXPECT_EQ(seen[2], unowned->Path());
}

TEST_F(DeviceManagerTest, CyclingWrapsBothWays) {
  // These are three virtual devices with no interfaces. The pass run directly makes them
  // selectable.
  ASSERT_TRUE(manager.CreateDevices({Echo(-1, -1, 127), Echo(-1, -1, 261), Echo(-1, -1, 300)}));
  manager.EnableDeviceHandling();
  manager.HidCtrlDeviceChange(ChangeSender::HidController);

  // Stepping back from index 0 wraps to 2, and stepping forward from 2 wraps to 0.
  EXPECT_TRUE(manager.SelectPreviousDevice());
  EXPECT_TRUE(window.header.deviceCycling);
  EXPECT_EQ(manager.CurrentDeviceIndex(), 2);
  EXPECT_TRUE(manager.SelectNextDevice());
  EXPECT_EQ(manager.CurrentDeviceIndex(), 0);
  EXPECT_TRUE(manager.SelectNextDevice());
  EXPECT_EQ(manager.CurrentDeviceIndex(), 1);
  EXPECT_EQ(window.header.deviceName, u"T261");
  EXPECT_EQ(window.header.swFwVersion, u"SW: 1.0.0.7   FW: (Virtual Device)");

  // A device whose state is not loaded is skipped.
  At(2).stateLoaded = false;
  EXPECT_TRUE(manager.SelectNextDevice());
  EXPECT_EQ(manager.CurrentDeviceIndex(), 0);
  EXPECT_FALSE(manager.SelectDevice(2, false, false));
  EXPECT_FALSE(manager.SelectDevice(3, false, false));
}

TEST_F(DeviceManagerTest, SelectingAnnouncesAndShowsThePage) {
  ASSERT_TRUE(manager.CreateDevices({Echo(-1, -1, 127), Echo(-1, -1, 261)}));
  manager.EnableDeviceHandling();
  manager.HidCtrlDeviceChange(ChangeSender::HidController);
  At(1).requestedPage = 2;
  At(0).pageChanges.clear();
  At(1).pageChanges.clear();
  window.calls.clear();
  EXPECT_TRUE(manager.SelectDevice(1, false, true));
  // Switching devices rebuilds the page bar and profile menu and shows the captions. It then opens
  // the new device's requestedPage, 2.
  EXPECT_THAT(window.calls, ::testing::ElementsAre("RebuildFunctionPageBar", "RefreshProfileMenu",
                                                   "ShowHeaderCaptions", "SelectFunctionPage 2"));
  // The other device learns that its pages are off the screen.
  EXPECT_EQ(At(0).pageChanges, std::vector<int>{-1});
  EXPECT_TRUE(At(1).pageChanges.empty());
  // Staying on the same device rebuilds nothing unless forced.
  window.calls.clear();
  EXPECT_TRUE(manager.SelectDevice(1, false, true));
  EXPECT_THAT(window.calls, ::testing::ElementsAre("RefreshProfileMenu", "ShowHeaderCaptions"));
}

TEST_F(DeviceManagerTest, PluggingTheMouseBesideTheVirtualHeadsetAnnouncesItsRange) {
  // The headset is virtual and present while nothing is plugged. The mouse is plugged later with
  // firmware 0x0100, above the range 0.01 to 0.99 that the announcement reports.
  Create(/*virtualHeadset=*/true);
  Settle();
  manager.HidCtrlDeviceChange(ChangeSender::HidController);
  EXPECT_TRUE(window.Called("ShowMainWindow true true"));
  ASSERT_TRUE(manager.SelectNextDevice());  // the window would select the present headset
  ASSERT_EQ(manager.CurrentDeviceIndex(), 1);

  window.calls.clear();
  mouse.SetIdentity(VendorIdentity(kVendor, kMousePid, 0x0100));
  mouse.Plug();
  Settle();
  // The newly plugged mouse becomes the current device, and the main window is shown with false as
  // its first argument this time.
  EXPECT_EQ(manager.CurrentDeviceIndex(), 0);
  EXPECT_FALSE(At(0).firmwareInRange);
  EXPECT_TRUE(window.Called("MessageBox T127 | T226: 0.01 - 0.99"));
  EXPECT_TRUE(window.Called("ShowMainWindow false true"));
  EXPECT_EQ(window.header.swFwVersion, u"SW: 1.0.0.7   FW: 1.00");
}

TEST_F(DeviceManagerTest, AnnouncementsNeedTheForegroundAndAUsableInterface) {
  Create(/*virtualHeadset=*/true);
  mouse.SetIdentity(VendorIdentity(kVendor, kMousePid, 0x0100));
  mouse.Plug();
  Settle();
  window.calls.clear();
  // Out of the foreground, no announcement is made. The virtual headset has no interface, so it
  // gets none in the foreground either.
  window.foreground = false;
  EXPECT_TRUE(manager.SelectDevice(0, true, true));
  EXPECT_TRUE(manager.SelectDevice(1, true, true));  // virtual: no interface, no announcement
  window.foreground = true;
  EXPECT_TRUE(manager.SelectDevice(1, true, true));
  for (const std::string& call : window.calls)
    EXPECT_EQ(call.rfind("MessageBox", 0), std::string::npos);

  // In range but not supported by the system.
  mouse.Unplug();
  // Version 0x0050 is within range, so only the cleared supportFlag leads to the "T279" message.
  mouse.SetIdentity(VendorIdentity(kVendor, kMousePid, 0x0050));
  mouse.Plug();
  Settle();
  At(0).supportFlag = false;
  EXPECT_TRUE(manager.SelectDevice(0, true, true));
  EXPECT_TRUE(window.Called("MessageBox T127 | T279"));
}

TEST_F(DeviceManagerTest, LosingTheCurrentDeviceSelectsTheNextAndLosingAllHidesTheWindow) {
  Create();
  mouse.Plug();
  headset.Plug();
  Settle();
  ASSERT_TRUE(manager.SelectDevice(1, false, false));
  // deviceCycling is set while both devices are present, and it clears once only one remains.
  EXPECT_TRUE(window.header.deviceCycling);

  headset.Unplug();
  Settle();
  EXPECT_EQ(manager.CurrentDeviceIndex(), 0);
  EXPECT_FALSE(window.header.deviceCycling);

  window.calls.clear();
  mouse.Unplug();
  Settle();
  EXPECT_FALSE(manager.AnyDevicePresent(false));
  // Losing the last device deactivates the watcher, resets the tray, closes the window and
  // rechecks the firmware offer, in that order.
  EXPECT_THAT(window.calls, ::testing::ElementsAre("SetWatcherActive false true", "SetTrayState -1",
                                                   "CloseMainWindow", "RecheckFirmwareOffer"));
}

TEST_F(DeviceManagerTest, AnotherDeviceAttachingReloadsIt) {
  Create();
  mouse.Plug();
  Settle();
  const int mouseReloads = At(0).reloads;
  window.calls.clear();
  headset.Plug();
  Settle();
  // Only the device that attached is reloaded. The current selection stays on the mouse, and the
  // window is not shown again.
  EXPECT_EQ(At(1).reloads, 1);
  EXPECT_EQ(At(0).reloads, mouseReloads);
  EXPECT_EQ(manager.CurrentDeviceIndex(), 0);
  EXPECT_TRUE(window.Called("ShowHeaderCaptions"));
  EXPECT_FALSE(window.Called("ShowMainWindow true true"));
  EXPECT_TRUE(window.header.deviceCycling);
}

TEST_F(DeviceManagerTest, InternalRefreshNeedsAnUpdateDeviceWithSecondFirmware) {
  Create();
  int bootLoaderScans = 0;
  manager.SetBootLoaderScan([&] { ++bootLoaderScans; });
  mouse.Plug();
  Settle();
  EXPECT_EQ(bootLoaderScans, 1);  // after the controller's pass
  window.calls.clear();
  // With no firmware-update device set, an internal refresh makes no window call.
  manager.HidCtrlDeviceChange(ChangeSender::InternalRefresh);
  EXPECT_TRUE(window.calls.empty());

  At(0).hasSecondary = true;
  manager.SetFirmwareUpdate(&At(0), false);
  // An update device with secondary firmware has its secondary refreshed and is reloaded on an
  // internal refresh, and the firmware offer is rechecked.
  manager.HidCtrlDeviceChange(ChangeSender::InternalRefresh);
  EXPECT_EQ(At(0).secondaryRefreshes, 1);
  EXPECT_GE(At(0).reloads, 1);
  EXPECT_TRUE(window.Called("RecheckFirmwareOffer"));

  EXPECT_EQ(bootLoaderScans, 1);  // not after an internal refresh

  At(0).secondaryVersion = 0x0105;
  manager.RefreshHeaderCaptions();
  // With a secondary version, the header shows both versions joined by a dash: 0x0099 and 0x0105
  // give "0.99-1.05".
  EXPECT_EQ(window.header.hwVersion, u"FW: 0.99-1.05");
}

TEST_F(DeviceManagerTest, FirmwareUpdateKeepsTheDevicePresent) {
  Create();
  mouse.Plug();
  Settle();
  manager.SetFirmwareUpdate(&At(0), true);
  mouse.Unplug();  // restarting into its boot loader
  Settle();
  // While marked as updating, the unplugged mouse still counts as present, with its state unloaded
  // and "---" as its version.
  EXPECT_TRUE(manager.IsDevicePresent(&At(0), true));
  EXPECT_FALSE(At(0).stateLoaded);
  EXPECT_EQ(window.header.hwVersion, u"FW: ---");
  manager.SetFirmwareUpdate(nullptr, false);
  // Clearing the update device leaves the unplugged mouse absent.
  EXPECT_FALSE(manager.IsDevicePresent(&At(0), false));
}

TEST_F(DeviceManagerTest, SyncPageLearnsThePresentKinds) {
  Create(/*virtualHeadset=*/true);
  window.syncPageShown = true;
  Settle();
  manager.HidCtrlDeviceChange(ChangeSender::HidController);
  // With the sync page shown, the pass tells the window which kinds are present.
  EXPECT_TRUE(window.Called("RefreshSyncKinds 2 true"));
}

TEST_F(DeviceManagerTest, TickReportsToOneOrAll) {
  Create();
  mouse.Plug();
  headset.Plug();
  Settle();
  mouse.ClearRequests();
  headset.ClearRequests();
  // An index sends a tick report to that device only, and -1 sends one to every attached device.
  manager.SendTickReports(1);
  EXPECT_TRUE(mouse.Requests().empty());
  EXPECT_EQ(headset.Requests().size(), 1u);
  manager.SendTickReports(-1);
  EXPECT_EQ(mouse.Requests().size(), 1u);
  EXPECT_EQ(headset.Requests().size(), 2u);
}

}  // namespace
