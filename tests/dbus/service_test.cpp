// The session-bus service of the real program: zentakctl and other clients change profiles and
// settings exactly as the window's Apply does, every side's changes are signalled, and every
// refusal carries its error name and leaves files and device as they were.
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <array>
#include <tuple>

#include "common/utf16.h"
#include "tests/dbus/service_program.h"
#include "tests/support/private_x_server.h"
#include "tests/support/test_window_process.h"

namespace dbus_test {
namespace {

using namespace zentak_dbus;

const QString kMouse = DevicePath(0);
const QString kHeadset = DevicePath(1);

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(ServiceProgram, ProfileFromTheCommandLineWritesMouseAndFileAsApplyAndIsSignalled) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Observer observer(bus.Address(), "observer");
  const std::string before = ReadFile(ProfileFile(2));

  const CtlResult result = Ctl({"profile", "2"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_TRUE(Contains(result.out, "2 ")) << result.out;

  // As after choosing profile 3 in the window and pressing Apply: current and chosen, the mouse
  // holds its settings with the active-profile byte, and "Default3.VYK" holds the record.
  EXPECT_EQ(mouse->currentProfile, 2);
  EXPECT_EQ(mouse->chosenProfile, 2);
  EXPECT_EQ(MouseMemorySettings(), ProfileSettings(2));
  const auto record = mouse->Profiles().Profile(2).Bytes();
  EXPECT_EQ(ReadFile(ProfileFile(2)), std::string(record.begin(), record.end()));
  EXPECT_FALSE(before.empty());
  EXPECT_TRUE(Contains(ReadFile(DataDir() / "vyk_mouse_config.ini"), "ActiveProfile=2"));

  ASSERT_TRUE(WaitFor([&] { return observer.Saw(kMouse, "CurrentProfile", 2); }));
  EXPECT_TRUE(observer.Saw(kMouse, "ChosenProfile", 2));

  // next and prev step from the current profile.
  EXPECT_EQ(Ctl({"profile", "mouse", "next"}).exitCode, 0);
  EXPECT_EQ(mouse->currentProfile, 3);
  EXPECT_EQ(Ctl({"profile", "0", "prev"}).exitCode, 0);
  EXPECT_EQ(mouse->currentProfile, 2);
  EXPECT_EQ(MouseMemorySettings(), ProfileSettings(2));
}

TEST_F(ServiceProgram, ChangesInTheWindowAndOnTheMouseAreSignalledToo) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Observer observer(bus.Address(), "observer");
  // The profile menu and Apply, as the window runs them.
  mouse->SelectProfile(4);
  parts->window.RefreshProfileMenu();
  parts->window.ApplyClick();
  ASSERT_TRUE(WaitFor([&] { return observer.Saw(kMouse, "CurrentProfile", 4); }));
  // The mouse's own DPI button: its status answer reaches the current level.
  const int level = mouse->Profiles().Current().settings.dpiLevel;
  emulatedMouse->PressDpiUp();
  ASSERT_TRUE(WaitFor([&] {
    return mouse->Profiles().Current().settings.dpiLevel != level &&
           observer.Saw(kMouse, "DpiLevel", int(mouse->Profiles().Current().settings.dpiLevel));
  }));
}

TEST_F(ServiceProgram, ABoundProgramsWindowSwitchesTheCurrentProfileAndSignals) {
  PrivateXServer x;
  if (x.Display().empty()) SKIP_OR_FAIL_UNDER_CI("Xvfb cannot start");
  x.MakeCurrent();  // the program watches this server's windows
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Observer observer(bus.Address(), "observer");
  const fs::path client = fs::canonical(TestWindowProcess::Program());
  device::ProfileRecordRef record = mouse->ProfileRecord(3);
  utf16::WriteField(record.boundProgram, device::kBoundApplicationChars + 1,
                    utf16::FromUtf8(client.native()));
  mouse->boundApplication[3] = utf16::FromUtf8(client.native());

  TestWindowProcess program;
  ASSERT_NE(program.FirstWindow(), 0u);
  ASSERT_TRUE(WaitFor([&] { return observer.Saw(kMouse, "CurrentProfile", 3); }));
  EXPECT_EQ(MouseMemorySettings(), ProfileSettings(3));
  // The user's own choice stays what it was.
  EXPECT_TRUE(WaitFor([&] { return mouse->chosenProfile == 0; }));
  const CtlResult shown = Ctl({"--json", "profile"});
  EXPECT_TRUE(Contains(shown.out, "\"profile\":3")) << shown.out;
}

TEST_F(ServiceProgram, RefusalsCarryTheirErrorNamesAndChangeNothing) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const auto files = DataFiles();
  const auto memory = MouseMemorySettings();

