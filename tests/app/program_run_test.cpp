// The real program as a user starts it: each test has a fresh data folder and its own runtime
// folder, runs "zentak" from the build's bin/ on Qt's offscreen platform and watches files and
// processes. Every wait is for a condition, with a generous deadline.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "device/light_settings.h"
#include "tests/support/detached_processes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDeadlineMs = test_wait::kDeadlineMs;

std::string Bytes(const device::LightSyncFile& file) {
  return std::string(file.begin(), file.end());
}

class ProgramRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "program_run_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  void SetUp() override {
    const char* bin = std::getenv("ZENTAK_BIN_DIR");
    ASSERT_TRUE(bin) << "ZENTAK_BIN_DIR names the folder of the built program";
    bin_ = bin;
    ASSERT_TRUE(fs::exists(bin_ / "zentak"));
    fs::create_directories(Data(""));
    fs::create_directories(dir / "run");
    fs::permissions(dir / "run", fs::perms::owner_all);
  }

  // An audio driver that a started instance left running (a killed instance cannot end it)
  // goes with the test, before its runtime folder does.
  void TearDown() override {
    if (HasFailure()) std::fprintf(stderr, "%s", TempDir::Read(dir / "stderr.txt").c_str());
    QProcess destroy;
    destroy.setProcessEnvironment(Environment());
    destroy.setStandardOutputFile(QProcess::nullDevice());
    destroy.setStandardErrorFile(QProcess::nullDevice());
    destroy.start(QString::fromStdString((bin_ / "ProjectAudioDriver").string()), {"Destroy"});
    destroy.waitForFinished(kDeadlineMs);
    EXPECT_TRUE(testing_support::WaitForDetachedProcesses(dir / "run"))
        << "a driver of the program was still running after \"Destroy\"";
  }

  fs::path Data(const std::string& name) const { return dir / "data" / name; }
  fs::path Resource(const std::string& name) const { return bin_ / name; }

  // Starts the program with `words`; the process ends with the test at the latest.
  QProcess& Start(const QStringList& words, const QProcessEnvironment& env) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    // Into a file, not the test's own output: a driver process that the program starts keeps
    // these open and must not hold up whoever reads the test's output.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QString::fromStdString((dir / "stderr.txt").string()),
                                  QIODevice::Append);
    process->start(QString::fromStdString((bin_ / "zentak").string()), words);
    EXPECT_TRUE(process->waitForStarted(kDeadlineMs));
    processes_.push_back(std::move(process));
    return *processes_.back();
  }
  QProcess& Start(const QStringList& words) { return Start(words, Environment()); }

  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZENTAK_DATA_ROOT", QString::fromStdString(Data("").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir / "run").string()));
    env.remove("ZENTAK_RESOURCE_ROOT");
    return env;
  }

  // Runs a start that is expected to end by itself; its exit code, or -1 when it did not end.
  int RunToEnd(const QStringList& words) { return RunToEnd(words, Environment()); }
  int RunToEnd(const QStringList& words, const QProcessEnvironment& env) {
    QProcess& process = Start(words, env);
    if (!process.waitForFinished(kDeadlineMs)) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }

  // A started instance has read its configuration once its light settings file exists (tests
  // that start again remove the file first).
  bool WaitUntilRunning(QProcess& process) {
    return WaitUntil([&] {
      return process.state() == QProcess::Running && fs::exists(Data("config/lightSyncData.bin"));
    });
  }

  // The files each emulated device keeps: its class ini file and five profiles.
  static std::vector<std::string> DeviceFiles() {
    std::vector<std::string> files = {"vyk_mouse_config.ini", "headset_config.ini"};
    for (int n = 1; n <= 5; ++n) {
      files.push_back("config/Default" + std::to_string(n) + ".VYK");
      files.push_back("config/Default" + std::to_string(n) + ".HSET");
    }
    return files;
  }
  bool DeviceFilesExist() const {
    for (const std::string& name : DeviceFiles())
      if (!fs::exists(Data(name))) return false;
    return true;
  }

  static bool EndedCleanly(QProcess& process) {
    return process.waitForFinished(kDeadlineMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
  }

  TempDir dir;
  fs::path bin_;

 private:
  std::vector<std::unique_ptr<QProcess>> processes_;
};

}  // namespace

