// Attaching and detaching, the class configuration file, profiles, pages and bound programs of
// the device base class.
#include <gmock/gmock.h>

#include <memory>
#include <vector>

#include "common/ini_file.h"
#include "common/paths.h"
#include "tests/device/device_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::EchoClassDevice;
using testing_support::EchoInterface;
using testing_support::VendorIdentity;

// Takes the echo interface, bus, pump, environment and device from DeviceFixture and adds nothing
// of its own.
class ClassDeviceTest : public DeviceFixture {};

// The first poll after plugging attaches: PollInterface returns 1, the generation becomes 1, and
// version and name come from the identity. Exactly one SetFeature is sent. Unplugging returns -1
// and resets the per-attachment fields checked below. Replugging with another identity attaches
// again as generation 2.
TEST_F(ClassDeviceTest, AttachDetachAndReattach) {
  echo.Plug();
  // Processes pending pump messages before the first poll.
  pump.ProcessMessages();
  ASSERT_EQ(device.PollInterface(), 1);
  EXPECT_EQ(device.attachGeneration, 1);
  EXPECT_EQ(device.hidVersion, 0x0099);
  EXPECT_EQ(device.ProductNameText(), u"Echo Device");
  EXPECT_TRUE(device.firmwareInRange);
  EXPECT_TRUE(device.stateLoaded);
  ASSERT_EQ(echo.Of(Kind::SetFeature).size(), 1u);  // the tick report
  EXPECT_EQ(echo.Of(Kind::SetFeature)[0].data[0], 0x3F);

  // Nothing changed: nothing happens.
  EXPECT_EQ(device.PollInterface(), 0);
  EXPECT_EQ(device.attachedCalls, 1);

  // These values are set only to show that detaching clears them.
  device.firmwareOffered = true;
  device.firmwareOfferSeen = false;
  device.offeredFirmwareFile = "fw.hex";
  device.offeredFirmwareVersion = 0x0100;
  device.firmwareFileLines = {":00000001FF"};
  device.boundApplication[2] = u"/usr/bin/game";
  echo.Unplug();
  EXPECT_FALSE(device.IsUsable());
  EXPECT_EQ(device.PollInterface(), -1);
  EXPECT_EQ(device.hidInterface, nullptr);
  EXPECT_EQ(device.hidVersion, -1);
  EXPECT_EQ(device.secondaryVersion, -1);
  EXPECT_TRUE(device.productName.empty());
  EXPECT_FALSE(device.stateLoaded);
  EXPECT_FALSE(device.firmwareOffered);
  // Unlike the other fields, firmwareOfferSeen ends up true after a detach.
  EXPECT_TRUE(device.firmwareOfferSeen);
  EXPECT_TRUE(device.offeredFirmwareFile.empty());
  EXPECT_EQ(device.offeredFirmwareVersion, -1);
  EXPECT_TRUE(device.firmwareFileLines.empty());
  EXPECT_TRUE(device.boundApplication[2].empty());
  EXPECT_EQ(device.detachedCalls, 1);
  // Once detached, later polls report no change.
  EXPECT_EQ(device.PollInterface(), 0);

  // Cleared so that the count below covers only the second attachment's report.
  echo.ClearRequests();
  echo.SetIdentity(VendorIdentity(kVendor, kProduct, 0x0042, u"Echo Two"));
  echo.Plug();
  EXPECT_EQ(device.PollInterface(), 1);
  EXPECT_EQ(device.attachGeneration, 2);
  EXPECT_EQ(device.hidVersion, 0x0042);
  EXPECT_EQ(device.ProductNameText(), u"Echo Two");
  EXPECT_EQ(echo.Of(Kind::SetFeature).size(), 1u);
}

// Attaches at each version and checks firmwareInRange. 0x0001 and 0x0099 pass, while 0x0000,
// 0x009A and 0x0100 fail. Each case unplugs again, so every pass starts detached.
TEST_F(ClassDeviceTest, FirmwareRangeIsChecked) {
  const struct {
    std::uint16_t version;
    bool inRange;
  } cases[] = {{0x0099, true}, {0x009A, false}, {0x0000, false}, {0x0001, true}, {0x0100, false}};
  for (const auto& c : cases) {
    echo.SetIdentity(VendorIdentity(kVendor, kProduct, c.version));
    echo.Plug();
    ASSERT_EQ(device.PollInterface(), 1);
    EXPECT_EQ(device.firmwareInRange, c.inRange) << std::hex << c.version;
    echo.Unplug();
    ASSERT_EQ(device.PollInterface(), -1);
  }
}

