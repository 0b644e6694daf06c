// Profile switching when a bound program opens a window: the program's device classes with the
// emulated mouse and headset, a private X server and real X clients started by the test.
#include "app/program_watcher.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QString>

#include "app/device_classes.h"
#include "app/window_links.h"
#include "common/bytes.h"
#include "common/utf16.h"
#include "device/mouse/vyk_mouse_device.h"
#include "platform/window_watch/x11_window_watcher.h"
#include "sim/mouse/plug_emulated_mouse.h"
#include "tests/device/headset/headset_fixture.h"
#include "tests/support/private_x_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_window_process.h"
#include "ui/main/main_window.h"
#include "tests/support/required_part.h"
#include "tests/support/qt_application.h"

namespace {

namespace fs = std::filesystem;

class ProgramWatcherTest : public HeadsetFixture {
 protected:
  // The main window is a widget: the application is a widget application from the start.
  static void SetUpTestSuite() {
    test_support::EnsureApplication("program_watcher_tests");
  }
  void SetUp() override {
    if (xServer.Display().empty()) SKIP_OR_FAIL_UNDER_CI("Xvfb did not start");
    xServer.MakeCurrent();
    LinkSandbox::WriteFile(sandbox.Root() / "res" / "vyk_mouse_config-set.ini",
                           "[Setting]\nVID=1209\nPID=0001\nActiveProfile=0\n");
    StartDriver();
    devices.ConnectHidEvents();
    ASSERT_TRUE(devices.CreateDevices(
        app::SupportedDeviceClasses(&link, app::SimulatedPointerSettings())));
    emulatedMouse = &sim::PlugEmulatedMouse(bus);
    emulated.Plug();
    devices.EnableDeviceHandling();
    devices.HidCtrlDeviceChange(device::ChangeSender::HidController);
    mouse = static_cast<mouse::TClassDeviceVykMouse*>(devices.DeviceAt(0));
    headsetDevice = devices.DeviceAt(1);
    ASSERT_TRUE(pump.WaitFor(
        [&] {
          return devices.IsDevicePresent(mouse, true) && devices.IsDevicePresent(headsetDevice, true);
        },
        15000));

    x11 = platform::X11WindowWatcher::Open();
    ASSERT_TRUE(x11);
    watcher = std::make_unique<app::ProgramWatcher>(devices, window, pump, x11.get());
    // Counts the reports, so that a test knows when one has been handled.
    x11->SetHandler([this](int code, platform::WindowId id) {
      watcher->OnShellWindowEvent(code, id);
      ++handled;
    });
    watcher->SetWatcherActive(true, true);
    // Profile 2 of the mouse lights differently, so that the mouse's memory tells it apart.
    mouse->Profiles().Profile(2).settings.lightBrightness = 1;
    client = fs::canonical(TestWindowProcess::Program());
    window.calls.clear();
  }
  void TearDown() override {
    watcher.reset();
    x11.reset();
    devices.DestroyDevices();
  }

  static void Bind(device::TClassDevice& device, int profile, const std::u16string& path) {
    device::ProfileRecordRef record = device.ProfileRecord(profile);
    utf16::WriteField(record.boundProgram, device::kBoundApplicationChars + 1, path);
    device.boundApplication[std::size_t(profile)] = path;
  }
  static std::u16string Text(const fs::path& path) { return utf16::FromUtf8(path.native()); }

  // Waits until `count` window reports have been handled, then runs the switches they posted.
  bool WaitHandled(int count) {
    const bool done = pump.WaitFor([&] { return handled >= count; }, 5000);
    pump.ProcessMessages();
    return done;
  }
  std::vector<std::uint8_t> MouseMemorySettings() const {
    auto s = emulatedMouse->Memory().Settings();
    return {s.begin(), s.end()};
  }
  std::vector<std::uint8_t> ProfileSettings(int n) {
    auto s = bytes::Of(mouse->Profiles().Profile(n).settings);
    return {s.begin(), s.end()};
  }