  // A firmware update runs: every change is refused, not queued.
  parts->program.Devices().SetFirmwareUpdate(mouse, true);
  CtlResult busy = Ctl({"profile", "3"});
  parts->program.Devices().SetFirmwareUpdate(nullptr, false);
  EXPECT_EQ(busy.exitCode, 1);
  EXPECT_TRUE(Contains(busy.err, kErrorBusy)) << busy.err;
  EXPECT_TRUE(Contains(busy.err, "firmware update")) << busy.err;

  // A DPI value the mouse does not know is refused, never rounded to one it knows.
  CtlResult dpi = Ctl({"dpi", "12345"});
  EXPECT_EQ(dpi.exitCode, 1);
  EXPECT_TRUE(Contains(dpi.err, kErrorInvalidArgument)) << dpi.err;
  CtlResult rate = Ctl({"rate", "300"});
  EXPECT_EQ(rate.exitCode, 1);
  EXPECT_TRUE(Contains(rate.err, kErrorInvalidArgument)) << rate.err;

  // A damaged profile file: the profile and its file stay as they were.
  const fs::path damaged = sandbox.Root() / "damaged.VYK";
  std::string bytes = ReadFile(ProfileFile(0));
  ASSERT_FALSE(bytes.empty());
  bytes[100] = char(bytes[100] ^ 0x5A);  // the checksum no longer holds
  TempDir::Write(damaged, bytes);
  CtlResult import = Ctl({"import", "0", QString::fromStdString(damaged.string())});
  EXPECT_EQ(import.exitCode, 1);
  EXPECT_TRUE(Contains(import.err, kErrorFailed)) << import.err;

  // The mouse leaves: changes to it are refused as there is no such device now.
  emulatedMouse->Unplug();
  ASSERT_TRUE(WaitFor([&] { return !parts->program.Devices().IsDevicePresent(mouse, true); }));
  CtlResult gone = Ctl({"profile", "mouse", "1"});
  EXPECT_EQ(gone.exitCode, 1);
  EXPECT_TRUE(Contains(gone.err, kErrorNoDevice)) << gone.err;
  // A device the program does not have.
  Observer client(bus.Address(), "client");
  const QDBusMessage unknown = Call(client.Bus(), DevicePath(7), kDeviceInterface, "SelectProfile", {1});
  EXPECT_EQ(unknown.type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(unknown.errorName(), "org.freedesktop.DBus.Error.UnknownObject");

  EXPECT_EQ(DataFiles(), files);
  EXPECT_EQ(MouseMemorySettings(), memory);
  EXPECT_EQ(mouse->currentProfile, 0);
}

TEST_F(ServiceProgram, UsageErrorsExitWithTwoAndHelpExplainsEachCommand) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  for (const QStringList& args : {QStringList{"frobnicate"}, QStringList{"profile", "x"},
                                  QStringList{"light"}, QStringList{"light", "sparkle"},
                                  QStringList{"light", "on", "--colour", "12345"},
                                  QStringList{"export", "1"}, QStringList{"rate", "1", "2"}}) {
    const CtlResult r = Ctl(args);
    EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString() << ": " << r.err;
    EXPECT_FALSE(r.err.empty());
  }
  for (const char* command : {"list", "profile", "dpi", "rate", "light", "export", "import",
                              "language", "show", "hide", "quit", "updates"}) {
    const CtlResult r = Ctl({command, "--help"});
    EXPECT_EQ(r.exitCode, 0) << command;
    EXPECT_TRUE(Contains(r.out, std::string("zentakctl [--json] ") + command)) << r.out;
  }
  // Help runs nothing: the program is still there and unchanged.
  EXPECT_TRUE(parts->service->Registered());
}

// Before the program is there: one line that says why, nothing of Qt's own.
TEST_F(ServiceProgram, WithoutTheProgramACommandSaysSoInOneLine) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_FORCE_STDERR_LOGGING", "1");  // Qt's warnings as a terminal shows them
  // Qt's warnings at exit came from a race with its D-Bus thread (about one run in four here),
  // so several rounds of four commands at once.
  for (int round = 0; round < 6; ++round) {
    std::array<QProcess, 4> ctls;
    for (QProcess& ctl : ctls) {
      ctl.setProcessEnvironment(env);
      ctl.start(QString::fromStdString((BinDir() / "zentakctl").string()), {"list"});
    }
    for (QProcess& ctl : ctls) {
      ASSERT_TRUE(ctl.waitForFinished(int(kWaitMs)));
      EXPECT_EQ(ctl.exitCode(), 1);
      const QString err = ctl.readAllStandardError();
      EXPECT_TRUE(err.startsWith("zentakctl: ")) << err.toStdString();
      EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    }
  }
}

