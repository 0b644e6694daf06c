#pragma once
// One echo interface on the emulated bus with its device object, on the virtual clock.
#include <gtest/gtest.h>

#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "tests/support/echo_device.h"
#include "tests/support/recording_main_window.h"

class DeviceFixture : public ::testing::Test {
 protected:
  static constexpr std::uint16_t kVendor = 0x1234;
  static constexpr std::uint16_t kProduct = 0x5678;
  using Kind = sim::EmulatedHidDevice::RequestKind;

  platform::SimPump pump{100000};
  sim::SimHidBus bus{pump};
  RecordingMainWindow window;
  device::DeviceEnvironment environment{bus, pump, window};
  testing_support::EchoInterface echo{bus, "echo",
                                      testing_support::VendorIdentity(kVendor, kProduct, 0x0099)};
  testing_support::EchoClassDevice device{environment, kVendor, kProduct};

  DeviceFixture() {
    // Input reports reach the device object as the device manager would hand them over.
    bus.SetDeviceDataHandler(
        [this](platform::HidDevice& hid, std::uint8_t id, const std::uint8_t* data,
               std::size_t size) { device.OfferInputReport(hid, id, data, size); });
  }

  // Plugs the interface, lets the device claim it, and leaves the transfer gap behind.
  void Attach() {
    echo.Plug();
    pump.ProcessMessages();
    ASSERT_EQ(device.PollInterface(), 1);
    ASSERT_TRUE(device.IsUsable());
    pump.Advance(10);
    echo.ClearRequests();
  }
};
