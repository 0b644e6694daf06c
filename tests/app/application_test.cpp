// The program's life on the simulated pump with a recording main window and small device classes:
// the order of construction, late start-up, closing and tear-down, requests of later starts, and
// start-up failures.
#include "app/application.h"

#include <gmock/gmock.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/program_version.h"
#include "common/utf16.h"
#include "platform/sim_pump.h"
#include "sim/hid/sim_hid_bus.h"
#include "tests/support/echo_device.h"
#include "tests/support/recording_main_window.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/language/language_support.h"
#include "ui/startup_window.h"

namespace {

using app::Application;
using app::CommandLine;
using app::InstanceRequest;
using ::testing::ElementsAre;

// Serves as both the main window and the start-up window the application is given. Each override
// appends its name, plus any argument, to the inherited calls list, so one list records the whole
// sequence the tests compare.
class RecordingWindow : public RecordingMainWindow, public ui::StartupWindow {
 public:
  // When false, BuildMainWindow reports failure, which is how the failure test makes Construct
  // return false.
  bool buildSucceeds = true;

  void PrepareConstruction() override { calls.push_back("PrepareConstruction"); }
  void ShowTrayIcon(const std::string& tooltip) override { calls.push_back("ShowTrayIcon " + tooltip); }
  // Logs before returning, so a failed build still appears in the sequence.
  bool BuildMainWindow() override {
    calls.push_back("BuildMainWindow");
    return buildSucceeds;
  }
  void CompleteConstruction(const std::string& caption) override {
    calls.push_back("CompleteConstruction " + caption);
  }
  void RefreshTexts() override { calls.push_back("RefreshTexts"); }
  // The flag is kept in the entry, so the final font call during tear-down can be told apart from
  // the one made at start-up.
  void ApplyLanguageFont(bool shuttingDown) override {
    calls.push_back(shuttingDown ? "ApplyLanguageFont shutdown" : "ApplyLanguageFont");
  }
  void GiveTrayMenu() override { calls.push_back("GiveTrayMenu"); }
  void EnableTrayAndCheckUpdate() override { calls.push_back("EnableTrayAndCheckUpdate"); }
  void CloseOtherWindows() override { calls.push_back("CloseOtherWindows"); }
  void EndSyncPreview() override { calls.push_back("EndSyncPreview"); }
  void HideToTray() override { calls.push_back("HideToTray"); }
  void ReleaseSkins() override { calls.push_back("ReleaseSkins"); }
  void ReleaseTrayIcons() override { calls.push_back("ReleaseTrayIcons"); }

  // The calls from the first one named on.
  std::vector<std::string> From(const std::string& first) const {
    // Only the first occurrence counts. If first was never recorded, find returns end and the
    // result is empty.
    auto it = std::find(calls.begin(), calls.end(), first);
    return {it, calls.end()};
  }
};

// A virtual device (no IDs) that reports what start-up and shut-down ask of it.
class LoggingDevice : public testing_support::EchoClassDevice {
 public:
  // Passing -1 for both IDs makes this a virtual device. The log is held by reference, so the
  // vector must outlive the device; the fixture passes window.calls, which does.
  LoggingDevice(const device::DeviceEnvironment& environment, std::vector<std::string>& log)
      : EchoClassDevice(environment, -1, -1), log_(log) {}
  // Logging in the destructor shows in the shared sequence where the application frees its devices
  // during tear-down.
  ~LoggingDevice() override { log_.push_back("device destroyed"); }
  void OnMainWindowClosing(bool exiting) override {
    log_.push_back(exiting ? "device closing exit" : "device closing");
  }
  void DeleteDataFiles() override { log_.push_back("device deletes files"); }

 private:
  // A reference rather than a vector of its own, so device entries interleave with the window's
  // calls in one list.
  std::vector<std::string>& log_;
};

class ApplicationTest : public ::testing::Test {
 protected:
  // Qt allows one QCoreApplication per process, and it needs argc and argv to stay valid for its
  // whole life, hence the statics. The instance check lets this suite reuse one that already
  // exists.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "application_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  void SetUp() override {
    // Data() below relies on the program's data folder lying under this temporary folder.
    dir.UseAsRoots();
    std::filesystem::create_directories(dir / "run");
    // Pointing XDG_RUNTIME_DIR at an owner-only folder of the test keeps the instance lock away
    // from any real running instance. The CloseAndDelete test later takes that lock itself.
    std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
  }

