/*
 * Sets up each firmware test in a temporary root. The mouse's config file is written there, and a
 * language lookup names index 127. The updater is hooked into the device manager, which creates
 * one device object for an emulated mouse started with firmware kOldVersion. SetUp plugs the mouse
 * and asserts it attached, loaded its state and reports that version, then clears recorded
 * requests and calls. Helpers drop a firmware file where the file dialog picks it, run an update,
 * read back the status captions, compare the flash with a generated image and snapshot the data
 * folder.
 */
#pragma once
// The device manager with the firmware updater hooked in, the gaming mouse's device object and
// the emulated mouse with its boot loader, on the virtual clock; data folders and firmware files
// in a temporary folder.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/firmware_hookup.h"
#include "device/device_manager.h"
#include "device/firmware/firmware_updater.h"
#include "device/language_text.h"
#include "device/mouse/vyk_mouse_device.h"
#include "platform/pointer/memory_pointer_settings.h"
#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse_bootloader/bootable_mouse.h"
#include "sim/mouse_bootloader/firmware_file.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/temp_dir.h"

class FirmwareFixture : public ::testing::Test {
 protected:
  static constexpr std::uint16_t kOldVersion = 0x0090;

  TempDir dir;
  platform::SimPump pump{1000};
  sim::SimHidBus bus{pump};
  RecordingMainWindow window;
  device::DeviceManager devices{bus, pump, window};
  device::firmware::FirmwareUpdater updater{bus, pump, window};
  // The mouse is built with OldFirmware(), so it reports kOldVersion, which SetUp checks against
  // hidVersion.
  sim::BootableEmulatedMouse mouse{bus, OldFirmware()};
  mouse::TClassDeviceVykMouse* device = nullptr;

  static sim::EmulatedMouseOptions OldFirmware() {
    sim::EmulatedMouseOptions options;
    options.firmwareVersion = kOldVersion;
    return options;
  }

  void SetUp() override {
    dir.UseAsRoots();
    // The config file is written before CreateDevices, so it already exists when the device object
    // is built.
    TempDir::Write(dir / "res" / "vyk_mouse_config-set.ini",
                   "[Setting]\r\nVID=1209\r\nPID=0001\r\nActiveProfile=0\r\n");
    device::SetLanguageLookup([](int index) {
      return index == 127 ? std::u16string(u"GAMING MOUSE") : std::u16string();
    });
    // The updater is connected before any device is created or handling is enabled.
    app::ConnectFirmwareUpdater(devices, updater);
    ASSERT_TRUE(devices.CreateDevices({[](const device::DeviceEnvironment& environment) {
      mouse::TClassDeviceVykMouse::Services services;
      services.pointer = std::make_shared<platform::MemoryPointerSettings>(
          std::map<platform::PointerSetting, int>{});
      return std::make_unique<mouse::TClassDeviceVykMouse>(environment, std::move(services));
    }}));
    // The static_cast holds because the only factory above builds a TClassDeviceVykMouse.
    device = static_cast<mouse::TClassDeviceVykMouse*>(devices.DeviceAt(0));
    devices.ConnectHidEvents();
    devices.EnableDeviceHandling();
    mouse.Plug();
    // Ten ticks let the bus announce the plug and the manager attach the device before the
    // asserts.
    pump.Advance(10);
    ASSERT_TRUE(device->IsUsable());
    ASSERT_TRUE(device->stateLoaded);
    ASSERT_EQ(device->hidVersion, kOldVersion);
    // Clearing here leaves each test only the requests and calls it caused itself.
    mouse.ClearRequests();
    window.calls.clear();
  }
  void TearDown() override {
    devices.DestroyDevices();
    device::SetLanguageLookup(nullptr);
  }

  // Puts the file in the folder and lets the file dialog pick it.
  std::string Pick(const std::string& name, const std::string& text) {
    TempDir::Write(dir / "download" / name, text);
    // Setting window.firmwareFile makes the file dialog return this path, which is also handed
    // back to the caller.
    window.firmwareFile = (dir / "download" / name).string();
    return window.firmwareFile;
  }
  std::string Pick(const sim::FirmwareFile& file) { return Pick(file.name, file.text); }

  // The update is run on the fixture's device with the other arguments null or false, and the
  // updater's result is returned unchanged.
  int Update() { return updater.UpdateFirmware(*device, nullptr, false, nullptr); }

  // The status texts shown, in order.
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    const std::string prefix = "SetFirmwareCaption ";
    for (const std::string& call : window.calls)
      if (call.starts_with(prefix)) out.push_back(call.substr(prefix.size()));
    return out;
  }
  std::string LastCaption() const {
    const auto captions = Captions();
    // When no caption has been shown, an empty string is returned.
    return captions.empty() ? std::string() : captions.back();
  }
  bool FlashHolds(std::uint16_t version, std::uint32_t seed = 1) const {
    const auto image = sim::MouseFirmwareImage(version, seed);
    // Only the flash's own length is compared, against the generated image starting at kStart. The
    // seed defaults to 1.
    return std::equal(mouse.Flash().Bytes().begin(), mouse.Flash().Bytes().end(),
                      image.begin() + sim::MouseFlash::kStart);
  }
  // Every file of the data folder with its bytes.
  std::map<std::string, std::string> DataFiles() const {
    std::map<std::string, std::string> files;
    // Each regular file under the data folder, at any depth, is keyed by its path and mapped to
    // its contents.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir / "data"))
      if (entry.is_regular_file()) files[entry.path().string()] = TempDir::Read(entry.path());
    return files;
  }
};