TEST_F(ServiceProgram, TwoClientsAtOnceLeaveFilesAndMouseConsistent) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const QString ctl = QString::fromStdString((BinDir() / "zentakctl").string());
  for (int round = 0; round < 3; ++round) {
    QProcess a, b;
    a.start(ctl, {"profile", "1"});
    b.start(ctl, {"light", "blink", "--colour", "00ff00"});
    ASSERT_TRUE(a.waitForStarted(5000) && b.waitForStarted(5000));
    ASSERT_TRUE(WaitFor([&] {
      return a.state() == QProcess::NotRunning && b.state() == QProcess::NotRunning;
    }));
    // Each is done or refused as busy; never half done.
    for (QProcess* p : {&a, &b}) {
      const QString err = p->readAllStandardError();
      EXPECT_TRUE(p->exitCode() == 0 || err.contains(kErrorBusy)) << err.toStdString();
    }
    ASSERT_TRUE(WaitFor([&] { return !mouse->commandBusy; }));
    const int current = mouse->currentProfile;
    EXPECT_EQ(MouseMemorySettings(), ProfileSettings(current));
    const auto record = mouse->Profiles().Profile(current).Bytes();
    EXPECT_EQ(ReadFile(ProfileFile(current)), std::string(record.begin(), record.end()));
    EXPECT_EQ(Ctl({"profile", "0"}).exitCode, 0);
  }
}

