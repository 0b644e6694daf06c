// The light controller's firmware update end to end: the headset's register port, the driver
// link over real sockets, the reference driver in this process and its emulated light controller.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "device/firmware/firmware_updater.h"
#include "sim/mouse_bootloader/firmware_file.h"
#include "tests/device/headset/headset_fixture.h"

namespace {

using device::firmware::FirmwareImage;
using device::firmware::FirmwareUpdater;

using HeadsetFirmwareTest = HeadsetFixture;

TEST_F(HeadsetFirmwareTest, LightControllerIsReprogrammedThroughTheDriverLink) {
  Attach();
  // Light commands are refused to a controller whose firmware is out of range; its update is not.
  headset->firmwareInRange = false;
  FirmwareUpdater updater{bus, pump, window};
  int refreshes = 0;
  updater.SetHooks({.updateState = {}, .refreshDevices = [&] { ++refreshes; }});

  auto image = std::make_unique<FirmwareImage>();
  image->fill(0xFF);
  for (std::uint32_t a = 0xC000; a < 0xC013; ++a) (*image)[a] = std::uint8_t(a);
  char name[80];
  std::snprintf(name, sizeof name, "Olvane-LightCtrl-ZT50WLB-SIM001-X.01-0102-%04X.hex",
                unsigned(device::firmware::ImageChecksum(*image)));
  const auto file = sandbox.Root() / name;
  LinkSandbox::WriteFile(file, sim::IntelHexText(*image, 0xC000, 0xC020));
  window.firmwareFile = file.string();

  EXPECT_EQ(updater.UpdateFirmware(*headset, nullptr, false, nullptr), FirmwareUpdater::kDone);
  EXPECT_EQ(updater.LastStatus(), 293);
  EXPECT_TRUE(window.Called("SetFirmwareCaption Firmware update is successful."));
  EXPECT_TRUE(std::equal(controller.Flash().begin(), controller.Flash().end(),
                         image->begin() + 0xC000));
  EXPECT_FALSE(controller.Programming());
  // The new version is read by the device list's internal refresh.
  EXPECT_EQ(refreshes, 1);

  // Chunks from 0xC000 up to the last byte that is not 0xFF, its address rounded up to a
  // multiple of 8 (0xC012 to 0xC018), each as light command 0xF2 to the controller's address
  // with parameter 20.
  int chunks = 0;
  for (const auto& [subCommand, data] : LightWrites())
    if (subCommand == 0xF2) ++chunks;
  EXPECT_EQ(chunks, 4);
  for (const auto& r : Requests()) {
    if (r.code != 3 && r.code != 4) continue;
    EXPECT_EQ(r.payload[0], 0x32);
    EXPECT_EQ(bytes::GetU32(&r.payload[264]), 20u);
  }
}

}  // namespace
