// The tray icon as a StatusNotifierItem panel sees it: a watcher and host on a private session
// bus (tests/support/status_notifier_host.h), the real main window and its tray icon on a
// private X server, a device object attached to the emulated mouse on the emulated bus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

#include "app/device_manager.h"
#include "common/utf16.h"
#include "device/language_text.h"
#include "platform/qt_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse/emulated_mouse.h"
#include "tests/support/echo_device.h"
#include "tests/support/private_bus.h"
#include "tests/support/private_x_server.h"
#include "tests/support/required_part.h"
#include "tests/support/status_notifier_host.h"
#include "tests/support/temp_dir.h"
#include "ui/main/main_texts.h"
#include "ui/main/main_window.h"
#include "ui/main/tray_icon.h"

namespace {

namespace mt = ui::main_text;

// The X server, the session bus with the tray on it and the application: once per process, as
// Qt decides once per process whether a StatusNotifierItem tray is there.
class TrayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (x.Display().empty()) {
      problem = "Xvfb did not start";
      return;
    }
    x.MakeCurrent();
    if (auto why = bus.Start()) {
      problem = *why;
      return;
    }
    bus.MakeCurrent();
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    ::unsetenv("QT_QPA_PLATFORMTHEME");
    static int argc = 1;
    static char name[] = "tray_sni_tests";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    host = std::make_unique<tray_test::StatusNotifierHost>(bus.Address());
    if (!host->Running()) problem = "the tray watcher could not register";
  }
  void TearDown() override {
    host.reset();
    app.reset();
  }
  PrivateXServer x;
  PrivateBus bus;
  TempDir runtime;
  std::unique_ptr<tray_test::StatusNotifierHost> host;
  std::unique_ptr<QApplication> app;
  std::string problem;
};

TrayEnvironment* const environment =
    static_cast<TrayEnvironment*>(::testing::AddGlobalTestEnvironment(new TrayEnvironment));

// A language table of the shipped ones.
std::vector<std::u16string> LoadTable(const char* code) {
  QFile file(QString(ZENTAK_SOURCE_DATA_DIR) + "/lang/" + code + ".json");
  std::vector<std::u16string> out;
  if (!file.open(QIODevice::ReadOnly)) return out;
  for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array())
    out.push_back(v.toString().toStdU16String());
  return out;
}

// A disc of one colour, saved as an icon file of the resource folder.
void WriteIcon(const std::filesystem::path& file, QColor colour) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setBrush(colour);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(2, 2, 28, 28);
  painter.end();
  image.save(QString::fromStdString(file.string()), "PNG");
}

class TraySniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!environment->problem.empty()) SKIP_OR_FAIL_UNDER_CI(environment->problem);
    itemsBefore = int(environment->host->Items().size());
    dir.UseAsRoots();
    WriteIcon(dir / "res" / "Icon.ico", QColor(0xE0, 0x24, 0x2F));
    WriteIcon(dir / "res" / "IconUnplug.ico", QColor(0x80, 0x80, 0x80));
    english = LoadTable("en");
    german = LoadTable("de");
    ASSERT_GT(english.size(), 317u);
    ASSERT_GT(german.size(), 317u);
    UseTable(&english);

    window->SetSkinFolder(SkinFolder());
    window->SetDevices(&manager);
    window->SetActions({.config = [this] { ++configs; }, .exit = [this] { ++exits; }, .close = {}});
    window->SetPopUps({.update = &update});
    manager.ConnectHidEvents();
    ASSERT_TRUE(manager.CreateDevices({[](const device::DeviceEnvironment& environment) {
      return std::make_unique<testing_support::EchoClassDevice>(environment, 0x1209, 0x0001);
    }}));
    // As the application's start-up does it.
    window->PrepareConstruction();
    ASSERT_TRUE(window->BuildMainWindow());
    window->CompleteConstruction("test");
    window->ShowTrayIcon("Zentak Gaming AP integration");
    window->RefreshTexts();
    window->GiveTrayMenu();
    manager.EnableDeviceHandling();
    mouse.Plug();
    pump.Sleep(5);
    window->EnableTrayAndCheckUpdate();
    ASSERT_TRUE(window->Tray()->Available());
    ASSERT_TRUE(WaitFor([&] { return !Item().isEmpty(); })) << "the item never registered";
  }
  void TearDown() override {
    manager.DestroyDevices();
    device::SetLanguageLookup(nullptr);
  }

  static std::filesystem::path SkinFolder() {
    const char* bin = std::getenv("ZENTAK_BIN_DIR");
    return bin ? std::filesystem::path(bin) / "skins" : std::filesystem::path();
  }
  void UseTable(const std::vector<std::u16string>* table) {
    device::SetLanguageLookup([table](int index) {
      return index >= 0 && std::size_t(index) < table->size() ? (*table)[std::size_t(index)]
                                                              : std::u16string();
    });
  }
  // The item this test's window registered: the latest one (Qt registers by its unique bus
  // name, a new one for each window here).
  QString Item() {
    const QStringList items = environment->host->Items();
    return items.size() > itemsBefore ? items.back() : QString();
  }
  // Runs the event loop until `done` holds or five seconds passed.
  bool WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
  }
  // The menu entries that are not separators, in order.
  std::vector<tray_test::StatusNotifierHost::MenuEntry> Entries() {
    std::vector<tray_test::StatusNotifierHost::MenuEntry> out;
    for (const auto& e : environment->host->Menu(Item()))
      if (!e.separator && e.visible) out.push_back(e);
    return out;
  }
  static QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }
  // The icon as the panel draws it, against the picture the program chose, at the panel's size.
  bool PanelShows(const QIcon& icon) {
    const QImage shown = environment->host->Icon(Item());
    if (shown.isNull()) return false;
    const QImage expected =
        icon.pixmap(shown.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    return shown == expected;
  }

  class RecordingUpdateWindow : public ui::UpdateWindowPort {
   public:
    int checks = 0;
    void CheckForUpdates() override { ++checks; }
  };

  TempDir dir;
  platform::QtPump pump;
  sim::SimHidBus bus{pump};
  sim::EmulatedMouse mouse{bus};
  RecordingUpdateWindow update;
  std::unique_ptr<ui::TForm1> window = std::make_unique<ui::TForm1>(pump);
  app::DeviceManager manager{bus, pump, *window};
  std::vector<std::u16string> english, german;
  int configs = 0;
  int exits = 0;
  int itemsBefore = 0;
};

