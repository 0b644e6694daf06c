// The real program's update check against an update server on 127.0.0.1 that the test serves
// itself: a hidden start checks once at its late start-up (the folder page and the release notes)
// and then requests nothing more, neither on a schedule nor by the retry timer after a success.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sim/update_server/demo_site.h"
#include "sim/update_server/update_server.h"
#include "tests/support/detached_processes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_ca.h"
#include "tests/support/wait_until.h"
#include "update/installer_version.h"
#include "update/update_names.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDeadlineMs = test_wait::kDeadlineMs;
// Longer than the retry interval, so that a retry or a periodic check would show.
constexpr int kQuietMs = int(update::kRetryIntervalMs) + 2000;

class ProgramCheckTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "program_check_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  void SetUp() override {
    const char* bin = std::getenv("ZENTAK_BIN_DIR");
    ASSERT_TRUE(bin);
    binDir = bin;
    fs::create_directories(folders / "data");
    fs::create_directories(folders / "run");
    fs::permissions(folders / "run", fs::perms::owner_all);
    env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZENTAK_DATA_ROOT", QString::fromStdString((folders / "data").string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((folders / "run").string()));
    env.remove("ZENTAK_RESOURCE_ROOT");
  }

  void TearDown() override {
    if (program.state() != QProcess::NotRunning) {
      program.terminate();
      if (!program.waitForFinished(kDeadlineMs)) program.kill();
      program.waitForFinished(kDeadlineMs);
    }
    // An audio driver the program started goes with the test.
    QProcess destroy;
    destroy.setProcessEnvironment(env);
    destroy.start(QString::fromStdString((binDir / "ProjectAudioDriver").string()), {"Destroy"});
    destroy.waitForFinished(kDeadlineMs);
    EXPECT_TRUE(testing_support::WaitForDetachedProcesses(folders / "run"));
  }

  void Start(const std::string& server) {
    std::ofstream(folders / "data" / "main_config.ini")
        << "[Setting]\nWWW=\nLanguage=-1\nUpdateServer=" << server << "\n";
    program.setProcessEnvironment(env);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(QString::fromStdString((binDir / "zentak").string()), {"Hide"});
    ASSERT_TRUE(program.waitForStarted(kDeadlineMs));
  }

  fs::path binDir;
  TempDir folders;
  QProcessEnvironment env;
  QProcess program;
};

TEST_F(ProgramCheckTest, AHiddenStartChecksOnceAtStartUpAndThenNeverAgain) {
  sim::UpdateSite site;
  sim::FillDemoSite(site, update::InstallerName(false, {99, 0, 0, 0}));
  sim::UpdateServer server(site);
  ASSERT_TRUE(server.Start());
  Start(server.HostName());

  const std::string page = sim::UpdateSite::kFolder;
  const std::string notes = page + "VersionList.txt";
  // The waits run the test's event loop, from which the server answers.
  ASSERT_TRUE(WaitUntil([&] { return site.Requests(notes) == 1; })) << "no check at start-up";
  test_wait::Rest(std::chrono::milliseconds(kQuietMs));
  EXPECT_EQ(site.Requests(page), 1);
  EXPECT_EQ(site.Requests(notes), 1);
  EXPECT_EQ(site.AllRequests(), 2);
  EXPECT_EQ(program.state(), QProcess::Running);
}

// zentak-update checks a private HTTPS server whose CA it is given, and refuses it without.
TEST_F(ProgramCheckTest, TheCheckToolReadsAnHttpsServerWithTheGivenCa) {
  TestCa ca(folders / "ca");
  ASSERT_TRUE(ca.Made());
  sim::UpdateSite site;
  sim::FillDemoSite(site, update::InstallerName(false, {99, 0, 0, 0}));
  sim::UpdateServer server(site);
  ASSERT_TRUE(server.StartTls(ca.CertificateFile(), ca.KeyFile()));
  const QString tool = QString::fromStdString((binDir / "zentak-update").string());
  const QString https = QString::fromStdString(server.Setting());
  const struct {
    const char* what;
    QStringList arguments;
    int exitCode;
    const char* output;
  } cases[] = {
      {"with the CA", {"check", "--server", https, "--ca", QString::fromStdString(ca.CaFile())},
       0, "Checked https://127.0.0.1:"},
      {"without the CA", {"check", "--server", https}, 1, "check failed: no folder page from"},
  };
  for (const auto& c : cases) {
    QProcess check;
    check.setProcessEnvironment(env);
    check.start(tool, c.arguments);
    ASSERT_TRUE(check.waitForStarted(kDeadlineMs)) << c.what;
    // The server answers from this test's event loop while the tool waits.
    ASSERT_TRUE(WaitUntil([&] { return check.state() == QProcess::NotRunning; })) << c.what;
    const std::string output =
        (check.readAllStandardOutput() + check.readAllStandardError()).toStdString();
    EXPECT_EQ(check.exitCode(), c.exitCode) << c.what << ": " << output;
    EXPECT_NE(output.find(c.output), std::string::npos) << c.what << ": " << output;
  }
}

}  // namespace
