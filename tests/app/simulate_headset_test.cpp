// "Simulate" end to end: the real program plugs the emulated headset, starts the reference
// driver through its link, claims the headset and writes its files; "Destroy" ends both.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include "common/ini_file.h"
#include "device/headset/headset_profile_store.h"
#include "driver_link/link_protocol.h"
#include "tests/support/driver_process.h"
#include "tests/support/wait_until.h"

namespace fs = std::filesystem;

namespace {

class SimulateHeadsetTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "simulate_headset_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  ~SimulateHeadsetTest() override {
    for (QProcess* p : {&program, &destroyer})
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
  }

  void Start(QProcess& process, const QStringList& words) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("ZENTAK_RESOURCE_ROOT");  // the build's bin/ is a portable installation
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QString::fromStdString((LinkSandbox::BinDir() / "zentak").string()), words);
    ASSERT_TRUE(process.waitForStarted(5000));
  }
  fs::path Data(const std::string& name) const { return sandbox.Root() / "data" / name; }
  fs::path DriverSocket() const { return sandbox.RuntimeDir() / driver_link::kDriverSocketName; }

  LinkSandbox sandbox;  // runtime and data folders; no sound server
  QProcess program;
  QProcess destroyer;
};

TEST_F(SimulateHeadsetTest, TheEmulatedHeadsetIsClaimedThroughTheDriverItsProgramStarted) {
  fs::remove(Data("audio_driver.ini"));  // the driver takes its factory settings
  Start(program, {"Hide", "Simulate"});

  // The five profile files appear once the headset was attached (its light block was read and
  // adopted into the active profile, the others come with the first reload).
  // The window's headset pages load (and so create) the profile files before the driver is up:
  // the driver's socket tells that the program started it.
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Data("config/Default1.HSET")); }))
      << "the headset was never attached";
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(DriverSocket()); }));
  EXPECT_EQ(ini::ReadValue(Data("headset_config.ini"), "Setting", "VID"), "1209");
  EXPECT_EQ(ini::ReadValue(Data("audio_driver.ini"), "Setting", "PID"), "5A50");
  headset::HeadsetProfile profile;
  ASSERT_TRUE(WaitUntil([&] {
    return headset::HeadsetProfileStore::ReadProfileFile(Data("config/Default1.HSET"), profile);
  }));
  EXPECT_EQ(profile.light[0], 0x32);

  // "Destroy" ends the program, and the program ends the driver it started.
  Start(destroyer, {"Destroy"});
  EXPECT_TRUE(destroyer.waitForFinished(10000));
  EXPECT_TRUE(program.waitForFinished(10000));
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(DriverSocket()); }));
}

TEST_F(SimulateHeadsetTest, ATerminationSignalEndsProgramAndDriverThroughTheTearDown) {
  Start(program, {"Hide", "Simulate"});
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Data("config/Default1.HSET")); }));
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(DriverSocket()); }));

  ::kill(pid_t(program.processId()), SIGTERM);
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(DriverSocket()); }));
}

}  // namespace