// Every method with arguments it must refuse: the error names, and nothing changed.
TEST_F(ServiceProgram, MalformedArgumentsToEveryMethodAreRefused) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Observer client(bus.Address(), "client");
  const auto files = DataFiles();
  const auto memory = MouseMemorySettings();
  const char* invalid = kErrorInvalidArgument;
  const char* unknownMethod = "org.freedesktop.DBus.Error.UnknownMethod";
  struct Case {
    QString path;
    const char* interface;
    QString method;
    QVariantList args;
    const char* error;
  };
  const QList<uint> threeColours{1, 2, 3}, tooBright{0x1000000};
  const Case cases[] = {
      {kMouse, kDeviceInterface, "SelectProfile", {-1}, invalid},
      {kMouse, kDeviceInterface, "SelectProfile", {5}, invalid},
      {kMouse, kDeviceInterface, "SelectProfile", {QString("2")}, unknownMethod},
      {kMouse, kDeviceInterface, "SelectProfile", {}, unknownMethod},
      {kMouse, kDeviceInterface, "SelectProfile", {1, 2}, unknownMethod},
      {kMouse, kDeviceInterface, "ResetProfile", {99}, invalid},
      {kMouse, kDeviceInterface, "ExportProfile", {0, QString("relative.VYK")}, invalid},
      {kMouse, kDeviceInterface, "ExportProfile", {0, QString()}, invalid},
      {kMouse, kDeviceInterface, "ExportProfile",
       {0, QString::fromStdString(ProfileFile(1).string())}, invalid},
      {kMouse, kDeviceInterface, "ExportProfile", {7, QString("/tmp/x.VYK")}, invalid},
      {kMouse, kDeviceInterface, "ExportProfile", {0, QString("/dev/null/x.VYK")},
       kErrorFailed},
      {kMouse, kDeviceInterface, "ImportProfile", {0, QString("/nonexistent.VYK")}, kErrorFailed},
      {kMouse, kDeviceInterface, "ImportProfile",
       {0, QString::fromStdString(ProfileFile(0).string())}, invalid},
      {kMouse, kMouseInterface, "SetDpi", {-1, 800u}, invalid},
      {kMouse, kMouseInterface, "SetDpi", {6, 800u}, invalid},
      {kMouse, kMouseInterface, "SetDpi", {0, 7u}, invalid},
      {kMouse, kMouseInterface, "SetLighting", {9u, 2u, 3u, QVariant::fromValue(QList<uint>())}, invalid},
      {kMouse, kMouseInterface, "SetLighting", {1u, 0u, 3u, QVariant::fromValue(QList<uint>())}, invalid},
      {kMouse, kMouseInterface, "SetLighting", {1u, 2u, 4u, QVariant::fromValue(QList<uint>())}, invalid},
      {kMouse, kMouseInterface, "SetLighting", {1u, 2u, 3u, QVariant::fromValue(threeColours)}, invalid},
      {kMouse, kMouseInterface, "SetLighting", {1u, 2u, 3u, QVariant::fromValue(tooBright)}, invalid},
      {kMouse, kMouseInterface, "SetLighting", {1u, 2u, 3u}, unknownMethod},
      {kManagerPath, kManagerInterface, "SetSyncLighting", {0x100u, 0u, 0u, 0u, false, 0u, true}, invalid},
      {kManagerPath, kManagerInterface, "SetSyncLighting", {2u, 3u, 0u, 0u, false, 0u, true}, invalid},
      {kManagerPath, kManagerInterface, "SetSyncLighting", {2u, 0u, 3u, 0u, false, 0u, true}, invalid},
      {kManagerPath, kManagerInterface, "SetSyncLighting", {2u, 0u, 0u, 4u, false, 0u, true}, invalid},
      {kManagerPath, kManagerInterface, "SetSyncLighting", {2u, 0u, 0u, 0u, false, 0x1000000u, true}, invalid},
      {kManagerPath, kManagerInterface, "Show", {1}, unknownMethod},
      {kManagerPath, kManagerInterface, "SetLanguage", {QString("xx")}, invalid},
      {kManagerPath, kManagerInterface, "SetLanguage", {QString()}, invalid},
      {kManagerPath, kManagerInterface, "SetLanguage", {2}, unknownMethod},
      {kMouse, kMouseInterface, "SelectDpiLevel", {6}, invalid},
      {kMouse, kMouseInterface, "SelectDpiLevel", {-1}, invalid},
      {kMouse, kMouseInterface, "SetReportRate", {0u}, invalid},
      {kMouse, kMouseInterface, "SetReportRate", {999u}, invalid},
      {kMouse, kMouseInterface, "SetReportRate", {-125}, unknownMethod},
      {kHeadset, kHeadsetInterface, "SetVolume", {101u}, invalid},
      {kHeadset, kHeadsetInterface, "SetMicrophoneVolume", {0xFFFFFFFFu}, invalid},
      {kHeadset, kHeadsetInterface, "SetEqualiserPreset", {6u}, invalid},
      {kHeadset, kHeadsetInterface, "SetMuted", {QString("yes")}, unknownMethod},
  };
  for (const Case& c : cases) {
    const QDBusMessage reply = Call(client.Bus(), c.path, c.interface, c.method, c.args);
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.method.toStdString();
    EXPECT_EQ(reply.errorName().toStdString(), c.error)
        << c.method.toStdString() << ": " << reply.errorMessage().toStdString();
  }
  // Properties change only through the methods, which can refuse by name.
  for (const auto& [path, interface, name, value] :
       {std::tuple{kMouse, kDeviceInterface, "CurrentProfile", QVariant(2)},
        std::tuple{kMouse, kMouseInterface, "ReportRate", QVariant(250u)},
        std::tuple{QString(kManagerPath), kManagerInterface, "Language", QVariant(QString("de"))}}) {
    const QDBusMessage reply = SetProperty(client.Bus(), path, interface, name, value);
    EXPECT_EQ(reply.errorName(), "org.freedesktop.DBus.Error.PropertyReadOnly") << name;
  }

  EXPECT_EQ(DataFiles(), files);
  EXPECT_EQ(MouseMemorySettings(), memory);
  EXPECT_EQ(mouse->currentProfile, 0);
  EXPECT_EQ(Ctl({"list"}).exitCode, 0);  // still answering
}

