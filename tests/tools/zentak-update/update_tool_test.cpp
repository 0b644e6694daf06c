// `zentak-update check`: output and exit status against the emulated server, without a server,
// and with a server that is none.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include "tests/support/temp_dir.h"

namespace {

// Runs the built zentak-update program as a child process. Each run records the exit code,
// standard output and standard error for the checks that follow.
class UpdateToolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "update_tool_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  // Each test has its own temporary folder; ZENTAK_DATA_ROOT points into it, so the tool writes
  // nothing to the user's real data folder.
  TempDir dir;
  int exitCode = -1;
  std::string out;
  std::string err;

  void Run(const QStringList& arguments) {
    const char* bin = std::getenv("ZENTAK_BIN_DIR");
    ASSERT_TRUE(bin);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZENTAK_DATA_ROOT", QString::fromStdString((dir / "data").string()));
    process.setProcessEnvironment(env);
    process.start(QString::fromStdString((std::filesystem::path(bin) / "zentak-update").string()),
                  arguments);
    // A run that does not finish within 60 seconds fails the test instead of hanging it.
    ASSERT_TRUE(process.waitForFinished(60000));
    exitCode = process.exitCode();
    out = process.readAllStandardOutput().toStdString();
    err = process.readAllStandardError().toStdString();
  }
};

TEST_F(UpdateToolTest, ChecksTheEmulatedServer) {
  Run({"check", "--simulate"});
  EXPECT_EQ(exitCode, 0) << err;
  EXPECT_NE(out.find("Installer: Zentak Game device integration "), std::string::npos) << out;
  EXPECT_NE(out.find("    A new version of the program."), std::string::npos) << out;
  EXPECT_NE(out.find(" Setup.run.sig\n"), std::string::npos) << out;
  EXPECT_NE(out.find("-0099-CACF.hex: VYK FW file, version 0.99\n"
                     "    Gaming mouse firmware 0.99: smoother tracking.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Audio Device Light Ctrl FW file, version 1.01"), std::string::npos) << out;
  // The device classes' configuration files are not written into the user's data folder.
  EXPECT_FALSE(std::filesystem::exists(dir / "data" / "vyk_mouse_config.ini"));
}

// Each failed check must exit with 1, give its reason on standard error and write nothing to
// standard output.
TEST_F(UpdateToolTest, FailsWithTheReason) {
  const struct {
    QStringList arguments;
    const char* reason;
  } cases[] = {
      {{"check"}, "no update server is configured"},
      {{"check", "--server", "http://files.example"}, "is no server"},
      {{"check", "--server", "127.0.0.1:1"}, "no folder page from http://127.0.0.1:1/"},
  };
  for (const auto& c : cases) {
    Run(c.arguments);
    EXPECT_EQ(exitCode, 1) << c.reason;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_TRUE(out.empty()) << out;
  }
  // The "update" command exits with 2, a status distinct from the 1 of a failed check.
  Run({"update"});
  EXPECT_EQ(exitCode, 2);
}

}  // namespace
