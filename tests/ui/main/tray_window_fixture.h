#pragma once
// What the tray tests of both tray protocols share: a private X server and session bus for the
// process, and the real main window with its tray icon and a device object attached to the
// emulated mouse on the emulated bus, in English or German.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <functional>
#include <memory>
#include <string>

#include "device/device_manager.h"
#include "device/language_text.h"
#include "platform/qt_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse/emulated_mouse.h"
#include "tests/support/echo_device.h"
#include "tests/support/private_bus.h"
#include "tests/support/private_x_server.h"
#include "tests/support/temp_dir.h"
#include "ui/main/main_window.h"
#include "ui/main/tray_icon.h"

namespace tray_test {

// The X server and the session bus, once per process: Qt decides once per process which tray
// protocol it speaks (StatusNotifierItem when a watcher is on the session bus, XEmbed otherwise).
struct TrayDesktop {
  // Starts the servers and points this process at them; false (with `problem`) when one could
  // not start.
  bool StartServers() {
    if (x.Display().empty()) {
      problem = "Xvfb did not start";
      return false;
    }
    x.MakeCurrent();
    if (auto why = bus.Start()) {
      problem = *why;
      return false;
    }
    bus.MakeCurrent();
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    std::filesystem::permissions(runtime.path(), std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    ::unsetenv("QT_QPA_PLATFORMTHEME");
    return true;
  }
  void StartApplication() {
    static int argc = 1;
    static char name[] = "tray_tests";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
  }

  PrivateXServer x;
  PrivateBus bus;
  TempDir runtime;
  std::unique_ptr<QApplication> app;
  std::string problem;
};

// A language table of the shipped ones.
inline std::vector<std::u16string> LoadTable(const char* code) {
  QFile file(QString(ZENTAK_SOURCE_DATA_DIR) + "/lang/" + code + ".json");
  std::vector<std::u16string> out;
  if (!file.open(QIODevice::ReadOnly)) return out;
  for (const QJsonValue& v : QJsonDocument::fromJson(file.readAll()).array())
    out.push_back(v.toString().toStdU16String());
  return out;
}

// A disc of one colour, saved as an icon file of the resource folder.
inline void WriteIcon(const std::filesystem::path& file, QColor colour) {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setBrush(colour);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(2, 2, 28, 28);
  painter.end();
  image.save(QString::fromStdString(file.string()), "PNG");
}

class TrayWindowTest : public ::testing::Test {
 protected:
  // Builds the main window with its tray icon as the application's start-up does, with the
  // mouse plugged.
  void BuildWindow() {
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
  // Runs the event loop until `done` holds or five seconds passed.
  static bool WaitFor(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done()) {
      if (deadline.hasExpired()) return false;
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
  }
  static QString Q(const std::u16string& text) { return QString::fromStdU16String(text); }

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
  device::DeviceManager manager{bus, pump, *window};
  std::vector<std::u16string> english, german;
  int configs = 0;
  int exits = 0;
};

}  // namespace tray_test
