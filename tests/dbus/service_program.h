#pragma once
// The real program ("Hide Simulate") in the test's process, on a private session bus that the
// test starts, with fresh data folders; clients reach it as any other process would: zentakctl
// run as a child, and connections of their own to the bus. Everything waits in the event loop,
// since the program answers the bus on this very thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program_parts.h"
#include "common/bytes.h"
#include "common/paths.h"
#include "dbus/bus_names.h"
#include "dbus/dbus_types.h"
#include "device/mouse/vyk_mouse_device.h"
#include "sim/hid/sim_hid_bus.h"
#include "sim/mouse_bootloader/bootable_mouse.h"
#include "tests/support/driver_process.h"
#include "tests/support/private_bus.h"
#include "tests/support/temp_dir.h"
#include "tests/support/qt_application.h"

namespace dbus_test {

namespace fs = std::filesystem;
inline constexpr platform::Tick kWaitMs = 20000;

inline fs::path BinDir() {
  const char* dir = std::getenv("ZENTAK_BIN_DIR");
  return dir ? dir : "";
}

// What a finished zentakctl run left.
struct CtlResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// One PropertiesChanged signal as a client saw it.
struct SeenChange {
  QString path;
  QString interface;
  QVariantMap changed;
};

// Listens to every PropertiesChanged signal of the program, on a connection of its own.
class Observer : public QObject {
  Q_OBJECT
 public:
  Observer(const std::string& address, const QString& name)
      : bus_(QDBusConnection::connectToBus(QString::fromStdString(address), name)), name_(name) {
    bus_.connect(zentak_dbus::kServiceName, QString(), zentak_dbus::kPropertiesInterface,
                 "PropertiesChanged", this,
                 SLOT(OnChanged(QString, QVariantMap, QStringList, QDBusMessage)));
  }
  ~Observer() override { QDBusConnection::disconnectFromBus(name_); }
  QDBusConnection& Bus() { return bus_; }
  std::vector<SeenChange> seen;

  // True once a signal of `path` carried `property` with `value`.
  bool Saw(const QString& path, const QString& property, const QVariant& value) const {
    for (const SeenChange& change : seen)
      if (change.path == path && change.changed.contains(property) &&
          change.changed.value(property) == value)
        return true;
    return false;
  }

 private slots:
  void OnChanged(const QString& interface, const QVariantMap& changed, const QStringList&,
                 const QDBusMessage& message) {
    seen.push_back({message.path(), interface, changed});
  }

 private:
  QDBusConnection bus_;
  QString name_;
};

class ServiceProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (BinDir().empty() || !fs::exists(BinDir() / "zentakctl")) SKIP_OR_FAIL_UNDER_CI("no build");
    START_PRIVATE_BUS_OR_SKIP(bus);
    bus.MakeCurrent();
    // The build's resources, the sandbox's data; no update offers, which would open a window.
    setenv("ZENTAK_RESOURCE_ROOT", BinDir().c_str(), 1);
    setenv("ZENTAK_SIMULATE_UPDATES", "off", 1);
    test_support::EnsureApplication("dbus_service_tests");
    QApplication::setQuitOnLastWindowClosed(false);
    paths::InitFromEnvironment();
  }
  void TearDown() override {
    if (parts) {
      parts->program.ExitClick();
      parts->service.reset();
      parts->program.FormDestroy();
      parts.reset();
    }
  }

  // Starts the program and waits until its mouse is attached and the name is on the bus.
  void StartProgram() {
    app::CommandLine words;
    words.simulate = true;
    words.hide = true;
    parts = std::make_unique<app::ProgramParts>(words);
    ASSERT_TRUE(parts->Start());
    ASSERT_TRUE(parts->service && parts->service->Registered());
    auto* hid = dynamic_cast<sim::SimHidBus*>(parts->hid.get());
    ASSERT_TRUE(hid);
    emulatedMouse = hid->FindAdopted<sim::BootableEmulatedMouse>();
    ASSERT_TRUE(emulatedMouse);
    mouse = dynamic_cast<mouse::TClassDeviceVykMouse*>(parts->program.Devices().DeviceAt(0));
    ASSERT_TRUE(mouse);
    ASSERT_TRUE(WaitFor([&] { return parts->program.Devices().IsDevicePresent(mouse, true); }));
  }

  bool WaitFor(const std::function<bool()>& done, platform::Tick ms = kWaitMs) {
    return parts ? parts->pump.WaitFor(done, ms) : done();
  }

  // Runs zentakctl with `args` to its end, the program answering meanwhile.
  CtlResult Ctl(const QStringList& args) {
    QProcess process;
    process.start(QString::fromStdString((BinDir() / "zentakctl").string()), args);
    if (!process.waitForStarted(5000)) return {};
    WaitFor([&] { return process.state() == QProcess::NotRunning; });
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
      return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
  }

  // A call from another client, answered while this thread's loop runs.
  QDBusMessage Call(QDBusConnection& client, const QString& path, const char* interface,
                    const QString& method, const QVariantList& args = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(zentak_dbus::kServiceName, path,
                                                       QString::fromLatin1(interface), method);
    call.setArguments(args);
    // The watcher's signal is what wakes this thread's loop for the reply.
    QDBusPendingCallWatcher pending(client.asyncCall(call, int(kWaitMs)));
    bool finished = false;
    QObject::connect(&pending, &QDBusPendingCallWatcher::finished, [&] { finished = true; });
    WaitFor([&] { return finished || pending.isFinished(); });
    pending.waitForFinished();
    return pending.reply();
  }
  QDBusMessage SetProperty(QDBusConnection& client, const QString& path, const char* interface,
                           const QString& name, const QVariant& value) {
    return Call(client, path, zentak_dbus::kPropertiesInterface, "Set",
                {QString::fromLatin1(interface), name, QVariant::fromValue(QDBusVariant(value))});
  }

  std::vector<std::uint8_t> MouseMemorySettings() const {
    auto s = emulatedMouse->Memory().Settings();
    return {s.begin(), s.end()};
  }
  std::vector<std::uint8_t> ProfileSettings(int n) {
    auto s = bytes::Of(mouse->Profiles().Profile(n).settings);
    return {s.begin(), s.end()};
  }
  static std::string ReadFile(const fs::path& path) { return TempDir::Read(path); }
  fs::path DataDir() const { return sandbox.Root() / "data"; }
  fs::path ProfileFile(int n) const {
    return DataDir() / "config" / ("Default" + std::to_string(n + 1) + ".VYK");
  }
  // Every file of the data folder with its content.
  std::map<std::string, std::string> DataFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(DataDir()))
      if (entry.is_regular_file()) files[entry.path().string()] = ReadFile(entry.path());
    return files;
  }

  LinkSandbox sandbox;  // before the bus: the program and what the bus starts see its folders
  PrivateBus bus;
  std::unique_ptr<app::ProgramParts> parts;
  sim::BootableEmulatedMouse* emulatedMouse = nullptr;
  mouse::TClassDeviceVykMouse* mouse = nullptr;
};

}  // namespace dbus_test