TEST_F(ServiceProgram, SettingsFromTheBusReachTheMouseAndTheWindow) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_TRUE(WaitFor([&] { return mouse->DpiValues().has_value(); }));
  const auto values = *mouse->DpiValues();
  EXPECT_EQ(Ctl({"rate", "250"}).exitCode, 0);
  EXPECT_EQ(mouse->Profiles().Current().settings.reportRate, mouse::kRate250Hz);
  EXPECT_EQ(Ctl({"dpi", "1"}).exitCode, 0);
  EXPECT_EQ(mouse->Profiles().Current().settings.dpiLevel, 1);
  EXPECT_EQ(Ctl({"dpi", QString::number(values[4])}).exitCode, 0);
  EXPECT_EQ(mouse->Profiles().Current().settings.dpiLevels[1].step, 4);
  EXPECT_EQ(Ctl({"light", "fluid", "--colour", "ff8000", "--speed", "3", "--brightness", "2"})
                .exitCode, 0);
  const mouse::MouseSettingsBlock& s = mouse->Profiles().Current().settings;
  EXPECT_EQ(s.lightingMode & device::LightMode::kEffectMask, mouse::kFluid);
  EXPECT_EQ(s.lightSpeed, 3);
  EXPECT_EQ(s.lightBrightness, 2);
  for (const mouse::Rgb& led : s.leds) EXPECT_EQ(led.red * 65536 + led.green * 256 + led.blue, 0xFF8000);
  // All of it is in the mouse and in the profile's file, as after Apply.
  EXPECT_EQ(MouseMemorySettings(), ProfileSettings(0));
  const auto record = mouse->Profiles().Profile(0).Bytes();
  EXPECT_EQ(ReadFile(ProfileFile(0)), std::string(record.begin(), record.end()));

  const CtlResult json = Ctl({"--json", "dpi"});
  EXPECT_TRUE(Contains(json.out, "\"level\":1")) << json.out;
  EXPECT_TRUE(Contains(json.out, "\"dpi\":" + std::to_string(values[4]))) << json.out;

  // The language, as the language menu sets it.
  EXPECT_EQ(Ctl({"language", "de"}).exitCode, 0);
  EXPECT_EQ(parts->languages.Current().code, 6);
  EXPECT_TRUE(Contains(Ctl({"language"}).out, "de"));

  // Export, then import into another profile: the same record, named as it was.
  const fs::path exported = sandbox.Root() / "out.VYK";
  EXPECT_EQ(Ctl({"export", "0", QString::fromStdString(exported.string())}).exitCode, 0);
  EXPECT_EQ(ReadFile(exported), ReadFile(ProfileFile(0)));
  EXPECT_EQ(Ctl({"import", "4", QString::fromStdString(exported.string())}).exitCode, 0);
  EXPECT_EQ(mouse->Profiles().Profile(4).settings.lightSpeed, 3);
}

TEST_F(ServiceProgram, SyncLightingFromTheBusIsStoredAsTheLightingPagesApply) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  EXPECT_EQ(Ctl({"light", "blink", "--sync", "--colour", "0000ff", "--speed", "2"}).exitCode, 0);
  const std::string stored = ReadFile(DataDir() / "config" / "lightSyncData.bin");
  ASSERT_EQ(stored.size(), 50u);
  EXPECT_EQ(stored[0], 2);  // blink
  EXPECT_EQ(stored[3], 2);  // speed
  EXPECT_EQ(std::uint8_t(stored[10]), 0xFF);  // blue of 0x00BBGGRR
  EXPECT_TRUE(mouse->LightSyncRunning() || (mouse->Profiles().Current().settings.lightingMode &
                                            device::LightMode::kEffectMask) == mouse::kBlink);
}

}  // namespace
}  // namespace dbus_test
