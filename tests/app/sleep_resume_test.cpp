// The wake-up after a sleep, end to end: a private system bus plays logind's PrepareForSleep, the
// program's sleep watch hears it, and the device manager has the mouse, which stayed on the bus
// but lost its memory while the system slept, written back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <map>
#include <memory>

#include "device/device_manager.h"
#include "device/mouse/vyk_mouse_device.h"
#include "platform/pointer/memory_pointer_settings.h"
#include "platform/qt_pump.h"
#include "platform/sleep/logind_sleep_watch.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse/emulated_mouse.h"
#include "tests/support/private_bus.h"
#include "tests/support/temp_dir.h"

namespace {

class SleepResumeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "sleep_resume_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  // logind's announcement, from the bus name logind owns.
  void PlayPrepareForSleep(bool sleeping) {
    QDBusMessage signal = QDBusMessage::createSignal(
        "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
    signal << sleeping;
    ASSERT_TRUE(QDBusConnection(kLogind).send(signal));
  }
  std::uint8_t MouseLightSpeed() const { return mouse->Memory().Settings()[3]; }

  static constexpr const char* kLogind = "logind";
  PrivateBus bus{PrivateBus::Options{PrivateBus::Role::System, {}, {}}};
  TempDir dir;
  platform::QtPump pump;
  sim::SimHidBus hid{pump};
  device::NullMainWindowPort window;
  device::DeviceManager devices{hid, pump, window};
  std::unique_ptr<sim::EmulatedMouse> mouse;
};

TEST_F(SleepResumeTest, AMouseThatLostItsMemoryAsleepGetsItBackAfterTheWakeUp) {
  START_PRIVATE_BUS_OR_SKIP(bus);
  // QtDBus reads the system bus's address once, on first use: this is its first use here.
  bus.MakeCurrent();
  QDBusConnection logind = QDBusConnection::connectToBus(QDBusConnection::SystemBus, kLogind);
  ASSERT_TRUE(logind.registerService("org.freedesktop.login1"));

  dir.UseAsRoots();
  TempDir::Write(dir / "res" / "vyk_mouse_config-set.ini",
                 "[Setting]\r\nVID=1209\r\nPID=0001\r\nActiveProfile=0\r\n");
  ASSERT_TRUE(devices.CreateDevices({[](const device::DeviceEnvironment& environment) {
    mouse::TClassDeviceVykMouse::Services services;
    services.pointer = std::make_shared<platform::MemoryPointerSettings>(
        std::map<platform::PointerSetting, int>{});
    return std::make_unique<mouse::TClassDeviceVykMouse>(environment, std::move(services));
  }}));
  auto* device = static_cast<mouse::TClassDeviceVykMouse*>(devices.DeviceAt(0));
  devices.ConnectHidEvents();
  devices.EnableDeviceHandling();
  mouse = std::make_unique<sim::EmulatedMouse>(hid);
  mouse->Plug();
  ASSERT_TRUE(pump.WaitFor([&] { return device->stateLoaded; }, 5000));
  device->Profiles().Current().settings.lightSpeed = 1;
  device->CommitProfile(true);
  ASSERT_EQ(MouseLightSpeed(), 1);

  int wakeUps = 0;
  platform::LogindSleepWatch watch([&] {
    ++wakeUps;
    devices.SystemResumed();
  });
  ASSERT_TRUE(watch.Listening());
  PlayPrepareForSleep(true);
  ASSERT_TRUE(pump.WaitFor([&] { return watch.Sleeping(); }, 5000));
  EXPECT_EQ(wakeUps, 0);
  mouse->ResetMemory();
  ASSERT_NE(MouseLightSpeed(), 1);
  PlayPrepareForSleep(false);
  EXPECT_TRUE(pump.WaitFor([&] { return MouseLightSpeed() == 1; }, 5000));
  EXPECT_EQ(wakeUps, 1);
  EXPECT_TRUE(mouse->Memory().SettingsValid());

  devices.DestroyDevices();
  mouse.reset();
  QDBusConnection::disconnectFromBus(kLogind);
}

}  // namespace