  // Builds an Application on the fixture's pump, bus and window, which is passed twice: as main
  // window and as start-up window. Without factories, it supplies one LoggingDevice that logs into
  // window.calls. The three hooks log their names, so their places in the sequence can be checked.
  std::unique_ptr<Application> Make(CommandLine words,
                                    std::vector<device::DeviceFactory> factories = {}) {
    if (factories.empty())
      factories.push_back([this](const device::DeviceEnvironment& environment) {
        return std::make_unique<LoggingDevice>(environment, window.calls);
      });
    app::LifecycleHooks hooks;
    hooks.launchDriver = [this] { window.calls.push_back("launchDriver"); };
    hooks.startDriverLink = [this] { window.calls.push_back("startDriverLink"); };
    hooks.stopDriverLink = [this] { window.calls.push_back("stopDriverLink"); };
    return std::make_unique<Application>(pump, bus, window, window, std::move(factories), words,
                                         std::move(hooks));
  }
  std::filesystem::path Data(const std::string& name) const { return dir / "data" / name; }

  TempDir dir;
  platform::SimPump pump;
  // The bus takes the pump in its initializer, which works only because pump is declared, and so
  // constructed, before it.
  sim::SimHidBus bus{pump};
  RecordingWindow window;
};

}  // namespace

TEST_F(ApplicationTest, ComesUpInOrderAndTheFirstDevicePassShowsTheWindow) {
  auto program = Make({});
  // Construction runs up to CompleteConstruction. It also writes the light settings file, yet
  // device handling stays off until LateStartup.
  ASSERT_TRUE(program->Construct());
  EXPECT_THAT(window.calls,
              ElementsAre("PrepareConstruction", "launchDriver",
                          "ShowTrayIcon Zentak Gaming AP integration", "SetTrayState 0",
                          "BuildMainWindow", "startDriverLink",
                          "CompleteConstruction Zentak Game device integration Semaphore"));
  EXPECT_FALSE(program->Devices().DeviceHandlingEnabled());
  EXPECT_TRUE(std::filesystem::exists(Data("config/lightSyncData.bin")));

  window.calls.clear();
  program->LateStartup();
  EXPECT_TRUE(program->Devices().DeviceHandlingEnabled());
  // At least four entries guarantee that the first three exist and that the last one is a
  // different call.
  ASSERT_GE(window.calls.size(), 4u);
  EXPECT_THAT(std::vector(window.calls.begin(), window.calls.begin() + 3),
              ElementsAre("RefreshTexts", "ApplyLanguageFont", "GiveTrayMenu"));
  // The first argument follows the Hide word; the next test sees false there.
  EXPECT_TRUE(window.Called("ShowMainWindow true true"));  // the virtual device is present
  EXPECT_EQ(window.calls.back(), "EnableTrayAndCheckUpdate");
  EXPECT_FALSE(program->Devices().ShowAtStart());
}

TEST_F(ApplicationTest, TheHeaderShowsTheBuildsProgramVersion) {
  auto program = Make({});
  ASSERT_TRUE(program->Construct());
  const std::string version = app::ProgramVersion();
  EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+(\.\d+)?)"))) << version;
  const std::u16string text = program->Devices().HeaderCaptionTexts().swFwVersion;
  EXPECT_TRUE(text.starts_with(u"SW: " + utf16::FromUtf8(version) + u"   FW: "));
}

TEST_F(ApplicationTest, HideKeepsTheWindowInTheTray) {
  // Only hide is set, so every other word stays false.
  auto program = Make({.hide = true});
  ASSERT_TRUE(program->Construct());
  program->LateStartup();
  EXPECT_TRUE(window.Called("ShowMainWindow false true"));
  EXPECT_FALSE(window.Called("ShowMainWindow true true"));
}

TEST_F(ApplicationTest, ClosingWithoutExitOnlyHidesAndRequestsWaitForStartUp) {
  auto program = Make({});
  ASSERT_TRUE(program->Construct());
  // A show request during construction waits for the late start-up step.
  program->HandleInstanceRequest(InstanceRequest::Show);
  EXPECT_FALSE(window.Called("ShowMainWindow true false"));
  program->LateStartup();
  // Exactly one: the request queued during construction is carried out once, at late start-up.
  EXPECT_EQ(window.Count("ShowMainWindow true false"), 1);

  window.calls.clear();
  // Without exit, closing only hides the window. The device is told it is closing without exit,
  // and the pump keeps running.
  program->FormClose();  // the window's close button
  EXPECT_THAT(window.calls,
              ElementsAre("CloseOtherWindows", "EndSyncPreview", "HideToTray", "device closing"));
  EXPECT_FALSE(pump.Terminating());
  // Once start-up is done, a Show request acts at once, so it is the last recorded call.
  program->HandleInstanceRequest(InstanceRequest::Show);
  EXPECT_EQ(window.calls.back(), "ShowMainWindow true false");
}