// The altered descriptor byte gives another usage, so the poll returns 0. No interface is claimed,
// and the bus still reports the interface as not checked out.
TEST_F(ClassDeviceTest, InterfaceOfAnotherShapeIsLeftUnclaimed) {
  sim::EmulatedIdentity shape = VendorIdentity(kVendor, kProduct, 0x0099);
  shape.reportDescriptor[4] = 0x01;  // usage 0xFF01
  echo.SetIdentity(shape);
  echo.Plug();
  EXPECT_EQ(device.PollInterface(), 0);
  EXPECT_EQ(device.hidInterface, nullptr);
  ASSERT_EQ(bus.Devices().size(), 1u);
  EXPECT_FALSE(bus.Devices()[0]->IsCheckedOut());
}

// A vendor id of -1 makes the device virtual. Every poll returns 1 and calls Attached again, yet
// nothing is claimed, the generation stays 0, no request is sent and the name stays empty.
TEST_F(ClassDeviceTest, DeviceWithoutIdsIsVirtualAndNeverClaims) {
  EchoClassDevice unconfigured(environment, -1, kProduct);
  echo.Plug();
  EXPECT_TRUE(unconfigured.IsVirtual());
  for (int pass = 1; pass <= 2; ++pass) {
    EXPECT_EQ(unconfigured.PollInterface(), 1);
    EXPECT_EQ(unconfigured.attachedCalls, pass);
  }
  EXPECT_EQ(unconfigured.hidInterface, nullptr);
  EXPECT_TRUE(unconfigured.firmwareInRange);
  EXPECT_EQ(unconfigured.attachGeneration, 0);
  EXPECT_TRUE(echo.Requests().empty());  // no tick report without an interface
  EXPECT_TRUE(unconfigured.ProductNameText().empty());
}

// A configured device marked virtual counts as present before anything is plugged in. Once the
// interface appears, it is still claimed as generation 1, and the next poll reports no change.
TEST_F(ClassDeviceTest, DemoDeviceStillClaimsItsProduct) {
  device.SetVirtual(true);
  EXPECT_EQ(device.PollInterface(), 1);  // virtual: present without an interface
  echo.Plug();
  EXPECT_EQ(device.PollInterface(), 1);
  EXPECT_TRUE(device.IsUsable());
  EXPECT_EQ(device.attachGeneration, 1);
  EXPECT_EQ(device.PollInterface(), 0);
}

// Uses the temporary directory as the file roots, so each test writes its own configuration files.
class ClassConfigTest : public DeviceFixture {
 protected:
  ClassConfigTest() { dir.UseAsRoots(); }
  // Each call builds a fresh device with ids 0 and 0 and the configuration file name, so any ids
  // come from the file.
  std::unique_ptr<EchoClassDevice> Load() {
    return std::make_unique<EchoClassDevice>(environment, 0, 0, "echo_config.ini");
  }
  std::filesystem::path File() const { return paths::DataFile("echo_config.ini"); }
  TempDir dir;
};

// A file without VID and PID gives -1 for both and makes the device virtual. FFFFFFFF is written
// back for each key. ActiveProfile 3 sets the active, chosen and current profile alike.
TEST_F(ClassConfigTest, MissingIdsAreWrittenBackAndMakeTheDeviceVirtual) {
  TempDir::Write(File(), "[Setting]\nActiveProfile=3\n");
  auto loaded = Load();
  EXPECT_EQ(loaded->vendorId, -1);
  EXPECT_EQ(loaded->productId, -1);
  EXPECT_TRUE(loaded->IsVirtual());
  EXPECT_EQ(ini::ReadValue(File(), "Setting", "VID"), "FFFFFFFF");
  EXPECT_EQ(ini::ReadValue(File(), "Setting", "PID"), "FFFFFFFF");
  EXPECT_EQ(loaded->activeProfile, 3);
  EXPECT_EQ(loaded->chosenProfile, 3);
  EXPECT_EQ(loaded->currentProfile, 3);
}

