#pragma once
// The main window on the offscreen platform with test devices in a real device manager. The
// window draws the shipped main skin when the build has one, otherwise a small skin written here
// with every control the window looks up; tests find controls by name, never by coordinates.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/utf16.h"
#include "device/device_manager.h"
#include "device/language_text.h"
#include "platform/qt_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "skin/control_names.h"
#include "tests/skin/skin_test_support.h"
#include "tests/support/echo_device.h"
#include "tests/support/temp_dir.h"
#include "ui/main/main_window.h"
#include "tests/support/qt_application.h"

namespace ui::test {

// A device with a configurable page bar that records what the window asks of it.
class PagedDevice : public testing_support::EchoClassDevice {
 public:
  using EchoClassDevice::EchoClassDevice;
  int ownPages = 3;
  bool joinsSync = false;
  int macroGroup = -1;
  std::vector<int> pagesShown;
  std::vector<int> macroGroups;
  std::vector<std::string> transfers;  // "import <file>", "export <file>"
  std::filesystem::path ownFile;       // the one profile file the device calls its own
  int commits = 0;
  int resets = 0;
  int windowCommands = 0;
  std::array<std::uint8_t, 5 * 42> names{};

  int FunctionPages(device::FunctionPageTable& table) const override {
    for (int i = 0; i < device::kMaxDevicePages; ++i) table[std::size_t(i)] = {300 + i, 310 + i};
    return ownPages;
  }
  bool JoinsLightSync() const override { return joinsSync; }
  int MacroGroupIndex() const override { return macroGroup; }
  void SelectMacroGroup(int index) override { macroGroups.push_back(index); }
  int BeforePageChange(int page) override {
    pagesShown.push_back(page);
    return page;
  }
  bool IsForeignFile(const std::filesystem::path& path) const override { return path != ownFile; }
  bool TransferProfile(bool import, int, const std::filesystem::path& path) override {
    transfers.push_back((import ? "import " : "export ") + path.string());
    return true;
  }
  device::ProfileRecordRef ProfileRecord(int index) override {
    return {std::span<std::uint8_t>(names.data() + index * 42, 42), nullptr};
  }
  void CommitProfile(bool makeChosen) override { ++commits; }
  void ResetProfile() override { ++resets; }
  void OnWindowCommand() override { ++windowCommands; }
  void SetProfileName(int index, std::u16string_view name) {
    utf16::WriteField(names.data() + index * 42, 21, name);
  }
};

class MainWindowFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    test_support::EnsureApplication("ui_tests");
  }

  MainWindowFixture() {
    dir.UseAsRoots();
    // Entry n reads "T<n>", but 233 is the synchronisation page's tab.
    device::SetLanguageLookup([](int index) -> std::u16string {
      if (index == 233) return u"SYNCHRONIZE";
      if (index == 900) return u"";  // the display name of an unnamed device
      return u"T" + utf16::FromUtf8(std::to_string(index));
    });
    window.SetSkinFolder(SkinFolder());
    window.SetDevices(&manager);
    window.SetMenuChooser([this](QMenu* menu, QPoint at) -> QAction* {
      shownMenus.push_back(menu);
      menuAt = at;
      if (!chooseFromMenu) return nullptr;
      return chooseFromMenu(menu);
    });
    manager.ConnectHidEvents();
  }
  ~MainWindowFixture() override {
    device::SetLanguageLookup(nullptr);
    manager.DestroyDevices();
  }

  // The shipped skin set when the build has one, otherwise a small skin made here.
  std::filesystem::path SkinFolder() {
    if (const char* bin = std::getenv("ZENTAK_BIN_DIR")) {
      const std::filesystem::path shipped = std::filesystem::path(bin) / "skins";
      if (std::filesystem::exists(shipped / skin_names::main::kFile)) return shipped;
    }
    WriteSmallSkin(dir / "skins");
    return dir / "skins";
  }

  static void WriteSmallSkin(const std::filesystem::path& folder) {
    using skin::test::Bmp24;
    using skin::test::Solid;
    namespace ms = skin_names::main;
    const int w = 420, h = 320;
    TempDir::Write(folder / "normal.bmp", Bmp24(Solid(w, h, skin::Rgb(20, 20, 25))));
    TempDir::Write(folder / "over.bmp", Bmp24(Solid(w, h, skin::Rgb(60, 60, 70))));
    TempDir::Write(folder / "down.bmp", Bmp24(Solid(w, h, skin::Rgb(224, 36, 47))));
    for (const skin_names::PictureSet& p : {ms::kFuncPageWithGroup, ms::kFuncPageNoGroup,
                                            ms::kFuncPage6, ms::kUpdateToolIdle,
                                            ms::kUpdateToolOffered})
      for (std::string_view file : {p.normal, p.over, p.down})
        TempDir::Write(folder / file, Bmp24(Solid(40, 10, skin::Rgb(90, 90, 90))));
    std::string lines;
    int key = 0;
    auto add = [&](std::string_view name, int x, int y, int cw, int ch) {
      lines += std::to_string(++key) + "=" + std::string(name) + ", " + std::to_string(x) + "," +
               std::to_string(y) + "," + std::to_string(cw) + "," + std::to_string(ch) + "\n";
    };
    int x = 10;
    for (std::string_view name : {ms::kMin, ms::kExit, ms::kHelp, ms::kWeb1})
      add(name, x, 10, 24, 20), x += 30;
    add(ms::kLanguage, 130, 10, 60, 20);
    add(ms::kPrevDevicePage, 200, 10, 24, 20);
    add(ms::kNextDevicePage, 230, 10, 24, 20);
    add(ms::kDeviceSelectPopup, 260, 10, 100, 20);
    add(ms::kDeviceCaption, 10, 40, 120, 20);
    add(ms::kDeviceCaption1, 140, 40, 120, 20);
    add(ms::kSwFwVersion, 270, 40, 140, 20);
    add(ms::kHwVersion, 10, 70, 120, 20);
    add(ms::kSwVersion, 140, 70, 120, 20);
    add(ms::kPageCaption, 270, 70, 140, 20);
    add(ms::kDeviceImage, 10, 95, 40, 10);
    add(ms::kFuncPageArea, 10, 130, 400, 6);
    for (int i = 0; i < 5; ++i) add(ms::kPage.Name(i + 1), 10 + i * 80, 105, 70, 20);
    for (int i = 0; i < 3; ++i) add(ms::kMacroGroup.Name(i + 1), 10 + i * 30, 140, 25, 20);
    add(ms::kProfileSelect, 110, 140, 80, 20);
    add(ms::kProfileSelect1, 200, 140, 80, 20);
    add(ms::kProfileManagement, 290, 140, 55, 20);
    add(ms::kProfileManagement1, 350, 140, 60, 20);
    add(ms::kUpdateTool, 10, 170, 40, 20);
    add(ms::kResetDefault, 60, 170, 60, 20);
    add(ms::kResetDefaultString, 130, 170, 100, 20);
    add(ms::kOk, 240, 170, 50, 20);
    add(ms::kApply, 295, 170, 50, 20);
    add(ms::kCancel, 350, 170, 50, 20);
    add(ms::kPagePos, 10, 200, 10, 10);
    TempDir::Write(folder / ms::kFile,
                   "[SCREEN]\nNormal=normal.bmp\nOver=over.bmp\nDown=down.bmp\n[BUTTONPOS]\n" +
                       lines);
  }

  // The next device: virtual (always present and loaded), or one that waits for hardware that
  // never comes.
  void AddDevice(int displayText, bool present = true) {
    factories.push_back([=](const device::DeviceEnvironment& environment) {
      auto created = std::make_unique<PagedDevice>(environment, present ? -1 : 0x1234,
                                                   present ? -1 : 0x9999);
      created->displayText = displayText;
      created->stateLoaded = present;
      return created;
    });
  }
  PagedDevice& Device(int index) { return static_cast<PagedDevice&>(*manager.DeviceAt(index)); }

  // Creates the devices, builds the window and runs the late start-up as the program does: the
  // first device pass shows the window, then the tray is enabled.
  void Start() {
    ASSERT_TRUE(manager.CreateDevices(factories));
    for (int i = 0; i < manager.DeviceCount(); ++i) configure(Device(i), i);
    window.PrepareConstruction();
    ASSERT_TRUE(window.BuildMainWindow());
    window.CompleteConstruction("test");
    window.RefreshTexts();
    window.GiveTrayMenu();
    manager.EnableDeviceHandling();
    manager.HidCtrlDeviceChange(device::ChangeSender::HidController);
    window.EnableTrayAndCheckUpdate();  // the end of start-up
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }

  skin::TSkinButton* Button(std::string_view name) { return window.MainSkin()->FindButton(name); }
  // A press and release in the middle of the control, as the user clicks.
  void Click(std::string_view name) {
    skin::TSkinButton* b = Button(name);
    ASSERT_TRUE(b) << name;
    const skin::Point c = b->main.rect.Centre();
    QWidget* view = window.Image1();
    // The pointer arrives from elsewhere, as between two clicks of a user.
    QTest::mouseMove(view, QPoint(c.x + 1, c.y + 1));
    QTest::mouseMove(view, QPoint(c.x, c.y));
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(c.x, c.y));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(c.x, c.y));
  }
  static std::vector<std::string> Captions(QMenu* menu) {
    std::vector<std::string> captions;
    for (QAction* a : menu->actions())
      if (a->isVisible() && !a->isSeparator()) captions.push_back(a->text().toStdString());
    return captions;
  }

  TempDir dir;
  platform::QtPump pump;
  sim::SimHidBus bus{pump};
  ui::TForm1 window{pump};
  device::DeviceManager manager{bus, pump, window};
  std::vector<device::DeviceFactory> factories;
  std::function<void(PagedDevice&, int)> configure = [](PagedDevice&, int) {};
  std::vector<QMenu*> shownMenus;
  QPoint menuAt;
  std::function<QAction*(QMenu*)> chooseFromMenu;
};

}  // namespace ui::test
