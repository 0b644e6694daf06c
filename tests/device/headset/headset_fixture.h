#pragma once
// A headset on the emulated bus, linked through real sockets with the reference driver running
// in this process (its own audio state and an emulated light controller), on Qt's event loop.
// Every request the driver receives is logged.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "audio_driver/driver_core.h"
#include "audio_driver/driver_server.h"
#include "common/bytes.h"
#include "common/paths.h"
#include "device/headset/class_device_headset.h"
#include "driver_link/driver_link.h"
#include "platform/qt_pump.h"
#include "sim/headset/emulated_headset.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/light_controller/emulated_light_controller.h"
#include "tests/support/driver_process.h"
#include "tests/support/page_main_window.h"

// The main window as the headset's pages see it: whether it is on the screen and which device it
// shows are the test's to set.
class HeadsetPageWindow : public page_test::PageMainWindow {
 public:
  using PageMainWindow::PageMainWindow;
  bool IsMainWindowVisible() const override { return visible; }
  void SetUpdatingFirmware(bool updating) override { updatingFirmware = updating; }
  bool UpdatingFirmware() const override { return updatingFirmware; }
  const device::TClassDevice* ShownDevice() const override { return shown; }
  // The colour window, when a test gives one; else the recorded answer.
  bool ChooseColor(skin::Colour& colour, std::uint8_t* option, std::uint32_t target) override {
    if (!chooseColour) return PageMainWindow::ChooseColor(colour, option, target);
    calls.push_back("ChooseColor " + std::to_string(target));
    return chooseColour(colour, option, target);
  }
  bool visible = false, updatingFirmware = false;
  const device::TClassDevice* shown = nullptr;
  std::function<bool(skin::Colour&, std::uint8_t*, std::uint32_t)> chooseColour;
};

class HeadsetFixture : public ::testing::Test {
 protected:
  struct LoggedRequest {
    std::uint32_t code;
    std::vector<std::uint8_t> payload;
  };

  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "headset_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  HeadsetFixture() {
    paths::SetRoots(sandbox.Root() / "res", sandbox.Root() / "data");
    LinkSandbox::WriteFile(sandbox.Root() / "res" / "headset_config-set.ini",
                           "[Setting]\nVID=1209\nPID=5A50\nActiveProfile=0\nLightCtrlId=5A50\n");
  }
  ~HeadsetFixture() override {
    headset.reset();
    link.StopDriverLink();
    server.Stop();
  }

  // Starts the in-process driver and links with it.
  void StartDriver() {
    server.onRequest = [this](std::uint32_t code, std::span<const std::uint8_t> payload) {
      log.push_back({code, {payload.begin(), payload.end()}});
    };
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(link.StartDriverLink());
  }
  void CreateHeadset() {
    headset = std::make_unique<headset::TClassDeviceHeadset>(environment, link);
  }
  // Driver, headset object and plugged interface, attached; the log starts empty afterwards.
  void Attach() {
    StartDriver();
    CreateHeadset();
    emulated.Plug();
    pump.ProcessMessages();
    ASSERT_EQ(headset->PollInterface(), 1);
    ASSERT_TRUE(headset->IsUsable());
    log.clear();
  }

  // Logged requests other than the "is the headset known" check that precedes each.
  std::vector<LoggedRequest> Requests() const {
    std::vector<LoggedRequest> out;
    for (const auto& r : log)
      if (r.code != 1) out.push_back(r);
    return out;
  }
  std::vector<std::uint32_t> Codes() const {
    std::vector<std::uint32_t> out;
    for (const auto& r : Requests()) out.push_back(r.code);
    return out;
  }
  static std::uint32_t Value(const LoggedRequest& r) { return bytes::GetU32(r.payload.data()); }
  // Light writes (request 3) as sub-command and data.
  std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> LightWrites() const {
    std::vector<std::pair<std::uint8_t, std::vector<std::uint8_t>>> out;
    for (const auto& r : Requests())
      if (r.code == 3) {
        std::uint32_t n = bytes::GetU32(&r.payload[260]);
        out.push_back({r.payload[1], {r.payload.begin() + 2, r.payload.begin() + 2 + n}});
      }
    return out;
  }

  LinkSandbox sandbox;
  platform::QtPump pump;
  sim::SimHidBus bus{pump};
  HeadsetPageWindow window{pump};
  device::DeviceEnvironment environment{bus, pump, window};
  sim::EmulatedHeadset emulated{bus};

  audio_driver::OwnAudioState audio;
  light::EmulatedLightController controller;
  audio_driver::DriverCore core{audio, controller, 0x1209, 0x5A50};
  audio_driver::DriverServer server{core, sandbox.RuntimeDir()};
  driver_link::DriverLink link{pump, {sandbox.RuntimeDir(), "/nonexistent/driver", 5000}};
  std::unique_ptr<headset::TClassDeviceHeadset> headset;
  std::vector<LoggedRequest> log;
};
