#pragma once
// The lighting synchronisation page in the real main window on the shipped skin set, with the
// program's own device classes: the emulated mouse on the emulated bus and the headset linked to
// the reference driver running in this process (its emulated light controller records the light
// commands). Offscreen; every click is a synthetic mouse event on the control's skin.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/device_classes.h"
#include "audio_driver/driver_core.h"
#include "audio_driver/driver_server.h"
#include "common/paths.h"
#include "common/utf16.h"
#include "device/device_manager.h"
#include "device/language_text.h"
#include "device/light_settings.h"
#include "device/mouse/mouse_profile.h"
#include "driver_link/driver_link.h"
#include "platform/qt_pump.h"
#include "sim/headset/emulated_headset.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/light_controller/emulated_light_controller.h"
#include "sim/mouse/emulated_mouse.h"
#include "skin/control_names.h"
#include "skin/qt/skin_view.h"
#include "tests/support/driver_process.h"
#include "tests/support/required_part.h"
#include "ui/controls/colour_panel.h"
#include "ui/main/main_window.h"
#include "ui/main/skin_menu.h"
#include "ui/sync_page/sync_page.h"
#include "tests/support/qt_application.h"

namespace ui::test {

// "RESET DEFAULT" asks first; the user agrees.
class AgreeingMessageBox : public MessageBoxPort {
 public:
  int Run(const std::u16string&, const std::u16string&, const std::u16string&) override {
    ++asked;
    return 1;
  }
  int asked = 0;
};

class SyncPageFixture : public ::testing::Test {
 protected:
  using LightBlock = std::array<std::uint8_t, 7>;

  static void SetUpTestSuite() {
    test_support::EnsureApplication("sync_page_tests");
  }

  SyncPageFixture() {
    paths::SetRoots(sandbox.Root() / "res", sandbox.Root() / "data");
    LinkSandbox::WriteFile(sandbox.Root() / "res" / "vyk_mouse_config-set.ini",
                           "[Setting]\nVID=1209\nPID=0001\nActiveProfile=0\n");
    LinkSandbox::WriteFile(sandbox.Root() / "res" / "headset_config-set.ini",
                           "[Setting]\nVID=1209\nPID=5A50\nActiveProfile=0\nLightCtrlId=5A50\n");
    device::SetLanguageLookup(
        [](int index) { return u"T" + utf16::FromUtf8(std::to_string(index)); });
    // The settings of the run start from a missing file: the defaults, written.
    device::LoadLightSettings();
  }
  ~SyncPageFixture() override {
    manager.DestroyDevices();
    link.StopDriverLink();
    server.Stop();
    device::SetLanguageLookup(nullptr);
  }

  static std::filesystem::path ShippedSkins() {
    const char* bin = std::getenv("ZENTAK_BIN_DIR");
    return bin ? std::filesystem::path(bin) / "skins" : std::filesystem::path();
  }