// VID=FFFF is read as vendor 0xFFFF, not as a missing id, so the device is real. ActiveProfile=9
// names no profile and falls back to 0.
TEST_F(ClassConfigTest, VendorFFFFIsARealDevice) {
  TempDir::Write(File(), "[Setting]\nVID=FFFF\nPID=5678\nActiveProfile=9\n");
  auto loaded = Load();
  EXPECT_EQ(loaded->vendorId, 0xFFFF);
  EXPECT_FALSE(loaded->IsVirtual());
  EXPECT_EQ(loaded->activeProfile, 0);  // no such profile: the first one

  echo.Plug();  // vendor 0x1234
  EXPECT_EQ(loaded->PollInterface(), 0);
  // A second interface, whose vendor and product match the loaded ids, is claimed on the next
  // poll.
  EchoInterface ffff(bus, "ffff", VendorIdentity(0xFFFF, 0x5678, 0x0010));
  ffff.Plug();
  EXPECT_EQ(loaded->PollInterface(), 1);
  EXPECT_EQ(loaded->hidInterface->Attributes().vendorId, 0xFFFF);
  loaded.reset();  // hands the interface back before `ffff` leaves
}

// With no data file, the resource copy named with -set supplies the ids and the profile, and the
// data file exists afterwards.
TEST_F(ClassConfigTest, FactoryCopyIsTakenWhenTheFileIsMissing) {
  TempDir::Write(paths::ResourceFile("echo_config-set.ini"),
                 "[Setting]\nVID=1234\nPID=5678\nActiveProfile=1\n");
  auto loaded = Load();
  EXPECT_EQ(loaded->vendorId, 0x1234);
  EXPECT_EQ(loaded->productId, 0x5678);
  EXPECT_EQ(loaded->activeProfile, 1);
  EXPECT_TRUE(std::filesystem::exists(File()));
}

// With neither file, the ids stay at the constructor's zeros, the device is real, and no file is
// created.
TEST_F(ClassConfigTest, NoFileAtAllLeavesIdsZero) {
  auto loaded = Load();
  EXPECT_EQ(loaded->vendorId, 0);
  EXPECT_EQ(loaded->productId, 0);
  EXPECT_FALSE(loaded->IsVirtual());
  EXPECT_FALSE(std::filesystem::exists(File()));
}

// A VID holding a non-hex letter makes the constructor throw ini::ConversionError.
TEST_F(ClassConfigTest, TextForANumberIsAConversionError) {
  TempDir::Write(File(), "[Setting]\nVID=12G4\nPID=5678\n");
  EXPECT_THROW(Load(), ini::ConversionError);
}

// SelectProfile returns the index it was given but stores only 0 to 4, so 5 and -1 leave
// currentProfile at 0. CommitProfile(true) copies the current profile into chosenProfile, while
// false leaves it. Reload(true) changes nothing until the device is attached; after that it resets
// currentProfile to activeProfile.
TEST_F(ClassDeviceTest, SelectProfileKeepsToTheFiveProfiles) {
  for (int index : {5, -1}) {
    EXPECT_EQ(device.SelectProfile(index), index);
    EXPECT_EQ(device.currentProfile, 0);
  }
  EXPECT_EQ(device.SelectProfile(3), 3);
  EXPECT_EQ(device.currentProfile, 3);

  device.CommitProfile(false);
  EXPECT_EQ(device.chosenProfile, 0);
  device.CommitProfile(true);
  EXPECT_EQ(device.chosenProfile, 3);

  device.activeProfile = 1;
  device.Reload(true);  // neither usable nor virtual: nothing
  EXPECT_EQ(device.currentProfile, 3);
  Attach();
  device.Reload(true);
  EXPECT_EQ(device.currentProfile, 1);
}

// A page that counts what the device does with it.
struct PageLog {
  int broughtUp = 0;
  int repainted = 0;
  int destroyed = 0;
  std::u16string font;
};
// Counts the device's calls into the shared PageLog; it has no skin of its own.
class CountingPage : public device::PageSkin {
 public:
  explicit CountingPage(PageLog& log) : log_(log) {}
  ~CountingPage() override { ++log_.destroyed; }
  skin::TSkin* Skin() override { return nullptr; }
  void BringUp() override { ++log_.broughtUp; }
  void Repaint() override { ++log_.repainted; }
  void SetFont(const std::u16string& name, int size) override { log_.font = name; }