TEST_F(TraySniTest, TheItemRegistersActiveAndShowsPluggedAndUnpluggedPictures) {
  EXPECT_EQ(environment->host->Property(Item(), "Status").toString(), "Active");
  EXPECT_TRUE(WaitFor([&] { return PanelShows(window->Tray()->PluggedIcon()); }));
  mouse.Unplug();
  EXPECT_TRUE(WaitFor([&] { return PanelShows(window->Tray()->UnpluggedIcon()); }));
  EXPECT_FALSE(PanelShows(window->Tray()->PluggedIcon()));
  mouse.Plug();
  EXPECT_TRUE(WaitFor([&] { return PanelShows(window->Tray()->PluggedIcon()); }));
}

TEST_F(TraySniTest, TheMenuOffersItsThreeItemsInTheCurrentLanguageAndEachWorks) {
  auto entries = Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].label, Q(english[mt::kConfig]));
  EXPECT_EQ(entries[1].label, Q(english[mt::kCheckUpdate]));
  EXPECT_EQ(entries[2].label, Q(english[mt::kExit]));
  for (const auto& e : entries) EXPECT_TRUE(e.enabled) << e.label.toStdString();

  ASSERT_TRUE(environment->host->ClickMenuEntry(Item(), entries[0].id));
  EXPECT_TRUE(WaitFor([&] { return configs == 1; }));
  ASSERT_TRUE(environment->host->ClickMenuEntry(Item(), entries[1].id));
  EXPECT_TRUE(WaitFor([&] { return update.checks == 1; }));
  ASSERT_TRUE(environment->host->ClickMenuEntry(Item(), entries[2].id));
  EXPECT_TRUE(WaitFor([&] { return exits == 1; }));

  // Another language: the panel reads the new texts.
  UseTable(&german);
  window->RefreshTexts();
  EXPECT_TRUE(WaitFor([&] {
    entries = Entries();
    return entries.size() == 3 && entries[0].label == Q(german[mt::kConfig]);
  }));
  EXPECT_EQ(entries[1].label, Q(german[mt::kCheckUpdate]));
  EXPECT_EQ(entries[2].label, Q(german[mt::kExit]));

  // Unplugged, there is nothing to configure.
  mouse.Unplug();
  EXPECT_TRUE(WaitFor([&] { return !Entries().at(0).enabled; }));
}

TEST_F(TraySniTest, ActivationShowsTheWindow) {
  ASSERT_TRUE(environment->host->Activate(Item()));
  EXPECT_TRUE(WaitFor([&] { return configs == 1; }));
}

TEST_F(TraySniTest, BusyModeDisablesTheMenuAndTheActivation) {
  window->EnterBusy();
  EXPECT_TRUE(WaitFor([&] {
    const auto entries = Entries();
    return entries.size() == 3 && !entries[0].enabled && !entries[1].enabled && !entries[2].enabled;
  }));
  // A panel that still sends the clicks reaches nothing. The menu read afterwards is answered
  // after the clicks were handled.
  for (const auto& e : Entries()) environment->host->ClickMenuEntry(Item(), e.id);
  environment->host->Activate(Item());
  ASSERT_EQ(Entries().size(), 3u);
  EXPECT_EQ(configs, 0);
  EXPECT_EQ(exits, 0);
  EXPECT_EQ(update.checks, 0);

  window->LeaveBusy();
  EXPECT_TRUE(WaitFor([&] {
    const auto entries = Entries();
    return entries.size() == 3 && entries[0].enabled && entries[1].enabled && entries[2].enabled;
  }));
}

}  // namespace
