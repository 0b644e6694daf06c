// The program's own device classes with the emulated products that "Simulate" plugs in: both
// attach, the list holds the mouse then the headset, and cycling offers each in turn.
#include <gtest/gtest.h>

#include "app/device_classes.h"
#include "device/device_manager.h"
#include "tests/device/headset/headset_fixture.h"

namespace {

class SimulatedProductsTest : public HeadsetFixture {};

TEST_F(SimulatedProductsTest, TheListHoldsTheEmulatedMouseAndHeadsetAndCyclingOffersBoth) {
  LinkSandbox::WriteFile(sandbox.Root() / "res" / "vyk_mouse_config-set.ini",
                         "[Setting]\nVID=1209\nPID=0001\nActiveProfile=0\n");
  StartDriver();
  device::DeviceManager devices(bus, pump, window);
  devices.ConnectHidEvents();
  ASSERT_TRUE(devices.CreateDevices(
      app::SupportedDeviceClasses(&link, app::SimulatedPointerSettings())));
  app::PlugEmulatedDevices(bus);
  devices.EnableDeviceHandling();
  devices.HidCtrlDeviceChange(device::ChangeSender::HidController);

  ASSERT_EQ(devices.DeviceCount(), 2);
  device::TClassDevice* mouse = devices.DeviceAt(0);
  device::TClassDevice* headset = devices.DeviceAt(1);
  ASSERT_TRUE(pump.WaitFor(
      [&] {
        return devices.IsDevicePresent(mouse, true) && devices.IsDevicePresent(headset, true);
      },
      15000));
  EXPECT_EQ(mouse->DisplayNameTextIndex(), 127);    // "GAMING MOUSE"
  EXPECT_EQ(headset->DisplayNameTextIndex(), 261);  // "GAMING HEADSET"

  ASSERT_TRUE(devices.SelectDevice(0, true, false));
  EXPECT_TRUE(devices.SelectNextDevice());
  EXPECT_EQ(devices.CurrentDevice(), headset);
  EXPECT_TRUE(devices.SelectNextDevice());
  EXPECT_EQ(devices.CurrentDevice(), mouse);
  EXPECT_TRUE(devices.SelectPreviousDevice());
  EXPECT_EQ(devices.CurrentDevice(), headset);
  devices.DestroyDevices();
}

}  // namespace