 private:
  PageLog& log_;
};

// When BeforePageChange returns -1, ShowPage returns false and leaves requestedPage, shownPage and
// the page untouched. The skin is reset by hand because log is destroyed before refusing, and the
// page's destructor writes to log.
TEST_F(ClassDeviceTest, APageChangeTheDeviceRefusesIsReportedAndChangesNothing) {
  struct RefusingDevice : testing_support::EchoClassDevice {
    using EchoClassDevice::EchoClassDevice;
    int BeforePageChange(int) override { return -1; }
  } refusing{environment, kVendor, kProduct};
  PageLog log;
  refusing.pageSkins[1] = std::make_unique<CountingPage>(log);
  refusing.requestedPage = 3;
  EXPECT_FALSE(refusing.ShowPage(1));
  EXPECT_EQ(refusing.requestedPage, 3);
  EXPECT_EQ(refusing.shownPage, 0);
  EXPECT_EQ(log.broughtUp, 0);
  refusing.pageSkins[1].reset();
}

// Page 4 is only recorded as requested and returned by PageToShow. Page 1 has a skin, so it is
// brought up and shown. Page 2 has none, so only requestedPage moves. BuildPages destroys the
// existing skin and resets shownPage to 0.
TEST_F(ClassDeviceTest, ShowPageBringsUpOnlyExistingDevicePages) {
  PageLog log;
  device.pageSkins[1] = std::make_unique<CountingPage>(log);

  EXPECT_TRUE(device.ShowPage(4));  // a page of the main window (light sync): only recorded
  EXPECT_EQ(device.requestedPage, 4);
  EXPECT_EQ(device.shownPage, 0);
  EXPECT_EQ(device.PageToShow(), 4);
  EXPECT_EQ(log.broughtUp, 0);

  device.ShowPage(1);
  EXPECT_EQ(log.broughtUp, 1);
  EXPECT_EQ(device.shownPage, 1);

  device.ShowPage(2);  // no skin there
  EXPECT_EQ(device.requestedPage, 2);
  EXPECT_EQ(device.shownPage, 1);

  device.RepaintPageSkins();
  device.SetPagesFont(u"Sans", 9);
  EXPECT_EQ(log.repainted, 1);
  EXPECT_EQ(log.font, u"Sans");

  EXPECT_TRUE(device.BuildPages("skins", window, 0, 0));  // the base releases the pages
  EXPECT_EQ(log.destroyed, 1);
  EXPECT_EQ(device.shownPage, 0);
}

// Indices 0 to 2 map to the tab and title ids in these arrays, and any other index gives -1 for
// both.
TEST_F(ClassDeviceTest, FunctionPageTexts) {
  const int tabs[] = {87, 88, 89};
  const int titles[] = {91, 88, 138};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(device.FunctionPageTab(i), tabs[i]);
    EXPECT_EQ(device.FunctionPageTitle(i), titles[i]);
  }
  for (int outside : {-1, 3, 4}) {
    EXPECT_EQ(device.FunctionPageTab(outside), -1);
    EXPECT_EQ(device.FunctionPageTitle(outside), -1);
  }
}

// Matching ignores case, including the non-ASCII letter, and returns the profile index. A
// different path or the out-of-range profile 5 gives -1.
TEST_F(ClassDeviceTest, BoundProgramMatchesIgnoringCase) {
  device.boundApplication[2] = u"/opt/Games/Ärger.EXE";
  EXPECT_EQ(device.ProfileMatchesApplication(2, u"/OPT/games/ärger.exe"), 2);
  EXPECT_EQ(device.ProfileMatchesApplication(2, u"/opt/Games/other"), -1);
  EXPECT_EQ(device.ProfileMatchesApplication(1, u""), -1);  // empty never matches
  EXPECT_EQ(device.ProfileMatchesApplication(5, u"/opt/Games/Ärger.EXE"), -1);
}

}  // namespace