// The libraries only some runs need (network transfers, signatures, GNOME's settings, USB string
// requests, JPEG pictures) are loaded when first used: a start that loaded them would hold their
// memory for the life of the program. The dynamic linker lists what a start loads without running it.
TEST_F(ProgramRunTest, AStartLoadsNoLibraryThatOnlySomeRunsNeed) {
  QProcess trace;
  QProcessEnvironment environment = Environment();
  environment.insert("LD_TRACE_LOADED_OBJECTS", "1");
  trace.setProcessEnvironment(environment);
  trace.start(QString::fromStdString((bin_ / "zentak").string()), {});
  ASSERT_TRUE(trace.waitForFinished(kDeadlineMs));
  const std::string loaded = trace.readAllStandardOutput().toStdString();
  ASSERT_NE(loaded.find("libQt6Widgets"), std::string::npos) << loaded;
  for (const char* later :
       {"libQt6Network", "libgio-2.0", "libusb-1.0", "libcrypto", "libgssapi", "libjpeg"})
    EXPECT_EQ(loaded.find(later), std::string::npos) << later << " is loaded at start";
}

TEST_F(ProgramRunTest, HiddenSimulatedStartKeepsRunningWithItsDataFiles) {
  QProcess& first = Start({"Hide", "Simulate"});
  ASSERT_TRUE(WaitUntilRunning(first));

  EXPECT_EQ(TempDir::Read(Data("main_config.ini")), TempDir::Read(Resource("main_config-set.ini")));
  const std::string light = TempDir::Read(Data("config/lightSyncData.bin"));
  ASSERT_EQ(light.size(), 50u);
  EXPECT_TRUE(device::DecodeLightSyncFile(
                  {reinterpret_cast<const std::uint8_t*>(light.data()), light.size()})
                  .has_value());
  // The emulated mouse and headset attach; each keeps its five profiles.
  ASSERT_TRUE(WaitUntil([&] { return DeviceFilesExist(); }));
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(fs::file_size(Data("config/Default" + std::to_string(n) + ".VYK")), 43505u);
    EXPECT_EQ(fs::file_size(Data("config/Default" + std::to_string(n) + ".HSET")), 1110u);
  }

  // A plain second start asks the first to show itself and ends; the first goes on.
  EXPECT_EQ(RunToEnd({}), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
  // It hands over before it connects to the display: one that cannot reach any display does
  // the same (connecting would have ended it with an error).
  QProcessEnvironment noDisplay = Environment();
  noDisplay.insert("QT_QPA_PLATFORM", "xcb");
  noDisplay.remove("DISPLAY");
  noDisplay.remove("WAYLAND_DISPLAY");
  EXPECT_EQ(RunToEnd({}, noDisplay), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  EXPECT_EQ(RunToEnd({"Destroy"}), 0);
  EXPECT_TRUE(EndedCleanly(first));
  // Nothing was deleted by a plain "Destroy".
  EXPECT_TRUE(fs::exists(Data("main_config.ini")));
  EXPECT_TRUE(fs::exists(Data("config/lightSyncData.bin")));
}

TEST_F(ProgramRunTest, AnExistingMainConfigIsNeverOverwritten) {
  const std::string mine = "[Setting]\nWWW=https://example.org/help\nLanguage=3\n";
  TempDir::Write(Data("main_config.ini"), mine);
  QProcess& first = Start({"Hide"});
  ASSERT_TRUE(WaitUntilRunning(first));
  EXPECT_EQ(RunToEnd({"Destroy"}), 0);
  EXPECT_TRUE(EndedCleanly(first));
  EXPECT_EQ(TempDir::Read(Data("main_config.ini")), mine);
}

TEST_F(ProgramRunTest, DestroyDeleteRemovesExactlyTheProgramsDataFiles) {
  for (const char* name : {"config/customDefineColor.txt", "config/macro.kiv", "notes.txt",
                           "config/mine.txt"})
    TempDir::Write(Data(name), "x");
  QProcess& first = Start({"Hide", "Simulate"});
  ASSERT_TRUE(WaitUntilRunning(first));
  ASSERT_TRUE(WaitUntil([&] { return DeviceFilesExist(); }));

  EXPECT_EQ(RunToEnd({"Destroy", "DestroyDelete"}), 0);
  EXPECT_TRUE(EndedCleanly(first));
  std::vector<std::string> gone = DeviceFiles();
  gone.insert(gone.end(), {"main_config.ini", "config/lightSyncData.bin",
                           "config/customDefineColor.txt", "config/macro.kiv"});
  for (const std::string& name : gone) EXPECT_FALSE(fs::exists(Data(name))) << name;
  // Other files stay, and so does the folder that still holds one.
  EXPECT_TRUE(fs::exists(Data("notes.txt")));
  EXPECT_TRUE(fs::exists(Data("config/mine.txt")));

  // Once nothing else is in it, "config/" goes too.
  fs::remove(Data("config/mine.txt"));
  QProcess& second = Start({"Hide"});
  ASSERT_TRUE(WaitUntilRunning(second));
  EXPECT_EQ(RunToEnd({"DestroyDelete", "Destroy"}), 0);
  EXPECT_TRUE(EndedCleanly(second));
  EXPECT_FALSE(fs::exists(Data("config")));
  EXPECT_TRUE(fs::exists(Data("notes.txt")));
}

TEST_F(ProgramRunTest, DestroyDeleteAloneStartsNormallyAndDeletesNothing) {
  TempDir::Write(Data("config/macro.kiv"), "x");
  QProcess& first = Start({"DestroyDelete", "Hide"});
  ASSERT_TRUE(WaitUntilRunning(first));
  EXPECT_EQ(RunToEnd({"Destroy"}), 0);
  EXPECT_TRUE(EndedCleanly(first));
  for (const char* kept : {"main_config.ini", "config/lightSyncData.bin", "config/macro.kiv"})
    EXPECT_TRUE(fs::exists(Data(kept))) << kept;
}

TEST_F(ProgramRunTest, DestroyWithNothingRunningEndsAtOnceAndCreatesNothing) {
  EXPECT_EQ(RunToEnd({"Destroy"}), 0);
  EXPECT_EQ(RunToEnd({"Destroy", "DestroyDelete"}), 0);
  EXPECT_TRUE(fs::is_empty(Data("")));
}

TEST_F(ProgramRunTest, AKilledInstanceDoesNotBlockTheNextStart) {
  QProcess& first = Start({"Hide"});
  ASSERT_TRUE(WaitUntilRunning(first));
  ::kill(pid_t(first.processId()), SIGKILL);
  ASSERT_TRUE(first.waitForFinished(kDeadlineMs));

  // The next start becomes the instance: it reads the configuration again and stays.
  fs::remove(Data("config/lightSyncData.bin"));
  QProcess& next = Start({"Hide"});
  ASSERT_TRUE(WaitUntilRunning(next));
  EXPECT_EQ(RunToEnd({"Destroy"}), 0);
  EXPECT_TRUE(EndedCleanly(next));
}

TEST_F(ProgramRunTest, ALightFileWithAWrongChecksumIsRewrittenWithTheDefaults) {
  LightSyncRecord custom = device::DefaultLightSettings();
  custom.effect = kLightEffectBlink;
  custom.brightness = 1;
  custom.speed = 2;
  custom.color = 0x00FF00;
  device::LightSyncFile damaged = device::EncodeLightSyncFile(custom);
  damaged[48] ^= 0xFF;
  TempDir::Write(Data("config/lightSyncData.bin"), Bytes(damaged));

  QProcess& first = Start({"Hide"});
  // The defaults, byte by byte: breathing, one colour, brightness 3, speed 1, no kinds, red,
  // the nine swatches (red, orange, yellow, green, blue, cyan, magenta, white, black, each
  // 0x00BBGGRR little-endian), then 0x5678 plus the sum of the 48 bytes (0x64EE), little-endian.
  const std::vector<std::uint8_t> defaults = {
      0x01, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00,
      0xFF, 0x00, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00,
      0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00,
      0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00,
      0xEE, 0x64};
  const std::string expected(defaults.begin(), defaults.end());
  EXPECT_TRUE(WaitUntil([&] { return TempDir::Read(Data("config/lightSyncData.bin")) == expected; }))
      << "the damaged file was not replaced by the defaults";
  EXPECT_EQ(RunToEnd({"Destroy"}), 0);
  EXPECT_TRUE(EndedCleanly(first));
}

TEST_F(ProgramRunTest, AConfigurationNumberThatIsNoNumberEndsStartUpWithTheErrorShown) {
  const std::string mine = "[Setting]\nWWW=\nLanguage=English\n";
  TempDir::Write(Data("main_config.ini"), mine);
  EXPECT_EQ(RunToEnd({"Hide"}), 1);
  EXPECT_NE(TempDir::Read(dir / "stderr.txt").find("'English'"), std::string::npos);
  EXPECT_EQ(TempDir::Read(Data("main_config.ini")), mine);
  // The failed start left nothing running: the next start with a sound file comes up.
  TempDir::Write(Data("main_config.ini"), "[Setting]\nLanguage=0\n");
  fs::remove(Data("config/lightSyncData.bin"));  // made again once the next start runs
  QProcess& next = Start({"Hide"});
  ASSERT_TRUE(WaitUntilRunning(next));
  EXPECT_EQ(RunToEnd({"Destroy"}), 0);
  EXPECT_TRUE(EndedCleanly(next));
}