  PrivateXServer xServer;
  device::DeviceManager devices{bus, pump, window};
  sim::EmulatedMouse* emulatedMouse = nullptr;
  mouse::TClassDeviceVykMouse* mouse = nullptr;
  device::TClassDevice* headsetDevice = nullptr;
  std::unique_ptr<platform::X11WindowWatcher> x11;
  std::unique_ptr<app::ProgramWatcher> watcher;
  int handled = 0;
  fs::path client;
};

TEST_F(ProgramWatcherTest, ABoundProgramsWindowsSwitchTheMouseEachTimeAndClosingSwitchesNothing) {
  Bind(*mouse, 2, Text(client));
  TestWindowProcess program;
  ASSERT_TRUE(WaitHandled(1));
  EXPECT_EQ(mouse->currentProfile, 2);
  EXPECT_EQ(MouseMemorySettings(), ProfileSettings(2));  // committed into the mouse
  EXPECT_EQ(emulatedMouse->Memory().Settings()[4], 1);
  EXPECT_EQ(window.Count("RefreshProfileMenu"), 1);

  mouse->SelectProfile(0);
  program.OpenAnother();
  ASSERT_TRUE(WaitHandled(2));
  EXPECT_EQ(mouse->currentProfile, 2);
  EXPECT_EQ(window.Count("RefreshProfileMenu"), 2);

  mouse->SelectProfile(0);
  program.Close();
  ASSERT_TRUE(WaitHandled(4));  // both windows destroyed
  EXPECT_EQ(mouse->currentProfile, 0);
  EXPECT_EQ(headsetDevice->currentProfile, 0);
}

TEST_F(ProgramWatcherTest, TwoProfilesOfOneProgramLeaveTheHigherCurrentAndBothDevicesSwitch) {
  Bind(*mouse, 1, Text(client));
  Bind(*mouse, 3, Text(client));
  Bind(*headsetDevice, 4, Text(client));
  TestWindowProcess program;
  ASSERT_TRUE(WaitHandled(1));
  EXPECT_EQ(mouse->currentProfile, 3);
  EXPECT_EQ(headsetDevice->currentProfile, 4);
}

TEST_F(ProgramWatcherTest, LetterCaseDoesNotMatterButAnotherCopyDoesNotMatch) {
  Bind(*mouse, 2, QString::fromStdString(client.string()).toUpper().toStdU16String());
  TestWindowProcess program;
  ASSERT_TRUE(WaitHandled(1));
  EXPECT_EQ(mouse->currentProfile, 2);

  mouse->SelectProfile(0);
  TempDir temp;
  const fs::path copy = temp / client.filename().string();
  fs::copy_file(client, copy);
  TestWindowProcess other(copy);
  ASSERT_TRUE(WaitHandled(2));
  EXPECT_EQ(mouse->currentProfile, 0);
}

TEST_F(ProgramWatcherTest, WindowsOpenedWhileSuspendedSwitchNothingThenOrLater) {
  Bind(*mouse, 2, Text(client));
  watcher->SetWatcherActive(false, false);  // busy mode, or the profile window runs
  EXPECT_TRUE(watcher->Wanted());
  TestWindowProcess program;
  ASSERT_NE(program.FirstWindow(), 0u);
  watcher->SetWatcherActive(true, false);
  EXPECT_TRUE(watcher->Active());
  pump.Sleep(100);
  pump.ProcessMessages();
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(mouse->currentProfile, 0);

  // Not wanted (no device present): not even a suspension's end starts it.
  watcher->SetWatcherActive(false, true);
  watcher->SetWatcherActive(true, false);
  EXPECT_FALSE(watcher->Active());
}

// Busy mode is the main window's: entering it suspends the watcher through the window's link to
// it. A bound program's window opened meanwhile switches nothing, then or later; a window of
// another program opened afterwards is the first report handled, and the bound program's next
// window switches again.
TEST_F(ProgramWatcherTest, AWindowOpenedWhileTheMainWindowIsBusySwitchesNothing) {
  Bind(*mouse, 2, Text(client));
  app::WatcherLink link(watcher.get());
  ui::TForm1 mainWindow(pump);
  mainWindow.SetPopUps({.watcher = &link});

  mainWindow.EnterBusy();
  EXPECT_FALSE(watcher->Active());
  TestWindowProcess program;
  ASSERT_NE(program.FirstWindow(), 0u);
  mainWindow.LeaveBusy();
  EXPECT_TRUE(watcher->Active());

  // Reports come in the order of the windows: had the busy window been seen, its report would
  // come before this one.
  TempDir temp;
  const fs::path copy = temp / client.filename().string();
  fs::copy_file(client, copy);
  TestWindowProcess other(copy);
  ASSERT_NE(other.FirstWindow(), 0u);
  ASSERT_TRUE(WaitHandled(1));
  EXPECT_EQ(handled, 1) << "the window opened in busy mode was reported";
  EXPECT_EQ(mouse->currentProfile, 0) << "the window opened in busy mode switched the mouse";
  EXPECT_EQ(window.Count("RefreshProfileMenu"), 0);

  program.OpenAnother();
  ASSERT_TRUE(WaitHandled(2));
  EXPECT_EQ(mouse->currentProfile, 2) << "the watcher did not come back after busy mode";
}

TEST_F(ProgramWatcherTest, AWineLoaderSwitchesTheProfileBoundToItsWindowsProgram) {
  TempDir temp;
  const fs::path loader = temp / "wine64-preloader";
  fs::copy_file(client, loader);
  TempDir::Write(temp / "game.exe", "MZ");
  Bind(*mouse, 2, Text(fs::canonical(temp / "game.exe")));
  std::string windowsPath = "Z:" + (temp / "game.exe").string();
  for (char& c : windowsPath)
    if (c == '/') c = '\\';
  TestWindowProcess game(loader, {windowsPath});
  ASSERT_TRUE(WaitHandled(1));
  EXPECT_EQ(mouse->currentProfile, 2);
}

TEST_F(ProgramWatcherTest, OwnWindowsAndForeignOrMalformedSwitchMessagesAreIgnored) {
  Bind(*mouse, 2, Text(fs::canonical("/proc/self/exe")));
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t own = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, own, screen->root, 0, 0, 50, 50, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  xcb_map_window(c, own);
  xcb_flush(c);
  ASSERT_TRUE(WaitHandled(1));
  xcb_disconnect(c);
  EXPECT_EQ(mouse->currentProfile, 0);

  const std::uintptr_t ours = watcher->OwnWindowHandle();
  watcher->OnProfileSwitchMessage(app::ProfileSwitchWParam(0, 2), ours + 1);
  watcher->OnProfileSwitchMessage(app::ProfileSwitchWParam(0, 5), ours);
  watcher->OnProfileSwitchMessage(app::ProfileSwitchWParam(2, 1), ours);
  EXPECT_EQ(mouse->currentProfile, 0);
  EXPECT_EQ(window.Count("RefreshProfileMenu"), 0);
  watcher->OnProfileSwitchMessage(app::ProfileSwitchWParam(1, 3), ours);
  EXPECT_EQ(headsetDevice->currentProfile, 3);
}

}  // namespace