  // Builds the window with the page, plugs the devices asked for and shows the window.
  void Start(bool plugMouse, bool plugHeadset) {
    if (!std::filesystem::exists(ShippedSkins() / skin_names::sync_page::kFile))
      SKIP_OR_FAIL_UNDER_CI("the build has no skin set");
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(link.StartDriverLink());
    window.SetSkinFolder(ShippedSkins());
    window.SetDevices(&manager);
    window.SetPopUps({.messageBox = &messageBox, .sync = &page});
    window.SetMenuChooser([this](QMenu* menu, QPoint) -> QAction* {
      for (QAction* action : menu->actions())
        if (ActionTag(action) == menuChoice) return action;
      return nullptr;
    });
    manager.ConnectHidEvents();
    ASSERT_TRUE(manager.CreateDevices(
        app::SupportedDeviceClasses(&link, app::SimulatedPointerSettings())));
    window.PrepareConstruction();
    ASSERT_TRUE(window.BuildMainWindow());
    window.CompleteConstruction("test");
    window.RefreshTexts();
    if (plugMouse) mouse.Plug();
    if (plugHeadset) headset.Plug();
    manager.EnableDeviceHandling();
    manager.HidCtrlDeviceChange(device::ChangeSender::HidController);
    ASSERT_TRUE(pump.WaitFor([&] { return Present(0) == plugMouse && Present(1) == plugHeadset; },
                             15000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(manager.SelectDevice(plugMouse ? 0 : 1, true, true));
  }

  bool Present(int index) { return manager.IsDevicePresent(manager.DeviceAt(index), true); }

  // The function-page tab of the synchronisation page: after the current device's own pages.
  void OpenSyncPage() {
    device::FunctionPageTable table{};
    const int own = manager.CurrentDevice()->FunctionPages(table);
    ClickMain(window.Bar().TabOfPage(own));
    ASSERT_TRUE(page.IsShown());
  }

  // A press and release in the middle of the control (or at `at`, in skin coordinates).
  static void ClickOn(skin::TSkin& skin, std::string_view name,
                      Qt::KeyboardModifiers modifiers = {}, std::optional<QPoint> at = {}) {
    skin::TSkinButton* b = skin.FindButton(name);
    ASSERT_TRUE(b) << name;
    auto* host = dynamic_cast<skin::SkinViewHost*>(&skin.Host());
    ASSERT_TRUE(host && host->View());
    QWidget* view = host->View();
    const skin::Point c = b->main.rect.Centre();
    const QPoint p = at.value_or(QPoint(c.x, c.y));
    // The pointer arrives from elsewhere, as between two clicks of a user.
    QTest::mouseMove(view, p + QPoint(1, 1));
    QTest::mouseMove(view, p);
    QTest::mousePress(view, Qt::LeftButton, modifiers, p);
    QTest::mouseRelease(view, Qt::LeftButton, modifiers, p);
  }
  void Click(std::string_view name, Qt::KeyboardModifiers modifiers = {}) {
    ClickOn(*page.Skin(), name, modifiers);
  }
  void ClickMain(std::string_view name) { ClickOn(*window.MainSkin(), name); }
  // A click on a slider's track where it stands for `position`.
  void Slide(std::string_view name, int position) {
    skin::TSkinButton* b = page.Skin()->FindButton(name);
    ASSERT_TRUE(b) << name;
    const skin::Rect& track = b->sliderTrack.rect;
    const double range = b->sliderMaximum - b->sliderMinimum;
    double share = (position - b->sliderMinimum) / range;
    if (b->sliderReverse) share = 1 - share;
    // The thumb's half-width at both ends is outside the positions' reach; the middle is safe.
    const int inset = (b->sliderThumb.rect.right - b->sliderThumb.rect.left) / 2;
    const int x = track.left + inset + int(share * (track.right - track.left - 2 * inset) + 0.5);
    ClickOn(*page.Skin(), name, {}, QPoint(x, (track.top + track.bottom) / 2));
    ASSERT_EQ(b->sliderPosition, position) << name;
  }

  skin::TSkinButton* Control(std::string_view name) { return page.Skin()->FindButton(name); }
  bool Enabled(std::string_view name) { return Control(name)->EffectivelyEnabled(); }
  bool Checked(std::string_view name) { return page.Skin()->IsChecked(name); }
  QtColourPanelGroup& Panel() { return *static_cast<QtColourPanelGroup*>(page.Panel()); }
  QLineEdit* Edit(int channel) {
    return static_cast<QtRuntimeEdit&>(Panel().Edit(device::ColourPanelGroup::Channel(channel)))
        .Widget();
  }

  // The mouse's lighting as it last arrived live, and as its memory holds it.
  std::uint8_t LiveByte(std::size_t offset) { return (*mouse.LiveSettings())[offset]; }
  std::uint8_t MemoryByte(std::size_t offset) { return mouse.Memory().Settings()[offset]; }
  static constexpr std::size_t kLightingMode = offsetof(mouse::MouseSettingsBlock, lightingMode);
  static constexpr std::size_t kLightBrightness =
      offsetof(mouse::MouseSettingsBlock, lightBrightness);
  static constexpr std::size_t kLightSpeed = offsetof(mouse::MouseSettingsBlock, lightSpeed);
  static constexpr std::size_t kLogoLed = offsetof(mouse::MouseSettingsBlock, leds);

  LightBlock HeadsetLight() const { return controller.LightBlock(); }

  std::filesystem::path SettingsFile() const {
    return sandbox.Root() / "data" / "config" / device::kLightSyncFileName;
  }
  std::string SettingsFileBytes() const {
    std::ifstream in(SettingsFile(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  LinkSandbox sandbox;
  platform::QtPump pump;
  sim::SimHidBus bus{pump};
  sim::EmulatedMouse mouse{bus};
  sim::EmulatedHeadset headset{bus};
  audio_driver::OwnAudioState audio;
  light::EmulatedLightController controller;
  audio_driver::DriverCore core{audio, controller, 0x1209, 0x5A50};
  audio_driver::DriverServer server{core, sandbox.RuntimeDir()};
  driver_link::DriverLink link{pump, {sandbox.RuntimeDir(), "/nonexistent/driver", 5000}};
  ui::TForm1 window{pump};
  device::DeviceManager manager{bus, pump, window};
  SyncPage page{window, manager};
  AgreeingMessageBox messageBox;
  int menuChoice = -1;
};

}  // namespace ui::test
