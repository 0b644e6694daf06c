// Boot-loader kind 2 end to end: the device manager, the updater and the emulated mouse with its
// boot loader, on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/bytes.h"
#include "tests/device/firmware/firmware_fixture.h"

namespace {

using device::firmware::FirmwareUpdater;
using device::firmware::HidBootLoader;
using sim::BootLoaderFault;

using HidBootLoaderTest = FirmwareFixture;

const std::vector<std::string> kSuccessCaptions = {
    "Device initial\u2026", "Data written in ...", "Data Verification ...", "Device reboot\u2026",
    "Firmware update is successful."};

TEST_F(HidBootLoaderTest, FullUpdateFlashesTheImageAndTheMouseComesBackWithItsVersion) {
  const auto settingsBefore = std::vector<std::uint8_t>(mouse.Memory().Settings().begin(),
                                                        mouse.Memory().Settings().end());
  Pick(sim::MouseFirmwareFile(0x0099));
  EXPECT_EQ(Update(), FirmwareUpdater::kDone);

  EXPECT_EQ(Captions(), kSuccessCaptions);
  EXPECT_EQ(updater.LastStatus(), 293);
  EXPECT_TRUE(FlashHolds(0x0099));
  EXPECT_EQ(mouse.BootLoaderEntries(), 1);
  EXPECT_FALSE(mouse.InBootLoader());
  ASSERT_TRUE(device->IsUsable());
  EXPECT_EQ(device->hidVersion, 0x0099);
  EXPECT_TRUE(device->firmwareInRange);
  // The boot loader left the bus and its interface was handed back.
  EXPECT_EQ(updater.BootLoader().BootInterface(), nullptr);
  EXPECT_FALSE(devices.UpdatingFirmware());
  EXPECT_EQ(devices.UpdateDevice(), nullptr);
  // The settings memory is no part of the code flash.
  EXPECT_TRUE(std::equal(settingsBefore.begin(), settingsBefore.end(),
                         mouse.Memory().Settings().begin()));

  // 28 blocks erased, 448 chunks programmed and read back.
  EXPECT_EQ(mouse.Flash().Erases(), 28);
  EXPECT_EQ(mouse.Flash().Programs(), 448);
  EXPECT_EQ(mouse.Flash().Reads(), 448);
  EXPECT_FALSE(mouse.Flash().Unlocked());
}

TEST_F(HidBootLoaderTest, EntryIsThreeStringRequestsAndProgressFollowsTheWork) {
  Pick(sim::MouseFirmwareFile(0x0099));
  ASSERT_EQ(Update(), FirmwareUpdater::kDone);
  std::vector<int> strings;
  for (const auto& r : mouse.Requests())
    if (r.kind == sim::EmulatedHidDevice::RequestKind::GetString) strings.push_back(r.stringIndex);
  EXPECT_EQ(strings, std::vector<int>(HidBootLoader::kEntryStringIndices.begin(),
                                      HidBootLoader::kEntryStringIndices.end()));

  // The window is disabled around the work and the display bound to the main window's own.
  const auto at = [&](const std::string& line) {
    return std::find(window.calls.begin(), window.calls.end(), line) - window.calls.begin();
  };
  EXPECT_LT(at("EnableMainWindow false"),
            at("BindFirmwareProgress Update FW State Caption Update FW ProgressBar"));
  EXPECT_LT(at("BindFirmwareProgress  "), at("EnableMainWindow true"));
  EXPECT_LT(at("EnableMainWindow true"), std::ssize(window.calls));
  // Erasing and writing advance by 1024 per 1024 bytes over 0..0x7000, reading over 0..14336.
  EXPECT_TRUE(window.Called("SetFirmwareProgressRange 0 28672 0"));
  EXPECT_TRUE(window.Called("SetFirmwareProgressRange 0 14336 0"));
  EXPECT_EQ(window.Count("StepFirmwareProgress 1024"), 14 + 14 + 14);
  EXPECT_EQ(window.Count("FillFirmwareProgress"), 1);
}

TEST_F(HidBootLoaderTest, EachFaultEndsWithItsStatusAndASecondUpdateSucceeds) {
  const struct {
    BootLoaderFault fault;
    int status;
    const char* text;
  } cases[] = {
      {BootLoaderFault::IgnoreEntry, 286, "Device initial failed!"},
      {BootLoaderFault::WriteError, 288, "Data write failed!"},
      {BootLoaderFault::WrongReadBack, 290, "Data validation failed!"},
      {BootLoaderFault::NoRestart, 292,
       "Device restart failed, please manually insert the device!"},
  };
  const auto filesBefore = DataFiles();
  ASSERT_FALSE(filesBefore.empty());
  std::uint16_t version = kOldVersion;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    window.calls.clear();
    mouse.SetFault(c.fault);
    Pick(sim::MouseFirmwareFile(0x0098, 7));
    EXPECT_EQ(Update(), FirmwareUpdater::kDone);
    EXPECT_EQ(updater.LastStatus(), c.status);
    EXPECT_EQ(LastCaption(), c.text);
    EXPECT_FALSE(devices.UpdatingFirmware());

    mouse.SetFault(BootLoaderFault::None);
    window.calls.clear();
    ++version;
    Pick(sim::MouseFirmwareFile(version));
    EXPECT_EQ(Update(), FirmwareUpdater::kDone);
    EXPECT_EQ(Captions().back(), "Firmware update is successful.");
    ASSERT_TRUE(device->IsUsable());
    EXPECT_EQ(device->hidVersion, version);
    EXPECT_TRUE(FlashHolds(version));
    // The host's profiles and configuration are the same as before.
    EXPECT_EQ(DataFiles(), filesBefore);
  }
}