// "Destroy" waits only a few seconds for the instance to end: a close that arrives while the
// instance is still starting ends start-up where it stands instead of waiting for the rest.
TEST_F(ApplicationTest, ACloseDuringStartUpEndsTheProgramAtOnce) {
  auto program = Make({});
  ASSERT_TRUE(program->Construct());
  // The close takes effect immediately: the pump is terminating before LateStartup runs.
  program->HandleInstanceRequest(InstanceRequest::Close);
  EXPECT_TRUE(program->CloseRequested());
  EXPECT_TRUE(pump.Terminating());
  window.calls.clear();
  program->LateStartup();
  // Late start-up stops where it stands, so neither the tray menu nor device handling is ever
  // enabled.
  EXPECT_FALSE(window.Called("GiveTrayMenu"));
  EXPECT_FALSE(program->Devices().DeviceHandlingEnabled());
  // Tear-down still stops the driver link, but a plain Close deletes no data.
  program->FormDestroy();
  EXPECT_TRUE(window.Called("stopDriverLink"));
  EXPECT_TRUE(std::filesystem::exists(Data("config/lightSyncData.bin")));  // nothing deleted
}

TEST_F(ApplicationTest, CloseAndDeleteTearsDownInOrderAndDeletesTheDataFiles) {
  // The config folder and audio_driver.ini belong to the program and must go; mine.txt is the
  // user's and must stay.
  TempDir::Write(Data("config/macro.kiv"), "x");
  TempDir::Write(Data("config/macro.kiv.damaged"), "x");
  TempDir::Write(Data("audio_driver.ini"), "x");
  TempDir::Write(Data("mine.txt"), "x");
  auto program = Make({});
  ASSERT_TRUE(program->Construct());
  program->LateStartup();

  window.calls.clear();
  // The request closes the other windows and tells the device that the program exits. The deletion
  // itself waits until FormDestroy.
  program->HandleInstanceRequest(InstanceRequest::CloseAndDelete);
  EXPECT_TRUE(program->CloseRequested());
  EXPECT_TRUE(program->DeleteDataOnExit());
  EXPECT_THAT(window.calls, ElementsAre("CloseOtherWindows", "device closing exit"));
  EXPECT_TRUE(pump.Terminating());

  window.calls.clear();
  program->FormDestroy();
  // Tear-down order: the final font, then the watcher off, then the skins. The device deletes its
  // files before it is destroyed. Tray icons go next, and the driver link stops last.
  EXPECT_THAT(window.calls,
              ElementsAre("ApplyLanguageFont shutdown", "SetWatcherActive false false",
                          "ReleaseSkins", "device deletes files", "device destroyed",
                          "ReleaseTrayIcons", "stopDriverLink"));
  EXPECT_FALSE(std::filesystem::exists(Data("config")));
  EXPECT_FALSE(std::filesystem::exists(Data("audio_driver.ini")));
  EXPECT_TRUE(std::filesystem::exists(Data("mine.txt")));
  // The instance is gone: the next start may take over.
  app::InstanceLock next;
  // The acquisition succeeds only if tear-down released the lock held by the application.
  EXPECT_EQ(next.Acquire(dir / "run" / "zentak"), app::InstanceLock::Result::Acquired);
}

TEST_F(ApplicationTest, ChangingTheLanguageRefreshesTheWindowAndStoresTheChoice) {
  language::test::FakeFontDatabase fonts;
  language::LanguageTables tables(language::test::ShippedTables(), fonts, dir / "font");
  tables.SetSystemLanguageId(0x0409);
  // CRLF line endings are kept here because the file is later compared byte for byte, so rewriting
  // it must preserve them.
  const std::string stored = "[Setting]\r\nLanguage=1\r\n";
  TempDir::Write(Data("main_config.ini"), stored);
  auto program = Make({});
  program->SetLanguageTables(&tables);
  ASSERT_TRUE(program->Construct());
  // The stored Language=1 is applied during Construct, taking precedence over the system language
  // set above.
  EXPECT_EQ(tables.Current().code, 1);  // chosen while reading the configuration
  program->LateStartup();

  window.calls.clear();
  program->ChangeLanguage(1);  // already current: nothing happens, nothing is written
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(TempDir::Read(Data("main_config.ini")), stored);

  program->ChangeLanguage(6);
  // A real change applies the font before refreshing the texts, then selects function page -1.
  EXPECT_THAT(window.calls, ElementsAre("ApplyLanguageFont", "RefreshTexts", "SelectFunctionPage -1"));
  EXPECT_EQ(tables.Current().code, 6);
  // Only the value changes; the section and the CRLF endings stay as they were.
  EXPECT_EQ(TempDir::Read(Data("main_config.ini")), "[Setting]\r\nLanguage=6\r\n");
}

