// The mouse pages end to end on Qt's event loop: the emulated mouse answers on the emulated bus
// while every wait of the mouse class blocks in the QtPump, as in the running program.
#include <gtest/gtest.h>

#include <QApplication>

#include "device/device_manager.h"
#include "device/mouse/vyk_mouse_pages.h"
#include "platform/pointer/memory_pointer_settings.h"
#include "platform/qt_pump.h"
#include "sim/mouse/emulated_mouse.h"
#include "tests/device/mouse/mouse_page_fixture.h"
#include "tests/support/qt_application.h"

namespace {

namespace names = skin_names::mouse;

TEST(MousePagesOnQtPump, SliderPreviewsApplyWritesAndTheMousesButtonMovesThePage) {
  test_support::EnsureApplication("mouse_pages_qt");
  TempDir temp;
  temp.UseAsRoots();
  TempDir::Write(temp / "res" / "vyk_mouse_config-set.ini",
                 "[Setting]\r\nVID=1209\r\nPID=0001\r\nActiveProfile=0\r\n");
  mouse_test::UseIndexTexts();
  platform::QtPump pump;
  sim::SimHidBus bus{pump};
  page_test::PageMainWindow window{pump};
  device::DeviceManager manager{bus, pump, window};
  manager.ConnectHidEvents();
  manager.EnableDeviceHandling();
  macro::CancellingButtonFunctionWindow buttonWindow;
  mouse::TClassDeviceVykMouse::Services services;
  services.pointer = std::make_shared<platform::MemoryPointerSettings>(
      std::map<platform::PointerSetting, int>{});
  ASSERT_TRUE(manager.CreateDevices({[&](const device::DeviceEnvironment& environment) {
    return std::make_unique<mouse::TClassDeviceVykMouse>(environment, std::move(services));
  }}));
  auto* mouse = static_cast<mouse::TClassDeviceVykMouse*>(manager.DeviceAt(0));
  auto owned = std::make_unique<mouse::VykMousePages>(*mouse, buttonWindow);
  mouse::VykMousePages& pages = *owned;
  mouse->AdoptPages(std::move(owned));
  ASSERT_TRUE(mouse->BuildPages(mouse_test::PageSkinFolder(temp), window, 0, 40));

  sim::EmulatedMouse emulated(bus);
  emulated.Plug();
  ASSERT_TRUE(pump.WaitFor([&] { return mouse->stateLoaded && mouse->DpiValues(); }, 5000));
  mouse->RefreshPages();
  skin::TSkin& dpi = *pages.Sensitivity().SubPage(mouse::SensitivityPage::kDpiTab);

  // The slider previews at once through the live settings report.
  const int sent = emulated.LiveSettingsCount();
  mouse_test::SlideTo(dpi, "DPI Level TrackBar2", 8);  // level 1: step 7
  ASSERT_TRUE(pump.WaitFor([&] { return emulated.LiveSettingsCount() > sent; }, 1000));
  EXPECT_EQ((*emulated.LiveSettings())[5 + 5 + 1], 7);
  EXPECT_NE(emulated.Memory().Settings()[5 + 5 + 1], 7);

  // "Apply": the memory and the profile file take it.
  mouse->CommitProfile(true);
  EXPECT_EQ(emulated.Memory().Settings()[5 + 5 + 1], 7);
  const std::string file = TempDir::Read(temp / "data" / "config" / "Default1.VYK");
  ASSERT_EQ(file.size(), sizeof(mouse::MouseProfile));
  EXPECT_EQ(std::uint8_t(file[offsetof(mouse::MouseProfile, settings) + 11]), 7);

  // The mouse's own DPI button: the page follows.
  const int level = mouse->Profiles().Current().settings.dpiLevel;
  emulated.PressDpiDown();
  ASSERT_TRUE(pump.WaitFor(
      [&] { return mouse->Profiles().Current().settings.dpiLevel != level; }, 1000));
  const int now = mouse->Profiles().Current().settings.dpiLevel;
  EXPECT_TRUE(dpi.IsChecked(names::kDpiMode.Name(now + 1)));
  EXPECT_FALSE(dpi.IsChecked(names::kDpiMode.Name(level + 1)));
  manager.DestroyDevices();
  device::SetLanguageLookup({});
}

}  // namespace