TEST_F(HidBootLoaderTest, FaultsLeaveTheDeviceWhereTheUserExpectsIt) {
  // No answer to the entry: the mouse never left and keeps its firmware.
  mouse.SetFault(BootLoaderFault::IgnoreEntry);
  Pick(sim::MouseFirmwareFile(0x0099));
  ASSERT_EQ(Update(), FirmwareUpdater::kDone);
  EXPECT_TRUE(device->IsUsable());
  EXPECT_TRUE(FlashHolds(kOldVersion));
  EXPECT_FALSE(updater.BootLoader().WaitingForBootLoader());

  // A write error: the boot loader is restarted, and the mouse runs what the flash now holds.
  mouse.SetFault(BootLoaderFault::WriteError, 0xD000);
  ASSERT_EQ(Update(), FirmwareUpdater::kDone);
  EXPECT_FALSE(mouse.InBootLoader());
  EXPECT_TRUE(device->IsUsable());
  EXPECT_EQ(mouse.Flash().Bytes()[0xD000 - 0xC000 - 1], sim::MouseFirmwareImage(0x0099)[0xCFFF]);
  EXPECT_EQ(mouse.Flash().Bytes()[0xD000 - 0xC000], 0xFF);

  // No restart: the device stays in its boot loader and the device object stays detached.
  mouse.SetFault(BootLoaderFault::NoRestart);
  ASSERT_EQ(Update(), FirmwareUpdater::kDone);
  EXPECT_TRUE(mouse.InBootLoader());
  EXPECT_FALSE(device->IsUsable());
  // Pulled out and plugged in again, it runs the new firmware.
  mouse.Reinsert();
  pump.Advance(10);
  ASSERT_TRUE(device->IsUsable());
  EXPECT_EQ(device->hidVersion, 0x0099);
  EXPECT_EQ(updater.BootLoader().BootInterface(), nullptr);
}

}  // namespace

namespace {

TEST_F(HidBootLoaderTest, AMouseReinsertedAfterAFailedRebootGetsItsProfileBackAndNoFileChanges) {
  device->Profiles().Current().settings.lightSpeed = 1;
  device->CommitProfile(true);
  const auto filesBefore = DataFiles();
  mouse.SetFault(BootLoaderFault::NoRestart);
  Pick(sim::MouseFirmwareFile(0x0099));
  ASSERT_EQ(Update(), FirmwareUpdater::kDone);
  ASSERT_FALSE(device->IsUsable());
  // Pulled out, it loses power and its settings memory; plugged in again, it runs the new
  // firmware and gets the profile it held.
  mouse.ResetMemory();
  mouse.Reinsert();
  pump.Advance(10);
  ASSERT_TRUE(device->IsUsable());
  EXPECT_EQ(device->hidVersion, 0x0099);
  EXPECT_EQ(mouse.Memory().Settings()[3], 1);
  const auto settings = bytes::Of(device->Profiles().Profile(0).settings);
  EXPECT_TRUE(std::equal(settings.begin(), settings.end(), mouse.Memory().Settings().begin()));
  EXPECT_TRUE(DataFiles() == filesBefore) << "a data file changed";
}

TEST_F(HidBootLoaderTest, WaitForTheBootLoaderEndsWhenTheProgramTerminates) {
  mouse.SetFault(BootLoaderFault::IgnoreEntry);
  Pick(sim::MouseFirmwareFile(0x0099));
  pump.PostAfter(200, [this] { pump.Terminate(); });
  const auto start = pump.Elapsed64();
  EXPECT_EQ(Update(), FirmwareUpdater::kDone);
  EXPECT_EQ(updater.LastStatus(), 286);
  EXPECT_LT(pump.Elapsed64() - start, 1000u);
}

TEST_F(HidBootLoaderTest, BootLoaderThatNeverComesUpIsGivenUpAfterItsTimeLimit) {
  mouse.SetFault(BootLoaderFault::IgnoreEntry);
  Pick(sim::MouseFirmwareFile(0x0099));
  const auto start = pump.Elapsed64();
  EXPECT_EQ(Update(), FirmwareUpdater::kDone);
  EXPECT_EQ(updater.LastStatus(), 286);
  EXPECT_GE(pump.Elapsed64() - start, HidBootLoader::kEnterTimeoutMs);
  EXPECT_LT(pump.Elapsed64() - start, HidBootLoader::kEnterTimeoutMs + 100);
}

}  // namespace