TEST_F(ApplicationTest, WithoutAConfigurationFileALanguageChoiceIsNotSaved) {
  language::test::FakeFontDatabase fonts;
  language::LanguageTables tables(language::test::ShippedTables(), fonts, dir / "font");
  tables.SetSystemLanguageId(1041);
  auto program = Make({});
  program->SetLanguageTables(&tables);
  ASSERT_TRUE(program->Construct());
  EXPECT_EQ(tables.Current().code, 5);  // the system's language
  program->LateStartup();
  program->ChangeLanguage(2);
  EXPECT_EQ(tables.Current().code, 2);
  EXPECT_TRUE(window.Called("RefreshTexts"));
  // The choice takes effect in memory, but saving never creates a missing configuration file.
  EXPECT_FALSE(std::filesystem::exists(Data("main_config.ini")));
}

TEST_F(ApplicationTest, APlainCloseRequestKeepsTheDataFiles) {
  auto program = Make({});
  ASSERT_TRUE(program->Construct());
  program->LateStartup();
  program->HandleInstanceRequest(InstanceRequest::Close);
  program->FormDestroy();
  // A plain close keeps the data files, so the device is never asked to delete its own.
  EXPECT_FALSE(window.Called("device deletes files"));
  EXPECT_TRUE(std::filesystem::exists(Data("config/lightSyncData.bin")));
}

TEST_F(ApplicationTest, StartUpFailuresAreShownAndEndTheProgram) {
  {
    // A failed window build shows a failure message, sets exit code 1 and ends the pump.
    window.buildSucceeds = false;
    auto program = Make({});
    EXPECT_FALSE(program->Construct());
    EXPECT_TRUE(window.Called("StartupFailure Application Init Fail!!"));
    EXPECT_EQ(program->ExitCode(), 1);
    EXPECT_TRUE(pump.Terminating());
  }
  {
    // A fresh pump and bus, because the first block's pump is already terminating.
    platform::SimPump fresh;
    sim::SimHidBus freshBus{fresh};
    window.calls.clear();
    window.buildSucceeds = true;
    // The factory yields no device. Since BuildMainWindow never runs, devices are created before
    // the main window is built. This call passes no hooks.
    Application program(fresh, freshBus, window, window,
                        {[](const device::DeviceEnvironment&) { return nullptr; }}, {});
    EXPECT_FALSE(program.Construct());
    EXPECT_TRUE(window.Called("StartupFailure CreateClassDevice...Fail!!"));
    EXPECT_FALSE(window.Called("BuildMainWindow"));
  }
  {
    platform::SimPump fresh;
    sim::SimHidBus freshBus{fresh};
    window.calls.clear();
    // A Language that is no number makes construction fail. The message quotes the offending value
    // and is the last recorded call.
    TempDir::Write(Data("main_config.ini"), "[Setting]\nLanguage=English\n");
    auto program = std::make_unique<Application>(
        fresh, freshBus, window, window, std::vector<device::DeviceFactory>{}, CommandLine{});
    EXPECT_FALSE(program->Construct());
    ASSERT_FALSE(window.calls.empty());
    EXPECT_THAT(window.calls.back(), ::testing::HasSubstr("StartupFailure 'English'"));
    EXPECT_EQ(program->ExitCode(), 1);
  }
}

TEST_F(ApplicationTest, DestroyWithNothingRunningCreatesNothing) {
  bool created = false;
  // Destroy with no running instance ends Construct right after PrepareConstruction, with exit
  // code 0. No device is created and nothing is written to the data folder.
  auto program = Make({.destroy = true, .destroyDelete = true},
                      {[&](const device::DeviceEnvironment& environment) {
                        created = true;
                        return std::make_unique<LoggingDevice>(environment, window.calls);
                      }});
  EXPECT_FALSE(program->Construct());
  EXPECT_FALSE(created);
  EXPECT_THAT(window.calls, ElementsAre("PrepareConstruction"));
  EXPECT_EQ(program->ExitCode(), 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir / "data"));
  // Tear-down after such a start adds no calls, not even stopDriverLink.
  program->FormDestroy();
  EXPECT_THAT(window.calls, ElementsAre("PrepareConstruction"));
}
