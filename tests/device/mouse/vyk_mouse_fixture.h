#pragma once
// A mouse device object in the device manager, on the emulated bus with a virtual clock: fresh
// data and resource folders, the factory configuration naming the emulated mouse, and recording
// stand-ins for the main window, the pages and the desktop's pointer settings.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/bytes.h"
#include "device/device_manager.h"
#include "device/mouse/vyk_mouse_device.h"
#include "platform/pointer/memory_pointer_settings.h"
#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse/emulated_mouse.h"
#include "tests/support/temp_dir.h"

namespace mouse_test {

// Records the busy state; showing or refreshing the window reloads every device, as the main
// window does.
class RecordingWindow : public device::NullMainWindowPort {
 public:
  void ShowMainWindow(bool show, bool refresh) override {
    for (int i = 0; manager && i < manager->DeviceCount(); ++i) manager->DeviceAt(i)->Reload(show);
  }
  void EnterBusy() override {
    ++busyEntered;
    ++depth;
  }
  void LeaveBusy() override { --depth; }
  device::DeviceManager* manager = nullptr;
  int busyEntered = 0;
  int depth = 0;
};

class RecordingPages : public mouse::MousePagesPort {
 public:
  void RefreshAll() override { ++all; }
  void RefreshDpiTable() override { ++dpiTable; }
  void RefreshStatusParts() override { ++statusParts; }
  void RefreshLighting() override { ++lighting; }
  int all = 0, dpiTable = 0, statusParts = 0, lighting = 0;
};

class VykMouseTest : public ::testing::Test {
 protected:
  VykMouseTest() {
    temp.UseAsRoots();
    TempDir::Write(temp / "res" / "vyk_mouse_config-set.ini",
                   "[Setting]\r\nVID=1209\r\nPID=0001\r\nActiveProfile=0\r\n");
    pointer = std::make_shared<platform::MemoryPointerSettings>(
        std::map<platform::PointerSetting, int>{{platform::PointerSetting::kAcceleration, 1},
                                                {platform::PointerSetting::kPointerSpeed, 10},
                                                {platform::PointerSetting::kDoubleClickTime, 400},
                                                {platform::PointerSetting::kWheelLines, 3}});
    window.manager = &manager;
    manager.ConnectHidEvents();
    manager.EnableDeviceHandling();
    pump.ProcessMessages();
  }
  ~VykMouseTest() override {
    manager.DestroyDevices();
    emulated.reset();
  }

  // Creates the device object (reading the configuration) without a mouse plugged in.
  void CreateDevice() {
    mouse::TClassDeviceVykMouse::Services services;
    services.pointer = pointer;
    ASSERT_TRUE(manager.CreateDevices({[&](const device::DeviceEnvironment& environment) {
      return std::make_unique<mouse::TClassDeviceVykMouse>(environment, std::move(services));
    }}));
    device = static_cast<mouse::TClassDeviceVykMouse*>(manager.DeviceAt(0));
    device->SetPages(&pages);
  }
  // Plugs an emulated mouse and lets the attachment run to its end.
  void PlugMouse(sim::EmulatedMouseOptions options = {}) {
    emulated = std::make_unique<sim::EmulatedMouse>(bus, std::move(options));
    emulated->Plug();
    pump.Advance(1);
  }
  void Attach(sim::EmulatedMouseOptions options = {}) {
    CreateDevice();
    PlugMouse(std::move(options));
    ASSERT_TRUE(device->IsUsable());
    ASSERT_TRUE(device->stateLoaded);
  }

  std::vector<std::uint8_t> MouseSettings() const {
    auto s = emulated->Memory().Settings();
    return {s.begin(), s.end()};
  }
  std::vector<std::uint8_t> MouseButtons() const {
    auto b = emulated->Memory().Buttons();
    return {b.begin(), b.end()};
  }
  static std::vector<std::uint8_t> SettingsOf(const mouse::MouseProfile& p) {
    auto s = bytes::Of(p.settings);
    return {s.begin(), s.end()};
  }
  static std::vector<std::uint8_t> ImageOf(const mouse::MouseProfile& p) {
    auto* b = reinterpret_cast<const std::uint8_t*>(p.buttonImage);
    return {b, b + sizeof p.buttonImage};
  }
  // Output reports of the emulated mouse since the last ClearRequests, as (command, address,
  // length).
  struct Frame {
    std::uint8_t command;
    std::uint16_t address;
    std::uint8_t length;
    bool operator==(const Frame&) const = default;
  };
  std::vector<Frame> Frames() const {
    std::vector<Frame> frames;
    for (const auto& r : emulated->Requests())
      if (r.kind == sim::EmulatedHidDevice::RequestKind::OutputReport)
        frames.push_back({r.data[1], std::uint16_t(r.data[2] | r.data[3] << 8), r.data[4]});
    return frames;
  }

  TempDir temp;
  platform::SimPump pump{1000};
  sim::SimHidBus bus{pump};
  RecordingWindow window;
  RecordingPages pages;
  std::shared_ptr<platform::MemoryPointerSettings> pointer;
  device::DeviceManager manager{bus, pump, window};
  mouse::TClassDeviceVykMouse* device = nullptr;
  std::unique_ptr<sim::EmulatedMouse> emulated;
};

}  // namespace mouse_test
